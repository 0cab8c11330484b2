// The About dialog: its form and texts, the style sheet and pictures looked
// up beside the program, and the export to the clipboard and a text file.
#include "ColourContrast.h"
#include "AboutDialog.h"
#include "ProgramInfo.h"
#include "TestLogCapture.h"

#include "util/Platform.h"

#include <QtTest>
#include <QtWidgets>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using testcolour::ContrastRatio;

// Drives the About dialog through its named child widgets and checks what they show and what the
// Export button leaves in the clipboard and on disk. Each test gets a new temporary folder from
// init and builds its own dialog. Tests that place program files make that folder the working
// directory before they construct the dialog, because the style sheet is looked up during
// construction. The export tests install a file chooser before they click, so that no real file
// dialog opens; the last test leaves it out on purpose.
QLabel* Label(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QString::fromLatin1(name));
}

// A file that can't be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folders are created first, since opening a file for writing does not create them. A
// short write counts as a failure.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Makes path the working directory while it lives.
class WorkingDirectory {
public:
    // The old path is stored by the initializer, before the body changes the directory. The other
    // order would store the new path and restore nothing.
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }
    // Runs also when a failed QVERIFY or QCOMPARE returns early from the test, so the next test
    // starts in the usual directory.
    ~WorkingDirectory() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// The build date as the dialog shows it: "Mmm dd yyyy", the day padded by a blank.
const QRegularExpression BuildDatePattern(QStringLiteral("^Build date: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$"));

// Each value is the whole text of its label, so the first line reads "Software version: Version:"
// with both captions. %1 takes the build date label's text, which changes with each build.
const QString ExpectedExport = QStringLiteral(
    "Software version: Version:  1.82.001\n"
    "Copyrights : Copyright\u00A9 2026 The KVO and Quarvel developers\n"
    "Build date : %1\n"
    "Website : https://quarvel.example/kvo/README.md\n");

// Puts the shipped style sheet and the program's pictures into folder, where
// the dialog looks for them after the program's own folder.
bool PlaceProgramFiles(const QString& folder)
{
    const QString pictures = QStringLiteral(KVO_PROGRAM_FOLDER "/Graphics/");
    // The chain stops at the first failure. The Graphics folder has to come first because
    // QFile::copy creates no folders; it also refuses to overwrite, so the target folder must not
    // hold these files yet.
    return QDir(folder).mkpath(QStringLiteral("Graphics")) &&
           QFile::copy(QStringLiteral(KVO_SOURCE_DIR "/app/resources/styles/AboutDialogStyle.qss"),
               folder + QStringLiteral("/AboutDialogStyle.qss")) &&
           QFile::copy(pictures + QStringLiteral("Splash_1920x1080_Transparent.png"),
               folder + QStringLiteral("/Graphics/Splash_1920x1080_Transparent.png")) &&
           QFile::copy(pictures + QStringLiteral("KVO_Desktop_Yellow_128x128.png"),
               folder + QStringLiteral("/Graphics/KVO_Desktop_Yellow_128x128.png"));
}

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void form();
    void defaultsBeforeTheAboutAction();
    void showAboutFillsTheTexts();
    void websiteIsALinkInTheGivenColour();
    void arrangeLayout();
    void exportWritesFourLinesWithCrLf();
    void cancelledChooserStillCopiesAndCloses();
    void unwritableFileIsLoggedAndCloses();
    void styleSheetOnlyWhenTheFileExists();
    void programFilesAreFoundBesideTheProgramFirst();
    void missingPictureShowsNothing();
    void pictureStandsOutFromTheBackground();
    void fileDialogKeepsItsOwnLook();

private:
    // Held by pointer so that init can replace it. The replaced folder is deleted from disk at
    // that moment, after the previous test has restored the working directory.
    std::unique_ptr<QTemporaryDir> folder_;
};

// Qt Test calls this before each test function. The clipboard is emptied so that text from an
// earlier export can't satisfy a later comparison.
void AboutDialogTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QApplication::clipboard()->clear();
}

