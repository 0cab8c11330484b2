// The two ARXML exports: the skeleton of unresolved references as a table of
// reference lists and the outline of the file they give, the merged file of
// every loaded ARXML document with compacting on and off, and the window's
// slots (a cancelled dialog writes nothing, a failed write is logged).
// Before any Qt header: the index names a member "slots".
#include "xml/ArxmlRefs.h"

#include "TestWindow.h"

#include "../support/CorpusFiles.h"

#include "XmlDocumentRoot.h"

#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"

#include "xml/NanoXML.h"

#include <zip.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Elements are given back through DeleteNanoXML rather than a plain delete, so the Document alias
// below carries this deleter. A test that holds a Document can then leave early from a failed
// QVERIFY or QCOMPARE, both of which return from the function, and still free the tree.
struct DocumentDeleter {
    void operator()(NanoXML* element) const { DeleteNanoXML(element); }
};
using Document = std::unique_ptr<NanoXML, DocumentDeleter>;

// How Outline renders the DESC child that the skeleton export puts into each placeholder element.
// The expected outlines are built from it, so a change of the exported wording has to be made only
// here.
const std::string Todo = "DESC=ToDo: missing content";

// name[=text]{children} of the subtree, attributes left out.
std::string Outline(const NanoXML* element)
{
    std::string text = element->GetName().str();
    const std::string own = element->GetText();
    // Text is shown for leaves only; text next to child elements is dropped, so the outline does
    // not depend on it. For example <A><B>x</B><C/></A> gives A{B=x,C}.
    if (!own.empty() && !element->HasChildElements()) {
        text += "=" + own;
    }
    if (element->GetChildCount() != 0) {
        text += "{";
        for (size_t i = 0; i < element->GetChildCount(); ++i) {
            text += (i != 0 ? "," : "") + Outline(element->GetChild(i));
        }
        text += "}";
    }
    return text;
}

std::string ReadAll(const QString& path)
{
    // Binary mode keeps the \r\n line ends as they are on disk, which the header comparisons rely
    // on. A file that cannot be opened gives an empty string.
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The outline of the file's document element.
std::string OutlineOfFile(const QString& path)
{
    // The document is created without a name; after LoadFile it stands for the document element
    // itself, so the outline starts with AUTOSAR and not with a wrapper.
    Document document(CreateXmlDocument("", "", false));
    if (!document->LoadFile(path.toStdString().c_str())) {
        // No element name can contain "<", so this text never equals an expected outline and a
        // failed read shows up in the comparison.
        return "<not read>";
    }
    return Outline(document.get());
}

// Empty when xmllint accepts the file or is not installed; else its complaint.
QString XmllintComplaint(const QString& path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        qWarning("xmllint is not installed: the file is not checked by it");
        return QString();
    }
    QProcess process;
    // No schema is passed, so xmllint checks that the file is well-formed, not that it is valid
    // AUTOSAR. With --noout it does not print the parsed document.
    process.start(xmllint, {QStringLiteral("--noout"), path});
    process.waitForFinished(30000);
    // The trailing space keeps the result non-empty when xmllint fails without writing to stderr;
    // callers compare with an empty string and would otherwise take that for success.
    return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError()) + " ";
}

// A small AUTOSAR 4 document with one package holding one element.
std::string Arxml(const std::string& package, const std::string& element, const std::string& more = "")
{
    // The arguments are pasted in unescaped, so they must already be valid XML text. The extra
    // markup lands inside the I-SIGNAL, after its SHORT-NAME, which is where the tests put a
    // reference.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">"
           "<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>" + package + "</SHORT-NAME><ELEMENTS>"
           "<I-SIGNAL><SHORT-NAME>" + element + "</SHORT-NAME>" + more + "</I-SIGNAL>"
           "</ELEMENTS></AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n";
}

void WriteFile(const QString& path, const std::string& content)
{
    // The stream is flushed and closed when it goes out of scope, so the file is complete once the
    // function returns.
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << content;
}

} // namespace

// QObject has to stay the first base, as moc requires. Qt Test runs the private slots as tests,
// feeds each one from the slot of the same name ending in _data, and calls init and cleanup around
// every data row, so no row sees the folder contents of another.
class ArxmlExportTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup()
    {
        TearDownFolder();
        ClearSourceFiles();
    }
    void skeleton_data();
    void skeleton();
    void skeletonFileForm();
    void mergedDocument_data();
    void mergedDocument();
    void windowExports();
    void mergedCorpusFilesKeepTheirNetworks();
    void pdxEntryErrorsAreTold();
};

