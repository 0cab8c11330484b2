// The find by raw data over a diagnostic tree built from a small model.
#include "FakeDiagnosticModel.h"
#include "RawDataSearch.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A model of one ECU with one functional class and these services:
//   ReadVin       0x22: request 22 F1 90, response 62 F1 90 57 30, negative 7F 22 31
//   ReadSerial    0x22: request 22 F1 8C, response 62 F1 8C 31 32
//   Session       0x10: request 10 03,    response 50 03 00 32
//   EchoRoutine   0x31: request 31 01 02 03, response 31 01 02 03 (both begin alike)
//   StructService 0x2E: request 2E 01 02 with a structure of 16 bits first
struct Model {
    // Takes the ECU over through a unique_ptr. The pointers below are plain references into the
    // model and are good for as long as the Model lives.
    FakeDiagnoseLib library;
    FakeEcu* ecu = nullptr;
    FakeFunctionalClass* functionalClass = nullptr;
    FakeService* readVin = nullptr;
    FakeService* readSerial = nullptr;
    FakeService* session = nullptr;
    FakeService* echo = nullptr;
    FakeService* structured = nullptr;

    // The order of the AddService calls becomes the order of the tree items and so of the expected
    // results: ReadVin stands before ReadSerial when "22" finds both.
    Model()
    {
        ecu = library.AddEcu(std::make_unique<FakeEcu>("Engine"));
        functionalClass = ecu->AddClass("Identification");

        readVin = functionalClass->AddService("ReadVin", 0x22);
        // The encoded bytes are what a search is compared with; the parameters are added
        // separately and have to be kept in step with them by hand. Their widths here, 8 + 16
        // bits, cover the three bytes.
        FakeFunction* request = readVin->AddRequest({0x22, 0xF1, 0x90});
        request->AddParam("ReqSid", 8, "0x22");
        request->AddParam("ReqDid", 16, "0xF190");
        FakeFunction* response = readVin->AddPositiveResponse({0x62, 0xF1, 0x90, 0x57, 0x30});
        response->AddParam("RespSid", 8, "0x62");
        response->AddParam("RespDid", 16, "0xF190");
        response->AddParam("Vin", 16, "0x5730");
        // The one negative response in the model, so "7F 22" has a single service to find.
        FakeFunction* negative = readVin->AddNegativeResponse({0x7F, 0x22, 0x31});
        negative->AddParam("NegSid", 8, "0x7F");

        // Same service id as ReadVin and a message that differs in the third byte alone: "22" has
        // to find both, "22 F1 90" and "22f18c" one each.
        readSerial = functionalClass->AddService("ReadSerial", 0x22);
        readSerial->AddRequest({0x22, 0xF1, 0x8C})->AddParam("SerialReqSid", 8, "0x22");
        readSerial->AddPositiveResponse({0x62, 0xF1, 0x8C, 0x31, 0x32})->AddParam("SerialRespSid", 8, "0x62");

        session = functionalClass->AddService("Session", 0x10);
        session->AddRequest({0x10, 0x03})->AddParam("SessionSid", 8, "0x10");
        session->AddPositiveResponse({0x50, 0x03, 0x00, 0x32})->AddParam("SessionRespSid", 8, "0x50");

        echo = functionalClass->AddService("EchoRoutine", 0x31);
        echo->AddRequest({0x31, 0x01, 0x02, 0x03})->AddParam("EchoReqSid", 8, "0x31");
        echo->AddPositiveResponse({0x31, 0x01, 0x02, 0x03})->AddParam("EchoRespSid", 8, "0x31");

        structured = functionalClass->AddService("StructService", 0x2E);
        FakeFunction* write = structured->AddRequest({0x2E, 0x01, 0x02});
        auto header = std::make_unique<FakeParam>("Header", 16, "");
        // The children are added while header still owns the structure; after the move into
        // AddParam the pointer is null.
        header->AddChild(std::make_unique<FakeParam>("HeaderSid", 8, "0x2E"));
        header->AddChild(std::make_unique<FakeParam>("HeaderId", 8, "0x01"));
        write->AddParam(std::move(header));
    }
};