void AboutDialogTest::form()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    QCOMPARE(dialog.size(), QSize(750, 500));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // The form places its widgets at fixed positions; a layout would move them and upset the
    // rectangles compared below.
    QVERIFY(dialog.layout() == nullptr);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"));
    QCOMPARE(button->text(), QStringLiteral("Export"));
    // The button fills the bottom right corner: 675 + 75 = 750 and 475 + 25 = 500. The text labels
    // end at x = 240 + 427 = 667, so the website label, which shares its height, stops short of
    // it.
    QCOMPARE(button->geometry(), QRect(675, 475, 75, 25));
    const std::vector<std::pair<const char*, QRect>> geometries = {
        {"aboutIconImg", QRect(0, 0, 350, 210)},    {"companyLogo", QRect(0, 340, 230, 159)},
        {"softwareVersion", QRect(240, 368, 427, 21)}, {"copyrights", QRect(240, 427, 427, 23)},
        {"buildDate", QRect(240, 450, 427, 23)},    {"companyWebsite", QRect(240, 473, 427, 23)},
    };
    for (const auto& [name, geometry] : geometries) {
        QCOMPARE(Label(dialog, name)->geometry(), geometry);
        QVERIFY(Label(dialog, name)->hasScaledContents());
    }
    QVERIFY(Label(dialog, "companyWebsite")->openExternalLinks());
    // Plain text keeps the label from reading characters in the version as rich text markup.
    QCOMPARE(Label(dialog, "softwareVersion")->textFormat(), Qt::PlainText);
    QVERIFY(Label(dialog, "softwareVersion")->wordWrap());
    QVERIFY(!Label(dialog, "aboutIconImg")->wordWrap());
    QCOMPARE(Label(dialog, "aboutIconImg")->alignment(), Qt::AlignCenter);
}

void AboutDialogTest::defaultsBeforeTheAboutAction()
{
    AboutDialog dialog;
    QCOMPARE(Label(dialog, "softwareVersion")->text(), QStringLiteral("Version 0.1"));
    QVERIFY(BuildDatePattern.match(Label(dialog, "buildDate")->text()).hasMatch());
    // Qt::ReturnByValue selects the overload that returns a pixmap object, so a label without a
    // picture gives a null pixmap and not a null pointer.
    QVERIFY(!Label(dialog, "aboutIconImg")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!Label(dialog, "companyLogo")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!dialog.isVisible());
}

void AboutDialogTest::showAboutFillsTheTexts()
{
    AboutDialog dialog;
    dialog.ShowAbout();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isModal());
    QCOMPARE(Label(dialog, "softwareVersion")->text(), QStringLiteral("Version:  1.82.001"));
    QCOMPARE(Label(dialog, "copyrights")->text(), QStringLiteral("Copyright\u00A9 2026 The KVO and Quarvel developers"));
    // The date is read from the label and not written out here, so the test holds on whatever day
    // the program is built.
    const QString buildDate = Label(dialog, "buildDate")->text();
    QCOMPARE(dialog.GetExportText(), ExpectedExport.arg(buildDate));
    dialog.close();
}

void AboutDialogTest::websiteIsALinkInTheGivenColour()
{
    AboutDialog dialog;
    // The address contains an ampersand because the label shows rich text: it has to become &amp;
    // in both the link target and the visible text, while the export keeps the plain character.
    dialog.SetWebsite(QStringLiteral("https://quarvel.example/a?b=1&c=2"), QStringLiteral("white"));
    QCOMPARE(Label(dialog, "companyWebsite")->text(),
        QStringLiteral("<a style=\"color:white;\" href = \"https://quarvel.example/a?b=1&amp;c=2\">"
                       "https://quarvel.example/a?b=1&amp;c=2</a>"));
    QVERIFY(dialog.GetExportText().endsWith(QStringLiteral("Website : https://quarvel.example/a?b=1&c=2\n")));
}

