// What the AUTOSAR View and the Extended View show of an element, without
// any widget: the item rules, labels, values, icons, source files and
// properties, each as a table of cases over small documents.
#include "views/XmlViewRows.h"

#include "xml/NanoXML.h"

#include <QtTest>

#include <memory>
#include <string>

namespace {

// Frees a tree through DeleteNanoXML when its unique_ptr goes, so a failed QCOMPARE, which returns
// from the test function early, leaves no document behind.
struct DocumentDeleter {
    void operator()(NanoXML* element) const { DeleteNanoXML(element); }
};
using Document = std::unique_ptr<NanoXML, DocumentDeleter>;

// A "Root" element holding the parsed content.
Document Parse(const std::string& content)
{
    // The wrapping element lets a case hold several siblings, as iconKeys does. The first element
    // of the content is GetChild(0) of the result.
    return Document(CreateXmlDocument("Root", content.c_str(), true));
}

} // namespace

class XmlViewRowsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and each data row. The source file table is shared
    // by the whole process, and expertValues counts on its file getting index 0, so entries must
    // not survive a test.
    void cleanup() { ClearSourceFiles(); }
    void tagTables();
    void autosarRule_data();
    void autosarRule();
    void labels_data();
    void labels();
    void properties_data();
    void properties();
    void expertValues();
    void iconKeys();
    void sourceFiles();
};

void XmlViewRowsTest::tagTables()
{
    // A tag added to or removed from the table fails here, so the number has to change along with
    // it.
    QCOMPARE(xmlview::AutosarTransparentTags.size(), size_t(13));
    for (const char* tag : {"ADMIN-DATA", "CANDELA", "ODX"}) {
        QVERIFY(xmlview::IsSkippedAutosarTag(tag));
    }
    // The comparison is case-sensitive.
    QVERIFY(!xmlview::IsSkippedAutosarTag("odx"));
    QVERIFY(xmlview::IsTransparentAutosarTag("I-SIGNAL-I-PDU-REF-CONDITIONAL"));
    QVERIFY(!xmlview::IsTransparentAutosarTag("AR-PACKAGE"));
    QVERIFY(xmlview::IsPropertyTextTag("COMPU-CONST"));
    // The whole name has to match: LONG-NAME is a property text tag, and a longer name that starts
    // the same way is not.
    QVERIFY(!xmlview::IsPropertyTextTag("LONG-NAMES"));
}

void XmlViewRowsTest::autosarRule_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("rule");
    // The rules travel as int, so the enum needs no metatype declaration to serve as a data
    // column.
    const int skipped = static_cast<int>(xmlview::AutosarRule::Skipped);
    const int hidden = static_cast<int>(xmlview::AutosarRule::Hidden);
    const int transparent = static_cast<int>(xmlview::AutosarRule::Transparent);
    const int item = static_cast<int>(xmlview::AutosarRule::Item);
    // The element has children and grandchildren, so it is its name that skips it and not a lack
    // of content.
    QTest::newRow("ODX") << "<ODX><A><B/></A></ODX>" << skipped;
    QTest::newRow("CANDELA") << "<CANDELA><A/></CANDELA>" << skipped;
    QTest::newRow("ADMIN-DATA") << "<ADMIN-DATA><SDGS/></ADMIN-DATA>" << skipped;
    QTest::newRow("leaf") << "<CATEGORY>X</CATEGORY>" << hidden;
    // It has a child element and is hidden all the same, because the child only carries the text
    // of the property.
    QTest::newRow("property text") << "<LONG-NAME><L-4>Name</L-4></LONG-NAME>" << hidden;
    // Nothing links the reference in this small document, so it counts as a plain leaf.
    QTest::newRow("unresolved leaf reference") << "<X-REF DEST=\"A\">/a</X-REF>" << hidden;
    QTest::newRow("container") << "<AR-PACKAGES><AR-PACKAGE/></AR-PACKAGES>" << transparent;
    QTest::newRow("ELEMENTS") << "<ELEMENTS><I-SIGNAL/></ELEMENTS>" << transparent;
    QTest::newRow("package") << "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME></AR-PACKAGE>" << item;
}