// The diagnostic tree of the model: ECU, class and service items with records.
struct Tree {
    QTreeWidget widget;
    // Found through the index stored in an item, not through a pointer, so the vector may move its
    // elements while it grows.
    std::vector<TwData> records;

    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& text, const TwData& record)
    {
        // The constructor hooks the item into its parent, or into the widget at top level when
        // there is no parent, and Qt deletes it with them.
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&widget);
        item->setText(0, text);
        records.push_back(record);
        // Has to follow the push_back, as size() - 1 is the index of the record just added. The
        // ECU gets 0, the class 1 and ReadVin 2.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(records.size() - 1));
        return item;
    }

    // Each record has one pointer filled in, for the ECU, the class or the service, to match the
    // level of its item.
    explicit Tree(Model& model)
    {
        TwData ecuRecord;
        ecuRecord.ecu = model.ecu;
        QTreeWidgetItem* ecuItem = Add(nullptr, QStringLiteral("Engine"), ecuRecord);
        TwData classRecord;
        classRecord.functionalClass = model.functionalClass;
        QTreeWidgetItem* classItem = Add(ecuItem, QStringLiteral("Identification"), classRecord);
        for (size_t i = 0; i < model.functionalClass->GetServiceCount(); ++i) {
            TwData serviceRecord;
            serviceRecord.service = model.functionalClass->GetService(i);
            Add(classItem, QString::fromLatin1(serviceRecord.service->GetName()), serviceRecord);
        }
    }
};

QStringList Texts(const QList<QTreeWidgetItem*>& items)
{
    QStringList texts;
    for (QTreeWidgetItem* item : items) {
        texts << item->text(0);
    }
    return texts;
}

// Writes "(none)" for a null parameter, so a placeholder in the list can be compared like a name.
QStringList Names(const QList<IParam*>& params)
{
    QStringList names;
    for (IParam* param : params) {
        names << (param != nullptr ? QString::fromLatin1(param->GetName()) : QStringLiteral("(none)"));
    }
    return names;
}

} // namespace

class RawDataSearchTest : public QObject {
    Q_OBJECT

private slots:
    void findsServicesByTheirBytes_data();
    void findsServicesByTheirBytes();
    void noEcuFindsNothing();
    void appendsToEarlierResultsKeepingPairs();
    void formatsTheEncodedMessage();
};

// Services and parameters are parallel lists: the parameter at a position is the one reported for
// the service at the same position.
void RawDataSearchTest::findsServicesByTheirBytes_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<QStringList>("parameters");

    // A request service id: its services' requests, compared with blanks.
    QTest::newRow("spaced request") << "22 F1 90" << QStringList{"ReadVin"} << QStringList{"ReqSid"};
    QTest::newRow("lower-case hex") << "22 f1 90" << QStringList{"ReadVin"} << QStringList{"ReqSid"};
    // A single byte is enough, and both services with that id are listed in tree order.
    QTest::newRow("first byte only") << "22" << QStringList{"ReadVin", "ReadSerial"}
                                     << QStringList{"ReqSid", "SerialReqSid"};
    // Without blanks the spaced comparison fails; the digits alone find it.
    QTest::newRow("unspaced request") << "22F190" << QStringList{"ReadVin"} << QStringList{"ReqSid"};
    QTest::newRow("unspaced lower case") << "22f18c" << QStringList{"ReadSerial"} << QStringList{"SerialReqSid"};
    // No request service id: the responses of all services.
    QTest::newRow("spaced response") << "62 F1 90" << QStringList{"ReadVin"} << QStringList{"RespSid"};
    // Four of the five response bytes are given, so a partial message is found without blanks as
    // well.
    QTest::newRow("unspaced response") << "62F18C31" << QStringList{"ReadSerial"} << QStringList{"SerialRespSid"};
    QTest::newRow("negative response") << "7F 22" << QStringList{"ReadVin"} << QStringList{"NegSid"};
    QTest::newRow("response of another id") << "50 03" << QStringList{"Session"} << QStringList{"SessionRespSid"};
    // Request and response begin alike: the service is listed once.
    QTest::newRow("listed once") << "31010203" << QStringList{"EchoRoutine"} << QStringList{"EchoReqSid"};
    // A structure of more than a byte is matched by its first plain child.
    QTest::newRow("structure") << "2E0102" << QStringList{"StructService"} << QStringList{"HeaderSid"};
    // The three request bytes match, but the fourth has no counterpart, so a message shorter than
    // the search is not a hit.
    QTest::newRow("longer than the message") << "22 F1 90 00" << QStringList{} << QStringList{};
    QTest::newRow("no such bytes") << "22 AA" << QStringList{} << QStringList{};
    QTest::newRow("no hex digits") << "ZZ" << QStringList{} << QStringList{};
}