void AboutDialogTest::arrangeLayout()
{
    AboutDialog dialog;
    dialog.ArrangeLayout();
    QCOMPARE(dialog.size(), QSize(750, 500));
    // Equal minimum and maximum sizes are what keep the user from resizing the window, whose
    // widgets have fixed places.
    QCOMPARE(dialog.minimumSize(), QSize(750, 500));
    QCOMPARE(dialog.maximumSize(), QSize(750, 500));
    // The picture is centred across the window: 5 + 740 + 5 = 750. Its height of 340 ends where
    // the form puts the logo's top edge.
    QCOMPARE(Label(dialog, "aboutIconImg")->geometry(), QRect(5, 0, 740, 340));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"))->pos(), QPoint(675, 475));
    // The dialog is not shown here, so isVisible would be false for every child; isHidden tells
    // whether the label itself was hidden.
    QVERIFY(!Label(dialog, "companyLogo")->isHidden());
}

void AboutDialogTest::exportWritesFourLinesWithCrLf()
{
    AboutDialog dialog;
    QString caption;
    QString startFolder;
    QString filter;
    QWidget* parent = nullptr;
    const QString target = folder_->filePath(QStringLiteral("about.txt"));
    // The chooser records its arguments and returns the target at once. It captures locals by
    // reference, which works because the click below runs the whole export before it returns.
    dialog.SetSaveFileChooser([&](QWidget* p, const QString& c, const QString& folder, const QString& f) {
        parent = p;
        caption = c;
        startFolder = folder;
        filter = f;
        return target;
    });
    dialog.ShowAbout();
    const QString text = dialog.GetExportText();
    dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"))->click();

    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(parent, static_cast<QWidget*>(&dialog));
    QCOMPARE(caption, QStringLiteral("Save as"));
    QCOMPARE(startFolder, QString::fromStdString(platform::GetHomeFolder()));
    QCOMPARE(filter, QStringLiteral("*.txt"));
    QCOMPARE(QApplication::clipboard()->text(), text);
    const QByteArray written = ReadFile(target);
    QByteArray expected = text.toUtf8();
    expected.replace("\n", "\r\n");
    QCOMPARE(written, expected);
    QCOMPARE(written.count("\r\n"), 4);
    // Together with the count above this shows that each line feed follows a carriage return: four
    // pairs and four line feeds leave none on its own.
    QCOMPARE(written.count('\n'), 4);
    QVERIFY(written.contains("Copyright\xC2\xA9 2026"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"about.txt"});
}

void AboutDialogTest::cancelledChooserStillCopiesAndCloses()
{
    AboutDialog dialog;
    int asked = 0;
    dialog.SetSaveFileChooser([&asked](QWidget*, const QString&, const QString&, const QString&) {
        ++asked;
        // An empty name is how the chooser reports a cancel. The clipboard is still filled and the
        // dialog still closes; only the file is left out.
        return QString();
    });
    dialog.ShowAbout();
    // With the temporary folder as working directory, a file written under a relative name would
    // turn up in the listing below, which includes hidden files.
    WorkingDirectory here(folder_->path());
    dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"))->click();
    QCOMPARE(asked, 1);
    QCOMPARE(QApplication::clipboard()->text(), dialog.GetExportText());
    QVERIFY(!dialog.isVisible());
    QVERIFY(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void AboutDialogTest::unwritableFileIsLoggedAndCloses()
{
    AboutDialog dialog;
    // The folder "missing" is never created, so opening the file for writing fails on each
    // platform.
    const QString target = folder_->filePath(QStringLiteral("missing/about.txt"));
    dialog.SetSaveFileChooser([&target](QWidget*, const QString&, const QString&, const QString&) { return target; });
    dialog.ShowAbout();
    // The capture starts after ShowAbout, so the single expected line can only come from the
    // export.
    TestLogCapture log;
    dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"))->click();
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines[0].startsWith(QStringLiteral("ERROR: Not possible to write the file ") + target),
        qPrintable(log.lines[0]));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!dialog.isVisible());
}