void ArxmlExportTest::skeleton_data()
{
    QTest::addColumn<QString>("references"); // "path DEST" per line
    QTest::addColumn<QString>("outline");
    const std::string x = "I-SIGNAL{SHORT-NAME=X," + Todo + "}";
    // Both paths share the packages A and B, which must appear once. The last part of a path
    // becomes an element whose tag is the DEST; the parts before it become nested packages.
    QTest::newRow("two elements in one package")
        << "/A/B/X I-SIGNAL\n/A/B/Y I-SIGNAL-I-PDU"
        << QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=A,AR-PACKAGES{AR-PACKAGE{SHORT-NAME=B," +
                                  x + ",I-SIGNAL-I-PDU{SHORT-NAME=Y," + Todo + "}}}}}}");
    QTest::newRow("the same path twice")
        << "/A/X I-SIGNAL\n/A/X I-SIGNAL"
        << QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=A," + x + "}}}");
    QTest::newRow("no unresolved reference") << "" << "AUTOSAR";
    // With one part there is no package to hold the element, so it sits directly under AUTOSAR.
    QTest::newRow("single part") << "/X SYSTEM"
                                 << QString::fromStdString("AUTOSAR{SYSTEM{SHORT-NAME=X," + Todo + "}}");
    // C is needed twice under A: as the I-SIGNAL that /A/C refers to and as the package that holds
    // D. Neither replaces the other, and the element comes before the sub-packages.
    QTest::newRow("element then sub-package")
        << "/A/C I-SIGNAL\n/A/C/D I-SIGNAL"
        << QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=A,I-SIGNAL{SHORT-NAME=C," + Todo +
                                  "},AR-PACKAGES{AR-PACKAGE{SHORT-NAME=C,I-SIGNAL{SHORT-NAME=D," + Todo + "}}}}}}");
    QTest::newRow("sorted by path") << "/B/Y I-SIGNAL\n/A/X I-SIGNAL"
                                    << QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=A," + x +
                                                              "},AR-PACKAGE{SHORT-NAME=B,I-SIGNAL{SHORT-NAME=Y," +
                                                              Todo + "}}}}");
    QTest::newRow("empty path left out") << "/ I-SIGNAL" << "AUTOSAR";
    // The space before the line break matters: splitting at it gives an empty second part, hence
    // DEST="". Only the second line, with the same path and a DEST, yields an element.
    QTest::newRow("reference without DEST left out")
        << "/A/X \n/A/X I-SIGNAL"
        << QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=A," + x + "}}}");
}

void ArxmlExportTest::skeleton()
{
    QFETCH(QString, references);
    QFETCH(QString, outline);
    std::string content;
    // Skipping empty parts turns the empty row into no lines at all. The inner split keeps empty
    // parts, so parts[1] exists as long as the line holds a space.
    for (const QString& line : references.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        content += "<X-REF DEST=\"" + parts[1].toStdString() + "\">" + parts[0].toStdString() + "</X-REF>";
    }
    ArxmlRefs refs;
    Document document(CreateXmlDocument("AUTOSAR", "", false));
    // The callback must be in place before Parse, since it collects the references while elements
    // are read. Resolve comes after, when the whole document is known. The content holds nothing
    // but references, so none of them finds a target. The lambda keeps a reference to refs, which
    // is declared first and so outlives the document.
    document->SetElementCallback([&refs](NanoXML* element) { refs.OnElement(element); });
    NanoXmlParseResult result;
    document->Parse(content.c_str(), false, content.size(), 0, 10, result);
    refs.Resolve(document.get());
    const QString path = Path(QStringLiteral("missing.arxml"));
    QVERIFY(refs.SaveUnresolvedReferences(path.toUtf8().constData()));
    QCOMPARE(QString::fromStdString(OutlineOfFile(path)), outline);
    QCOMPARE(XmllintComplaint(path), QString());
}