void RawDataSearchTest::findsServicesByTheirBytes()
{
    QFETCH(QString, search);
    QFETCH(QStringList, services);
    QFETCH(QStringList, parameters);

    Model model;
    Tree tree(model);
    QList<QTreeWidgetItem*> results;
    QList<IParam*> params;
    // The finder writes into the two lists passed in, so they and the records must outlive it.
    // Model and tree are built anew for every row, which keeps one search from affecting the next.
    RawDataSearch finder(&model.library, tree.records, results, params);
    // The return value tells whether something was found, so it is expected to be false exactly
    // for the rows with an empty service list.
    QCOMPARE(finder.FindDataByRaw(search.toStdString(), &tree.widget), !services.isEmpty());
    QCOMPARE(Texts(results), services);
    QCOMPARE(Names(params), parameters);
}

void RawDataSearchTest::noEcuFindsNothing()
{
    Model model;
    Tree tree(model);
    // The tree still holds ReadVin, which would match these bytes; it is the library without an
    // ECU that makes the search come back empty.
    FakeDiagnoseLib empty;
    QList<QTreeWidgetItem*> results;
    QList<IParam*> params;
    RawDataSearch finder(&empty, tree.records, results, params);
    QVERIFY(!finder.FindDataByRaw("22 F1 90", &tree.widget));
    QVERIFY(results.isEmpty());
    // A null library must be accepted both by the constructor and by the search, which then
    // reports nothing found.
    RawDataSearch unbound(nullptr, tree.records, results, params);
    QVERIFY(!unbound.FindDataByRaw("22 F1 90", &tree.widget));
}

void RawDataSearchTest::appendsToEarlierResultsKeepingPairs()
{
    Model model;
    Tree tree(model);
    // A result without a parameter from elsewhere: the pairs stay aligned.
    QTreeWidgetItem* earlier = tree.widget.topLevelItem(0);
    // One result with no parameter to go with it, as if another kind of search had run before. The
    // finder has to fill up params before adding its own pair, or SessionSid would end up beside
    // "Engine".
    QList<QTreeWidgetItem*> results{earlier};
    QList<IParam*> params;
    RawDataSearch finder(&model.library, tree.records, results, params);
    QVERIFY(finder.FindDataByRaw("10 03", &tree.widget));
    QCOMPARE(Texts(results), (QStringList{"Engine", "Session"}));
    QCOMPARE(Names(params), (QStringList{"(none)", "SessionSid"}));
}

void RawDataSearchTest::formatsTheEncodedMessage()
{
    FakeFunction message({0x22, 0xF1, 0x0A});
    // Every byte becomes two upper-case digits and a blank, the last one included: 0x0A gives "0A
    // ". The leading zero keeps the bytes at equal width.
    QCOMPARE(RawDataSearch::FormatParamRawData(&message), std::string("22 F1 0A "));
    FakeFunction empty({});
    QCOMPARE(RawDataSearch::FormatParamRawData(&empty), std::string());
    // Null is treated like a message without bytes and gives an empty string.
    QCOMPARE(RawDataSearch::FormatParamRawData(nullptr), std::string());
}

// The trees are widgets, so the main function made here has to create a QApplication. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RawDataSearchTest)
#include "RawDataSearchTest.moc"