void XmlViewRowsTest::autosarRule()
{
    QFETCH(QString, content);
    QFETCH(int, rule);
    Document document = Parse(content.toStdString());
    QCOMPARE(static_cast<int>(xmlview::ClassifyAutosarElement(document->GetChild(0))), rule);
}

void XmlViewRowsTest::labels_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("label");
    QTest::newRow("short name beats text") << "<E>text<SHORT-NAME>Name</SHORT-NAME></E>" << "Name";
    QTest::newRow("short label") << "<E><SHORT-LABEL>Label</SHORT-LABEL></E>" << "Label";
    // The kind of the child decides and not its position: SHORT-LABEL stands first here and still
    // loses.
    QTest::newRow("short name before short label")
        << "<E><SHORT-LABEL>Label</SHORT-LABEL><SHORT-NAME>Name</SHORT-NAME></E>" << "Name";
    QTest::newRow("text") << "<E>text</E>" << "text";
    // These two rows fix the limit from both sides. A text of 1024 characters stays whole; one of
    // 1025 loses its last character and gains three dots, which makes a label of 1027.
    QTest::newRow("1024 whole") << "<E>" + QString(1024, 'a') + "</E>" << QString(1024, 'a');
    QTest::newRow("1025 cut") << "<E>" + QString(1025, 'a') + "</E>" << QString(1024, 'a') + "...";
}

void XmlViewRowsTest::labels()
{
    QFETCH(QString, content);
    QFETCH(QString, label);
    Document document = Parse(content.toStdString());
    QCOMPARE(QString::fromStdString(xmlview::AutosarLabel(document->GetChild(0))), label);
}

void XmlViewRowsTest::properties_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("pairs");
    QTest::newRow("leaves") << "<E><SHORT-NAME>N</SHORT-NAME><CATEGORY>C</CATEGORY></E>"
                            << QStringList{"SHORT-NAME=N", "CATEGORY=C"};
    QTest::newRow("long name by L-4") << "<E><LONG-NAME><L-4>Long</L-4></LONG-NAME></E>"
                                      << QStringList{"LONG-NAME=Long"};
    // Duplicates are judged by element name, for property texts and plain leaves alike, so both
    // "Two" and "2" are dropped.
    QTest::newRow("first of a name wins")
        << "<E><LONG-NAME><L-4>One</L-4></LONG-NAME><LONG-NAME><L-4>Two</L-4></LONG-NAME><X>1</X><X>2</X></E>"
        << QStringList{"LONG-NAME=One", "X=1"};
    QTest::newRow("desc by L-2, constant by VT")
        << "<E><DESC><L-2>D</L-2></DESC><COMPU-CONST><VT>On</VT></COMPU-CONST></E>"
        << QStringList{"DESC=D", "COMPU-CONST=On"};
    // DESC is read through L-2 only. With just an L-4 inside it gives no pair at all, not a pair
    // with an empty value.
    QTest::newRow("property text without its child") << "<E><DESC><L-4>x</L-4></DESC></E>" << QStringList{};
    // SUB has a child and is no property text, so it is left out, and the leaf A below it is not
    // lifted up to E.
    QTest::newRow("structure gives nothing") << "<E><SUB><A>1</A></SUB></E>" << QStringList{};
}

void XmlViewRowsTest::properties()
{
    QFETCH(QString, content);
    QFETCH(QStringList, pairs);
    Document document = Parse(content.toStdString());
    QStringList found;
    for (const auto& property : xmlview::CollectElementProperties(document->GetChild(0))) {
        // Joining name and value lets one list comparison check the names, the values and their
        // order together.
        found << QString::fromStdString(property.first + "=" + property.second);
    }
    QCOMPARE(found, pairs);
}