void AboutDialogTest::styleSheetOnlyWhenTheFileExists()
{
    WorkingDirectory here(folder_->path());
    // A style sheet beside the test program would be found before the one in the working directory
    // and make both halves of this test meaningless.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/AboutDialogStyle.qss")));
    {
        AboutDialog dialog;
        QCOMPARE(dialog.styleSheet(), QString());
    }
    const QByteArray style = "QDialog#AboutDialog { background-color: #1f3f7a; }\n";
    QVERIFY(WriteFile(folder_->filePath(QStringLiteral("AboutDialogStyle.qss")), style));
    AboutDialog dialog;
    QCOMPARE(dialog.styleSheet(), QString::fromUtf8(style));
}

void AboutDialogTest::programFilesAreFoundBesideTheProgramFirst()
{
    WorkingDirectory here(folder_->path());
    // The process number keeps the name apart from real pictures and from another run of the test
    // at the same time.
    const QString name = QStringLiteral("Graphics/about-test-%1.png").arg(QCoreApplication::applicationPid());
    const QString inWorkingDirectory = QDir::current().filePath(name);
    // Neither file exists yet, so this shows the fallback: the path in the working directory is
    // returned without a check that it is there.
    QCOMPARE(AboutDialog::FindProgramFile(name), inWorkingDirectory);

    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    QVERIFY(WriteFile(besideProgram, "x"));
    QVERIFY(WriteFile(inWorkingDirectory, "y"));
    QCOMPARE(AboutDialog::FindProgramFile(name), besideProgram);
    // Taking away the file beside the program proves that the choice follows what exists at the
    // time of the call and that no earlier answer is remembered.
    QFile::remove(besideProgram);
    QCOMPARE(AboutDialog::FindProgramFile(name), inWorkingDirectory);
}

void AboutDialogTest::missingPictureShowsNothing()
{
    AboutDialog dialog;
    dialog.SetImage(folder_->filePath(QStringLiteral("none.png")));
    dialog.SetLogo(folder_->filePath(QStringLiteral("none.png")));
    QVERIFY(Label(dialog, "aboutIconImg")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(Label(dialog, "companyLogo")->pixmap(Qt::ReturnByValue).isNull());

    QPixmap picture(64, 32);
    picture.fill(Qt::blue);
    const QString path = folder_->filePath(QStringLiteral("wide.png"));
    QVERIFY(picture.save(path, "PNG"));
    // Has to come before SetImage, since it gives the label its 740 x 340. The 64 x 32 picture
    // then grows by the larger of 740 / 64 = 11.5625 and 340 / 32 = 10.625, which gives 740 x 370.
    // The form's 350 x 210 would give 420 x 210.
    dialog.ArrangeLayout();
    dialog.SetImage(path);
    // Scaled to cover the 740 x 340 label, the aspect ratio kept.
    QCOMPARE(Label(dialog, "aboutIconImg")->pixmap(Qt::ReturnByValue).size(), QSize(740, 370));
    dialog.SetLogo(path);
    // The logo's pixmap keeps its own size; fitting it to the label is left to the label's scaled
    // contents.
    QCOMPARE(Label(dialog, "companyLogo")->pixmap(Qt::ReturnByValue).size(), QSize(64, 32));
}

void AboutDialogTest::pictureStandsOutFromTheBackground()
{
    QVERIFY(PlaceProgramFiles(folder_->path()));
    WorkingDirectory here(folder_->path());
    AboutDialog dialog;
    dialog.ShowAbout();
    QVERIFY(!dialog.styleSheet().isEmpty());
    const QImage shown = dialog.grab().toImage();
    // Left of the picture, below nothing but the dialog itself.
    const QColor background = shown.pixelColor(2, 200);
    QVERIFY(ContrastRatio(background, Qt::white) > 3.0);

    // Every fully drawn pixel of the picture, its letters and lines included,
    // stands out from the dialog's background at least 3 to 1.
    const QImage picture =
        QImage(QStringLiteral("Graphics/Splash_1920x1080_Transparent.png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!picture.isNull());
    int drawn = 0;
    QStringList faint;
    // Every second row and column is read, so one pixel in four is tested, which keeps the loop
    // short on a large picture.
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor colour = picture.pixelColor(x, y);
            // Pixels that are partly transparent blend with the background, so their stored colour
            // is not the colour seen and would give a false ratio.
            if (colour.alpha() < 250) {
                continue;
            }
            ++drawn;
            // At most five positions are kept, enough for a readable failure message.
            if (ContrastRatio(colour, background) < 3.0 && faint.size() < 5) {
                faint << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(colour.name());
            }
        }
    }
    // Without a lower bound, a picture that is wholly transparent would pass, as it has no faint
    // pixels either.
    QVERIFY(drawn > 10000);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));

    // The picture as shown: its left part, where the first letter stands, is
    // not all background.
    int letterPixels = 0;
    for (int y = 60; y < 260; ++y) {
        for (int x = 180; x < 300; ++x) {
            letterPixels += ContrastRatio(shown.pixelColor(x, y), background) >= 3.0 ? 1 : 0;
        }
    }
    // The window searched is 120 x 200 = 24000 pixels, so a little over four percent must stand
    // out. This catches a picture that loads but is not drawn.
    QVERIFY2(letterPixels > 1000, qPrintable(QString::number(letterPixels)));
    dialog.close();
}

