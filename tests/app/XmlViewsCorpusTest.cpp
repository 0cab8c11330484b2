// Every ARXML file of the shared corpus through the file road and into both
// XML views (one case per file), the unresolved references of the dangling
// reference file, and the ODX entries of the corpus PDX archive.
#include "TestWindow.h"

#include "../support/CorpusFiles.h"

#include "xml/NanoXML.h"

#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <string>

namespace {

// Used for the skeleton document that danglingReferenceSkeleton reads back, so that a failed check
// still frees it.
struct DocumentDeleter {
    void operator()(NanoXML* element) const { DeleteNanoXML(element); }
};

int CountItems(const QTreeWidgetItem* item)
{
    // The item itself counts, so a leaf gives 1 and a root with one childless child gives 2. The
    // check for more than 2 in arxmlFile therefore asks for something below or beside that first
    // child.
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i) {
        count += CountItems(item->child(i));
    }
    return count;
}

} // namespace

class XmlViewsCorpusTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    // A failed folder setup fails the test here, before its body runs. With data rows this happens
    // once per corpus file, so each file starts with a fresh folder.
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void arxmlFile_data();
    void arxmlFile();
    void danglingReferenceSkeleton();
    void pdxEntries();
};

void XmlViewsCorpusTest::arxmlFile_data()
{
    QTest::addColumn<QString>("path");
    for (const std::string& file : corpus::FindFiles("arxml", ".arxml")) {
        QTest::newRow(corpus::CaseName("arxml", file).c_str()) << QString::fromStdString(file);
    }
}

void XmlViewsCorpusTest::arxmlFile()
{
    QFETCH(QString, path);
    // An empty path is the row that stands for a missing corpus, which skips the test instead of
    // failing it.
    if (path.isEmpty()) {
        QSKIP("The shared corpus is absent");
    }
    auto window = MakeWindow();
    TestLogCapture log;
    // A file that does not load is no failure by itself. It must then be reported with its path in
    // the log, and both trees must stay empty after the tab switches.
    const bool loaded = window->LoadFile(Bytes(path), 1, 1, true, nullptr);
    if (!loaded) {
        QVERIFY(log.Find(QStringLiteral("ERROR: Not possible to load file: ") + path) >= 0);
    }
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    if (loaded) {
        QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 1);
        QVERIFY(CountItems(form.treeWidget_Extended->topLevelItem(0)) > 2);
        QVERIFY(log.Find(QStringLiteral("Expert View build time: ")) >= 0);
    } else {
        QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
        QCOMPARE(form.treeWidget_Autosar->topLevelItemCount(), 0);
    }
    window->ClearDatabase();
}

void XmlViewsCorpusTest::danglingReferenceSkeleton()
{
    const std::string file =
        corpus::Folder("arxml").string() + "/cantools/tests/files/arxml/system-dangling-reference-4.2.arxml";
    if (!QFile::exists(QString::fromStdString(file))) {
        QSKIP("The shared corpus is absent");
    }
    auto window = MakeWindow();
    window->LoadFile(file, 1, 1, true, nullptr);
    const QString path = Path(QStringLiteral("missing.arxml"));
    // The export takes its target from this queue, so the name has to be there before the export
    // starts.
    window->saveFileNames.enqueue(path);
    QVERIFY(KvoTestAccess::ExportUnresolvedRefs(*window));
    std::unique_ptr<NanoXML, DocumentDeleter> document(CreateXmlDocument("", "", false));
    QVERIFY(document->LoadFile(Bytes(path).c_str()));
    // The package is found by its short name, and the frame is then searched below that package
    // only. A Message1 somewhere else in the skeleton would not satisfy the test.
    const NanoXML* package = document->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "PackageDoesNotExist");
    QVERIFY(package != nullptr);
    const NanoXML* frame = package->FindElementWithChild("CAN-FRAME", "SHORT-NAME", "Message1");
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->FindChild(std::string_view("DESC"))->GetText(), std::string("ToDo: missing content"));
}

void XmlViewsCorpusTest::pdxEntries()
{
    const std::string file = corpus::Folder("pdx").string() + "/odxtools/examples/somersault.pdx";
    if (!QFile::exists(QString::fromStdString(file))) {
        QSKIP("The shared corpus is absent");
    }
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(file, 1, 1, true, nullptr));
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Extended;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Root"));
    QCOMPARE(root->childCount(), 7);
    for (int i = 0; i < root->childCount(); ++i) {
        QCOMPARE(root->child(i)->text(0), QStringLiteral("ODX"));
        const NanoXML* odx = KVO::GetItemElement(root->child(i));
        // The source of an archive entry is the path of the archive, a slash and the entry. The
        // prefix shows that the element came out of this archive and not from a loose file.
        QVERIFY(QString::fromStdString(odx->GetAttribute("DiagnoseLibSrc")).startsWith(QString::fromStdString(file + "/")));
    }
    // Nothing of them in the AUTOSAR View.
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    // ODX elements are skipped by the AUTOSAR rules, so a document holding nothing else leaves the
    // tree without items.
    QCOMPARE(KvoTestAccess::Form(*window).treeWidget_Autosar->topLevelItemCount(), 0);
}

QTEST_MAIN(XmlViewsCorpusTest)
#include "XmlViewsCorpusTest.moc"
