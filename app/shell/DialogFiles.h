// The files dialog: every file of the configuration's file list (and every
// archive entry beneath one) with an Include check box. OK with a changed
// choice writes the flags into the configuration and hands the re-read list
// to the callback given when the dialog was shown.
#pragma once

#include "ConfigurationFile.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QTreeWidgetItem;

namespace Ui {
class DialogFiles;
}

class DialogFiles : public QDialog {
    Q_OBJECT

public:
    // Receives the file list as re-read after the new flags were written.
    using Callback = std::function<void(std::vector<ConfFileData>)>;

    explicit DialogFiles(QWidget* parent = nullptr);
    ~DialogFiles() override;

    // Lists the files of configuration (not owned; kept until the dialog
    // closes) and shows the dialog, not modally. A null configuration shows
    // nothing. The callback runs at most once, from OK with a changed choice.
    void ShowFiles(ConfigurationFile* configuration, Callback callback);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_checkBox_FileInfoWithPath_stateChanged(int state);
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

private:
    // A row of file (check box, use flag as data, display text).
    QTreeWidgetItem* MakeRow(const ConfFileData& file) const;

    // The text of column 1: the full path, or the file name alone.
    QString DisplayText(const ConfFileData& file) const;

    // True when some row's check state differs from its entry's use flag.
    bool ChoiceChanged(const std::vector<ConfFileData>& files) const;

    // Empties the tree and forgets the configuration and the callback.
    void Forget();

    std::unique_ptr<Ui::DialogFiles> ui_;       // owned
    ConfigurationFile* configuration_ = nullptr; // not owned; null while no list is shown
    Callback callback_;
};