void AboutDialogTest::fileDialogKeepsItsOwnLook()
{
    QVERIFY(PlaceProgramFiles(folder_->path()));
    WorkingDirectory here(folder_->path());
    AboutDialog dialog;
    dialog.ShowAbout();
    // The dialog's own labels take the style sheet's white.
    QCOMPARE(Label(dialog, "softwareVersion")->palette().color(QPalette::Active, QPalette::WindowText),
        QColor(Qt::white));

    bool seen = false;
    QColor labelColour;
    QColor buttonColour;
    bool modal = false;
    bool overTheDialog = false;
    QTimer poll;
    // The click below blocks in the file dialog's own event loop, where only a timer can still run
    // test code. Each tick returns until the dialog is visible; then it reads the colours and
    // rejects the dialog, which lets the click return.
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (chooser == nullptr || !chooser->isVisible()) {
            return;
        }
        seen = true;
        modal = chooser->isModal();
        // A native window handle may not exist yet, and asking a null handle for its parent would
        // crash.
        overTheDialog = chooser->windowHandle() != nullptr &&
                        chooser->windowHandle()->transientParent() == dialog.windowHandle();
        const QList<QLabel*> labels = chooser->findChildren<QLabel*>();
        if (!labels.isEmpty()) {
            labelColour = labels.front()->palette().color(QPalette::Active, QPalette::WindowText);
        }
        const QList<QPushButton*> buttons = chooser->findChildren<QPushButton*>();
        if (!buttons.isEmpty()) {
            buttonColour = buttons.front()->palette().color(QPalette::Active, QPalette::ButtonText);
        }
        chooser->reject();
    });
    poll.start(20);
    dialog.findChild<QPushButton*>(QStringLiteral("Export_Button"))->click();
    poll.stop();

    QVERIFY(seen);
    QVERIFY(modal);
    // A default QColor is invalid, so this fails when the file dialog held no label to read.
    QVERIFY(labelColour.isValid());
    // Equal to the application's palette means that the About dialog's white text did not pass
    // down to the file dialog.
    QCOMPARE(labelColour, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    QCOMPARE(buttonColour, QApplication::palette().color(QPalette::Active, QPalette::ButtonText));
    // It stands over the About dialog.
    QVERIFY(overTheDialog);
    QVERIFY(!dialog.isVisible());
}

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is declared in a source file and not in a header.
QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