void XmlViewRowsTest::expertValues()
{
    // The first file added to the empty table gets index 0, which AddSourceFile(0) below attaches
    // to the target.
    NanoXmlSourceFiles::Add("/data/target.arxml");
    Document document = Parse("<ARXML NodesCount=\"12\"><AUTOSAR DiagnoseLibSrc=\"/d/x.arxml\"><E>"
                              "<X-REF DEST=\"I-SIGNAL\"/><I-SIGNAL><SHORT-NAME>S</SHORT-NAME></I-SIGNAL>"
                              "</E></AUTOSAR></ARXML>");
    NanoXML* arxml = document->GetChild(0);
    NanoXML* autosar = arxml->GetChild(0);
    NanoXML* reference = autosar->GetChild(0)->GetChild(0);
    NanoXML* target = autosar->GetChild(0)->GetChild(1);
    target->AddSourceFile(0);
    // The link is set by hand, so the test does not depend on references being resolved by the
    // parse.
    reference->link = target;
    // ARXML and AUTOSAR each have a single child, yet it is the attribute that shows.
    QCOMPARE(xmlview::ExpertValue(arxml), std::string("12"));
    QCOMPARE(xmlview::ExpertValue(autosar), std::string("/d/x.arxml"));
    // The reference has no text of its own, so it shows the file of its target, without the
    // folder.
    QCOMPARE(xmlview::ExpertValue(reference), std::string("target.arxml"));
    // The I-SIGNAL has no text either and shows that of its only child, SHORT-NAME.
    QCOMPARE(xmlview::ExpertValue(target), std::string("S"));
    // An element without text, link or named attribute has no value of its own.
    QCOMPARE(xmlview::ExpertValue(autosar->GetChild(0)), std::string());
}

void XmlViewRowsTest::iconKeys()
{
    Document document = Parse("<BASE-VARIANT><A/></BASE-VARIANT><DIAG-SERVICE><A/></DIAG-SERVICE>"
                              "<FUNCT-CLASS><A/></FUNCT-CLASS><OTHER><A/></OTHER><LEAF/><R-REF/><U-REF/>");
    NanoXML* reference = document->GetChild(5);
    NanoXML* unresolved = document->GetChild(6);
    // The flags are set by hand as well. Unresolved comes on top of Reference, and the pair must
    // give the icon of the unresolved one.
    reference->SetFlags(NanoXmlFlags::Reference);
    unresolved->SetFlags(NanoXmlFlags::Reference | NanoXmlFlags::Unresolved);
    // The entries follow the order of the elements in the document, so entry i belongs to
    // GetChild(i). OTHER and LEAF differ only in having a child, which separates "xml-item" from
    // "xml-tag".
    const std::vector<std::string> expert = {"ecu", "uds", "fc", "xml-item", "xml-tag", "xml-ref", "xml-ref-un"};
    for (size_t i = 0; i < expert.size(); ++i) {
        QCOMPARE(std::string(xmlview::ExpertIconKey(document->GetChild(i))), expert[i]);
    }
    // The same BASE-VARIANT has the icon "ecu" in the Extended View; the AUTOSAR View gives it the
    // general one.
    QCOMPARE(std::string(xmlview::AutosarIconKey(document->GetChild(0))), std::string("xml-item"));
    QCOMPARE(std::string(xmlview::AutosarIconKey(reference)), std::string("xml-ref"));
    QCOMPARE(std::string(xmlview::AutosarIconKey(unresolved)), std::string("xml-ref-un"));
}

void XmlViewRowsTest::sourceFiles()
{
    const uint16_t a = NanoXmlSourceFiles::Add("a.arxml");
    const uint16_t b = NanoXmlSourceFiles::Add("b.arxml");
    Document document(CreateXmlDocument("Root", "", false));
    NanoXML* element = document->AddChild("E", "");
    document->AddChild("F", "")->AddAttribute("DiagnoseLibSrc", "C:\\dir\\diag.odx-d");
    // The files are attached in reverse, b before a, while both results below begin with a: the
    // order of attachment must not show.
    element->AddSourceFile(b);
    element->AddSourceFile(a);
    QCOMPARE(xmlview::ElementSourceFilesText(element), std::string("a.arxml; b.arxml"));
    QCOMPARE(xmlview::GetElementSourceFile(element), std::string("a.arxml"));
    // The file may also come from the attribute, and a path with backslashes is cut to its name
    // too.
    QCOMPARE(xmlview::GetElementSourceFile(document->GetChild(1)), std::string("diag.odx-d"));
    QCOMPARE(xmlview::GetElementSourceFile(nullptr), std::string());
    // The list text covers attached files only, so the attribute of F does not appear in it.
    QCOMPARE(xmlview::ElementSourceFilesText(document->GetChild(1)), std::string());
}

QTEST_GUILESS_MAIN(XmlViewRowsTest)
#include "XmlViewRowsTest.moc"