void ArxmlExportTest::skeletonFileForm()
{
    ArxmlRefs refs;
    const QString path = Path(QStringLiteral("empty.arxml"));
    QVERIFY(refs.SaveUnresolvedReferences(path.toUtf8().constData()));
    const std::string text = ReadAll(path);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // The declaration and its \r\n are compared as raw bytes because the parsed document checked
    // below would not show them.
    QCOMPARE(text.substr(0, declaration.size()), declaration);
    Document document(CreateXmlDocument("", "", false));
    QVERIFY(document->LoadFile(path.toUtf8().constData()));
    QCOMPARE(document->GetName(), std::string("AUTOSAR"));
    // The count guards against additional attributes, which the three lookups by name would not
    // notice.
    QCOMPARE(document->GetAttributeCount(), size_t(3));
    QCOMPARE(document->GetAttribute("xmlns"), std::string("http://autosar.org/schema/r4.0"));
    QCOMPARE(document->GetAttribute("xmlns:xsi"), std::string("http://www.w3.org/2001/XMLSchema-instance"));
    QCOMPARE(document->GetAttribute("xsi:schemaLocation"),
        std::string("http://autosar.org/schema/r4.0 AUTOSAR_00043.xsd"));
    QCOMPARE(XmllintComplaint(path), QString());
    // A folder that does not exist cannot be written.
    QVERIFY(!refs.SaveUnresolvedReferences(Path(QStringLiteral("no/such/folder/x.arxml")).toUtf8().constData()));
}

void ArxmlExportTest::mergedDocument_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("compacting on") << true;
    QTest::newRow("compacting off") << false;
}

