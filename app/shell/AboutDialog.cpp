/*
 * Fills a fixed-size Qt form with version, rights, link and picture, and exports those texts. The
 * constructor sets up the form, its built-in pictures and the style sheet; ShowAbout then lays out
 * the labels and fills them through the setters before showing the window. The labels are the only
 * store of the texts: GetExportText reads them back, so an export holds whatever the setters last
 * wrote. The export slot sends that text to the clipboard, then to a file picked through the
 * replaceable saveFileChooser_, and closes the dialog.
 */
#include "AboutDialog.h"

#include "LibraryText.h"
#include "NanoLogger.h"
#include "ProgramInfo.h"
#include "Resources.h"
#include "ui_AboutDialog.h"

#include "util/LogExcerpt.h"
#include "util/Platform.h"
#include "util/TextUtilDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QTextDocument>
#include <QWindow>

namespace {

// These three paths are relative and are resolved by FindProgramFile at run time, so the files
// must keep this layout below the folder it finds.
constexpr char StyleSheetFile[] = "AboutDialogStyle.qss";
constexpr char ImageFile[] = "Graphics/Splash_1920x1080_Transparent.png";
constexpr char LogoFile[] = "Graphics/KVO_Desktop_Yellow_128x128.png";

// The compiler's date, "Mmm dd yyyy" with the day padded by a blank.
constexpr char BuildDate[] = __DATE__;

// The file dialog is a window of its own rather than a child of parent, so
// that the About style sheet (which the dialog's children inherit) stays off
// it; it is modal, stands over parent and is centred on it.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(nullptr, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (parent != nullptr) {
        // Asking for the window id makes Qt create the native window now; before that
        // windowHandle() is null and the call on it below would crash.
        dialog.winId();
        // The parent's top-level window may have no native window yet, and then the dialog is only
        // centred, not tied to it.
        if (QWindow* over = parent->window()->windowHandle()) {
            dialog.windowHandle()->setTransientParent(over);
        }
        // The size must be settled before the centre is taken. With a parent centred at (960, 540)
        // and a 600 x 400 dialog, whose rect centre is (299, 199), the dialog moves to (661, 341).
        dialog.adjustSize();
        dialog.move(parent->window()->frameGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AboutDialog>()), saveFileChooser_(ChooseSaveFile)
{
    // Must come before the ":/KVO/" pictures are loaded, because an unregistered resource path
    // yields a null pixmap.
    InitKvoResources();
    ui_->setupUi(this);
    // The form's own pictures, shown until the About action sets the files.
    ui_->aboutIconImg->setPixmap(QPixmap(QStringLiteral(":/KVO/KVO-splash")));
    ui_->companyLogo->setPixmap(QPixmap(QStringLiteral(":/KVO/KVO-logo")));

    QFile style(FindProgramFile(QString::fromLatin1(StyleSheetFile)));
    if (style.open(QIODevice::ReadOnly | QIODevice::Text)) {
        setStyleSheet(QString::fromUtf8(style.readAll()));
    }
    ui_->buildDate->setText(QStringLiteral("Build date: ") + QString::fromLatin1(BuildDate));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Defined here rather than in the header, where Ui::AboutDialog is only declared: unique_ptr needs
// the complete type to delete it.
AboutDialog::~AboutDialog() = default;

QString AboutDialog::FindProgramFile(const QString& relativePath)
{
    const std::string executableFolder = platform::GetExecutableFolder();
    if (!executableFolder.empty()) {
        const QString besideProgram = QDir(TextFromBytes(executableFolder)).filePath(relativePath);
        if (QFileInfo::exists(besideProgram)) {
            return besideProgram;
        }
    }
    return QDir::current().filePath(relativePath);
}

void AboutDialog::SetSaveFileChooser(SaveFileChooser chooser)
{
    // An empty chooser restores the file dialog, so the export slot can call saveFileChooser_
    // without a check; calling an empty std::function would throw.
    saveFileChooser_ = chooser ? std::move(chooser) : SaveFileChooser(ChooseSaveFile);
}

void AboutDialog::ShowAbout()
{
    // The layout goes first because SetImage scales the picture to the size its label has at that
    // moment.
    ArrangeLayout();
    SetVersion(QString::fromLatin1(KvoVersion));
    SetRightsNotice(QString::fromUtf8(KvoRightsNotice));
    SetWebsite(QString::fromUtf8(KvoWebsite), QStringLiteral("white"));
    SetImage(FindProgramFile(QString::fromLatin1(ImageFile)));
    SetLogo(FindProgramFile(QString::fromLatin1(LogoFile)));
    show();
}

void AboutDialog::ArrangeLayout()
{
    setFixedSize(750, 500);
    ui_->softwareVersion->setGeometry(240, 368, 427, 21);
    ui_->copyrights->setGeometry(240, 427, 427, 23);
    ui_->buildDate->setGeometry(240, 450, 427, 23);
    ui_->companyWebsite->setGeometry(240, 473, 427, 23);
    ui_->aboutIconImg->setGeometry(5, 0, 740, 340);
    ui_->companyLogo->show();
    ui_->Export_Button->move(675, 475);
}

void AboutDialog::SetVersion(QString version)
{
    ui_->softwareVersion->setText(QStringLiteral("Version:  ") + version);
}

void AboutDialog::SetRightsNotice(QString notice)
{
    ui_->copyrights->setText(QStringLiteral("Copyright") + QChar(0x00A9) + QLatin1Char(' ') + notice);
}

void AboutDialog::SetWebsite(QString address, QString colour)
{
    const QString escaped = address.toHtmlEscaped();
    // Both values are filled in by one arg() call, so a "%1" or "%2" inside the address is not
    // taken for a placeholder. The address serves as link target and visible text alike.
    ui_->companyWebsite->setText(QStringLiteral("<a style=\"color:%1;\" href = \"%2\">%2</a>")
                                     .arg(colour.toHtmlEscaped(), escaped));
}

void AboutDialog::SetImage(QString path)
{
    const QPixmap picture(path);
    QLabel* label = ui_->aboutIconImg;
    // A missing or unreadable file clears the label, which also removes the form's own picture set
    // by the constructor.
    if (picture.isNull()) {
        label->setPixmap(QPixmap());
        return;
    }
    // Expanding fills the label in both directions and may exceed it in one: for the 740 x 340
    // label a 1920 x 1080 picture becomes 740 x 416.
    label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}

void AboutDialog::SetLogo(QString path)
{
    ui_->companyLogo->setPixmap(QPixmap(path));
}

QString AboutDialog::GetExportText()
{
    QTextDocument website;
    // The label holds an HTML link; passing it through a text document leaves only the visible
    // address.
    website.setHtml(ui_->companyWebsite->text());
    return QStringLiteral("Software version: ") + ui_->softwareVersion->text() + QLatin1Char('\n') +
           QStringLiteral("Copyrights : ") + ui_->copyrights->text() + QLatin1Char('\n') +
           QStringLiteral("Build date : ") + ui_->buildDate->text() + QLatin1Char('\n') +
           QStringLiteral("Website : ") + website.toPlainText() + QLatin1Char('\n');
}

// Qt connects this slot by its name when setupUi runs, so it must keep matching the button's
// object name Export_Button.
void AboutDialog::on_Export_Button_clicked()
{
    const QString text = GetExportText();
    // Copied before the file is chosen, so a cancelled save still leaves the text on the
    // clipboard, there with plain line feeds.
    QApplication::clipboard()->setText(text);

    const QString home = TextFromBytes(platform::GetHomeFolder());
    const QString fileName = saveFileChooser_(this, QStringLiteral("Save as"), home, QStringLiteral("*.txt"));
    if (!fileName.isEmpty()) {
        // Line ends are written as CR LF on every platform.
        QString content = text;
        content.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const std::string path = BytesFromText(fileName);
        std::string error;
        // A failed write is only logged; the dialog closes afterwards just as after a success or a
        // cancel.
        if (!WriteStringToFile(path, BytesFromText(content), &error)) {
            NanoLogger::Instance().LogError("ERROR: Not possible to write the file " + LogShownBytes(path) + ": " + error);
        }
    }
    close();
}
