// The About dialog: the program's picture and logo, version, rights notice,
// build date and web address, with an export of these texts to the
// clipboard and a text file.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class AboutDialog;
}

// The rights notice and web address that the About dialog shows.
inline constexpr char KvoRightsNotice[] = "2026 The KVO and Quarvel developers";
inline constexpr char KvoWebsite[] = "https://quarvel.example/kvo/README.md";

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // Asks for the file to save to; the empty text when the user cancels.
    using SaveFileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;

    // Builds the form, takes the style sheet "AboutDialogStyle.qss" (none when
    // the file is missing) and shows the build date.
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Fills the dialog with the program's texts and pictures and shows it,
    // not modally (what the About action does).
    void ShowAbout();

    // Fixes the dialog to 750 x 500 and places the labels and the button.
    void ArrangeLayout();
    // "Version:  " and the version.
    void SetVersion(QString version);
    // "Copyright © " and the notice.
    void SetRightsNotice(QString notice);
    // A link to address in the given text colour; a click opens the browser.
    void SetWebsite(QString address, QString colour);
    // The large picture, scaled to its label (aspect kept by expanding).
    void SetImage(QString path);
    // The logo, unscaled (its label scales it).
    void SetLogo(QString path);

    // The four lines of the export, each ending with a line feed.
    QString GetExportText();

    // Replaces the save-file chooser (a file dialog by default).
    void SetSaveFileChooser(SaveFileChooser chooser);

    // A file the program reads beside itself: relativePath below the
    // executable's folder when it exists there, else below the working
    // directory (where it may be missing too).
    static QString FindProgramFile(const QString& relativePath);

private slots:
    void on_Export_Button_clicked();

private:
    std::unique_ptr<Ui::AboutDialog> ui_; // owned
    SaveFileChooser saveFileChooser_;
};