void ArxmlExportTest::mergedDocument()
{
    QFETCH(bool, compact);
    const QString first = Path(QStringLiteral("first.arxml"));
    const QString second = Path(QStringLiteral("second.arxml"));
    // Package Q exists only in the second file and has no element Nowhere, so this reference stays
    // unresolved even with both files loaded, and exactly one is expected in either mode.
    WriteFile(first, Arxml("P", "S1", "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">/Q/Nowhere</SYSTEM-SIGNAL-REF>"));
    WriteFile(second, Arxml("Q", "S2"));
    XmlDocumentRoot root;
    root.RecordFile(first.toStdString(), XmlDocumentRoot::Kind::Arxml);
    root.RecordFile(second.toStdString(), XmlDocumentRoot::Kind::Arxml);
    // The result counts the files read, so it is 2 even when compacting leaves a single document
    // in the tree.
    QCOMPARE(root.Fill(compact, nullptr, nullptr, nullptr), size_t(2));
    const NanoXML* group = root.GetRoot()->FindChild(std::string_view("ARXML"));
    QVERIFY(group != nullptr);
    // The views see the documents merged only with compacting on.
    QCOMPARE(group->GetChildCount(), size_t(compact ? 1 : 2));
    // NodesCount covers the whole subtree of the group, not just its direct children, so it has to
    // agree with the tree after merging too.
    QCOMPARE(group->GetAttribute("NodesCount"), std::to_string(group->CountDescendants()));
    QCOMPARE(root.GetRefs().GetUnresolved().size(), size_t(1));

    const QString merged = Path(QStringLiteral("merged.arxml"));
    QVERIFY(root.SaveMergedFile(merged.toStdString(), compact));
    const std::string text = ReadAll(merged);
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                               "<!-- Generated by Kvoleth ver.1.82.001 -->\r\n<AUTOSAR";
    QCOMPARE(text.substr(0, header.size()), header);
    // The local path the views note on each document is not shared.
    QCOMPARE(text.find("DiagnoseLibSrc"), std::string::npos);
    QCOMPARE(text.find(first.toStdString()), std::string::npos);
    const NanoXML* viewed = group->FindChildByAttribute("AUTOSAR", "", "", 1);
    QVERIFY(viewed != nullptr);
    // Checked after the save on purpose: the path is kept out of the written file, yet the tree
    // the views use must still have it. With compacting on, the one merged document carries the
    // path of the first file.
    QCOMPARE(viewed->GetAttribute("DiagnoseLibSrc"), first.toStdString());
    const std::string outline = OutlineOfFile(merged);
    // Both modes must give this same file: the packages of the two documents side by side in one
    // AR-PACKAGES, in the order the files were recorded.
    const std::string expected =
        "AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=P,ELEMENTS{I-SIGNAL{SHORT-NAME=S1,SYSTEM-SIGNAL-REF=/Q/Nowhere}}},"
        "AR-PACKAGE{SHORT-NAME=Q,ELEMENTS{I-SIGNAL{SHORT-NAME=S2}}}}}";
    QCOMPARE(QString::fromStdString(outline), QString::fromStdString(expected));
    QCOMPARE(XmllintComplaint(merged), QString());

    // Compacting turned on after the documents were read side by side: the
    // export still holds both files.
    const QString later = Path(QStringLiteral("later.arxml"));
    QVERIFY(root.SaveMergedFile(later.toStdString(), true));
    QCOMPARE(QString::fromStdString(OutlineOfFile(later)), QString::fromStdString(expected));

    // A recorded file that no longer parses fails the fresh merge; nothing is written.
    if (!compact) {
        // Only the root filled side by side is tested here, since its export has to read the
        // recorded files again. Removing the second file makes that read fail, and the export must
        // then leave no partial file behind.
        QVERIFY(QFile::remove(second));
        const QString broken = Path(QStringLiteral("broken.arxml"));
        QVERIFY(!root.SaveMergedFile(broken.toStdString(), false));
        QVERIFY(!QFile::exists(broken));
    }
}

void ArxmlExportTest::windowExports()
{
    auto window = MakeWindow();
    TestLogCapture log;
    // Nothing loaded: nothing to write.
    window->saveFileNames.enqueue(Path(QStringLiteral("nothing.arxml")));
    // The queue holds the file names that answer the window's save dialog, so this export fails
    // although a name is offered.
    QVERIFY(!KvoTestAccess::ExportMergedArxmlFile(*window));
    QVERIFY(!QFile::exists(Path(QStringLiteral("nothing.arxml"))));

    const QString file = Path(QStringLiteral("one.arxml"));
    WriteFile(file, Arxml("P", "S1", "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">/Q/Nowhere</SYSTEM-SIGNAL-REF>"));
    KvoTestAccess::RecordDocument(*window, Bytes(file), XmlDocumentRoot::Kind::Arxml);

    // A cancelled dialog writes nothing.
    QVERIFY(!KvoTestAccess::ExportUnresolvedRefs(*window));
    QVERIFY(!KvoTestAccess::ExportMergedArxmlFile(*window));
    // Find gives -1 when no line matches: cancelling returns false like a failure but must not be
    // logged as one.
    QCOMPARE(log.Find(QStringLiteral("Export failed")), -1);

    // A failed write is logged with its path and the writer's reason.
    const QString unwritable = Path(QStringLiteral("no/such/folder/x.arxml"));
    for (bool merged : {false, true}) {
        // Clearing first makes sure the line found below comes from this pass and not from the
        // export before it.
        log.Clear();
        window->saveFileNames.enqueue(unwritable);
        QVERIFY(!(merged ? KvoTestAccess::ExportMergedArxmlFile(*window) : KvoTestAccess::ExportUnresolvedRefs(*window)));
        const int failed = log.Find(QStringLiteral("Export failed: ") + unwritable);
        QVERIFY(failed >= 0);
        // The reason is expected on the line right after the path. The size check comes first so
        // that a missing line fails the test instead of indexing past the end.
        QVERIFY2(failed + 1 < log.lines.size() && log.lines[failed + 1].contains(QStringLiteral("SaveFile error")),
            qPrintable(log.lines.join(QLatin1Char('\n'))));
    }

    const QString missing = Path(QStringLiteral("missing.arxml"));
    window->saveFileNames.enqueue(missing);
    QVERIFY(KvoTestAccess::ExportUnresolvedRefs(*window));
    // The reference /Q/Nowhere with DEST SYSTEM-SIGNAL becomes a package Q holding a SYSTEM-SIGNAL
    // named Nowhere.
    QCOMPARE(QString::fromStdString(OutlineOfFile(missing)),
        QString::fromStdString("AUTOSAR{AR-PACKAGES{AR-PACKAGE{SHORT-NAME=Q,SYSTEM-SIGNAL{SHORT-NAME=Nowhere," +
                               Todo + "}}}}"));
    const QString merged = Path(QStringLiteral("merged.arxml"));
    window->saveFileNames.enqueue(merged);
    QVERIFY(KvoTestAccess::ExportMergedArxmlFile(*window));
    QVERIFY(QFile::exists(merged));
}

// The names of the networks in the container, sorted.
std::multiset<std::string> NetworkNames(INetConfig* config)
{
    // A multiset keeps equal names apart, so a lost network is noticed even if another has the
    // same name, and the order in the container does not matter.
    std::multiset<std::string> names;
    for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
        names.insert(config->GetDataBase(i)->GetName());
    }
    return names;
}

void ArxmlExportTest::mergedCorpusFilesKeepTheirNetworks()
{
    const std::string folder = corpus::Folder("arxml").string();
    const QString first = QString::fromStdString(folder + "/cantools/tests/files/arxml/system-4.2.arxml");
    const QString second = QString::fromStdString(folder + "/cantools/tests/files/arxml/system-float-limits-missing-compu-scale-4.2.arxml");
    if (!QFile::exists(first) || !QFile::exists(second)) {
        QSKIP("The shared corpus is absent");
    }
    for (bool compact : {true, false}) {
        auto window = MakeWindow();
        QVERIFY(window->LoadFile(Bytes(first), 1, 2, true, nullptr));
        QVERIFY(window->LoadFile(Bytes(second), 2, 2, true, nullptr));
        const std::multiset<std::string> names = NetworkNames(window->GetNetConfig());
        QCOMPARE(names.size(), size_t(2));
        // The setting is changed only after both files are loaded, so the export has to follow it
        // whichever way the documents were read.
        KvoTestAccess::SetCompactArxmls(*window, compact);
        const QString merged = Path(QStringLiteral("merged.arxml"));
        window->saveFileNames.enqueue(merged);
        QVERIFY(KvoTestAccess::ExportMergedArxmlFile(*window));
        QCOMPARE(XmllintComplaint(merged), QString());

        // The old networks must go first; otherwise those of the source files would still be in
        // the container and be counted along with the reloaded ones.
        window->ClearDatabase();
        QVERIFY(window->LoadFile(Bytes(merged), 1, 1, true, nullptr));
        QCOMPARE(NetworkNames(window->GetNetConfig()), names);
    }
}

QTEST_MAIN(ArxmlExportTest)
// One good and one broken ODX entry: the good one is parsed, the broken one
// is told in the errors although the archive as a whole gave a document.
void ArxmlExportTest::pdxEntryErrorsAreTold()
{
    const QString path = Path(QStringLiteral("two.pdx"));
    const std::string archivePath = path.toStdString();
    // libzip does not copy a buffer given to zip_source_buffer and reads it only in zip_close, so
    // the texts must live until then. The last argument 0 below tells it not to free them.
    static const char good[] = "<ODX><DIAG-LAYER-CONTAINER/></ODX>";
    // Neither element is closed, which is what makes this entry incomplete.
    static const char broken[] = "<ODX><DIAG-LAYER-CONTAINER>";
    int code = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(archive != nullptr);
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"good.odx-d", good}, {"broken.odx-d", broken}}) {
        zip_source_t* source = zip_source_buffer(archive, text, std::strlen(text), 0);
        QVERIFY(source != nullptr);
        // Once added, the source belongs to the archive and must not be freed here.
        QVERIFY(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) >= 0);
    }
    // The archive is written to disk only by this call, so it has to succeed before Fill can read
    // the file.
    QCOMPARE(zip_close(archive), 0);

    XmlDocumentRoot root;
    root.RecordFile(archivePath, XmlDocumentRoot::Kind::Pdx);
    std::string errors;
    QCOMPARE(root.Fill(true, nullptr, nullptr, &errors), size_t(1));
    QCOMPARE(root.GetRoot()->GetChildCount(), size_t(1));
    const NanoXML* odx = root.GetRoot()->GetChild(0);
    QCOMPARE(odx->GetName(), std::string("ODX"));
    // For an archive the noted source is its path, a slash and the entry name, so each document
    // can be traced to its entry.
    QCOMPARE(odx->GetAttribute("DiagnoseLibSrc"), archivePath + "/good.odx-d");
    // The whole text is compared, so the good entry must not add a line of its own.
    QCOMPARE(QString::fromStdString(errors),
        QString::fromStdString("ERROR: the ODX entry \"broken.odx-d\" of " + archivePath + " is not complete XML\n"));
}

#include "ArxmlExportTest.moc"
