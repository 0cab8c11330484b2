// The rows of the network tree and the cells of its detail tables, made from
// the network model's interfaces without any widget.
#include "FakeNetModel.h"
#include "views/NetTableRows.h"
#include "views/NetTreeRows.h"

#include <QtTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// The tree in its final order, one line per item: two blanks per level, the
// text, and after "|" the kind code and the icon key.
std::vector<std::string> Outline(const NetTree& tree)
{
    // A row knows only its parent's index, so the child lists are collected first and the text is
    // written in a second pass from the roots down.
    std::vector<std::vector<size_t>> children(tree.rows.size());
    std::vector<size_t> roots;
    // The conditional picks the list to append to. Going through the rows in order keeps siblings
    // in the order in which they were built.
    for (size_t i = 0; i < tree.rows.size(); ++i) {
        (tree.rows[i].parent == NetTreeRow::NoParent ? roots : children[tree.rows[i].parent]).push_back(i);
    }
    // Rows named in movedLast go behind their siblings, one after the other, so the last one named
    // ends up last. Such a row must have a parent, since the parent's index selects the list.
    for (size_t moved : tree.movedLast) {
        auto& siblings = children[tree.rows[moved].parent];
        siblings.erase(std::find(siblings.begin(), siblings.end(), moved));
        siblings.push_back(moved);
    }
    std::vector<std::string> lines;
    // A std::function, because the lambda has to call itself by name. It writes a row before its
    // children, so the lines read from top to bottom like the opened tree.
    std::function<void(size_t, size_t)> add = [&](size_t row, size_t depth) {
        const NetTreeRow& r = tree.rows[row];
        // At depth 2 the row "PDUs (all)" of kind 4 with the icon "uds" becomes "    PDUs
        // (all)|4|uds".
        lines.push_back(std::string(depth * 2, ' ') + r.text + "|" + std::to_string(static_cast<unsigned>(r.kind)) +
                        "|" + r.iconKey);
        for (size_t child : children[row]) {
            add(child, depth + 1);
        }
    };
    for (size_t root : roots) {
        add(root, 0);
    }
    return lines;
}

// The first row of that text.
const NetTreeRow* RowOf(const NetTree& tree, const std::string& text, size_t after = 0)
{
    // The search includes the index after itself, so a caller that wants the next row of the same
    // text passes the found index plus one. The whole text must match; without a match the result
    // is null.
    for (size_t i = after; i < tree.rows.size(); ++i) {
        if (tree.rows[i].text == text) {
            return &tree.rows[i];
        }
    }
    return nullptr;
}

// The texts of the direct children in the order of the rows; movedLast is not applied here.
std::vector<std::string> ChildTexts(const NetTree& tree, const NetTreeRow* parent)
{
    std::vector<std::string> texts;
    // The index comes from the distance to the first row, so parent must point into this tree's
    // rows and must not be null.
    const size_t parentIndex = static_cast<size_t>(parent - tree.rows.data());
    for (const NetTreeRow& row : tree.rows) {
        if (row.parent == parentIndex) {
            texts.push_back(row.text);
        }
    }
    return texts;
}

// Rows of a table as texts, "-" for an empty place, cells joined by " | ".
std::vector<std::string> Cells(const NetTable& table)
{
    std::vector<std::string> lines;
    for (const auto& row : table.rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // An empty place and a cell with empty text stay distinguishable: the first gives "-",
            // the second nothing. A row with a gap reads "A | 0x05 | 8 | - | z1".
            line += (c > 0 ? " | " : "") + (row[c] ? row[c]->text : std::string("-"));
        }
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A CAN network "Body" with the message "Door" (signals at 12, 0 and 8) sent
// by "Gateway" and received by "Dash", and "Lamp" received by "Seat".
struct BodyNetwork {
    FakeNetConfig config;
    FakeNetDataBase* body = nullptr;
    FakeNetMessage* door = nullptr;
    FakeNetMessage* lamp = nullptr;
    FakeNetSignal* lock = nullptr;
    FakeNetSignal* open = nullptr;
    FakeNetSignal* light = nullptr;
    FakeNetSignal* level = nullptr;
    FakeNetEcu* gateway = nullptr;
    FakeNetEcu* dash = nullptr;
    FakeNetEcu* seat = nullptr;

    BodyNetwork()
    {
        body = config.AddDataBase("Body", NetProtocol::Can);
        door = body->AddMessage("Door");
        // The start bits 12, 0 and 8 are out of order on purpose, so the sorted list under "PDUs
        // (all)" differs from the message's own order under the ECUs.
        lock = body->AddSignal(door, "Lock", 12);
        open = body->AddSignal(door, "Open", 0);
        light = body->AddSignal(door, "Light", 8);
        lamp = body->AddMessage("Lamp");
        level = body->AddSignal(lamp, "Level", 0);
        gateway = body->AddEcu("Gateway");
        gateway->AddTx(door);
        dash = body->AddEcu("Dash");
        // Dash receives the message but names no signal of its own, which is the case where the
        // message's whole signal list is shown.
        dash->AddRx(door);
        seat = body->AddEcu("Seat");
        // Seat receives Door as well as Lamp but names just Level, so for Door it has a message
        // without a signal of its own.
        seat->AddRx(door);
        seat->AddRx(lamp);
        seat->AddRxSignal(level);
    }
};

} // namespace

// The first group of slots checks the tree rows, the second the detail tables made for a kind code
// and an object. The tests share no state; each builds the fake model it needs.
class NetRowsTest : public QObject {
    Q_OBJECT

private slots:
    void noContainerGivesNoRows();
    void emptyContainerGivesTheRootAlone();
    void protocolLabels_data();
    void protocolLabels();
    void wholeTree();
    void signalsByStartBitStable();
    void rxSignalsOfAnEcu();
    void masterOnly();
    void namesFoundInTheNetwork();
    void sharedSignalNameShowsItsOwnSignal();
    void noDiagnosticFramesWithoutLdfFile();

    void formatPropertyValue_data();
    void formatPropertyValue();
    void formatHexId_data();
    void formatHexId();
    void rootAndUnknownKindsShowNothing();
    void ecuTable();
    void messageTable();
    void signalTableWithValues();
    void groupColumnsFromTheFirstMessage();
    void txMessagesOfAnEcuThatSendsNothing();
    void messageSignalsSortedByColumnOne();
    void rxSignalsTables();
    void diagnosticFramesTable();
};

void NetRowsTest::noContainerGivesNoRows()
{
    // No container gives an empty tree, not even the root. That differs from a container without
    // networks, which gives the root.
    const NetTree tree = NetTreeRows::Build(nullptr);
    QVERIFY(tree.rows.empty());
    QVERIFY(tree.references.empty());
}

void NetRowsTest::emptyContainerGivesTheRootAlone()
{
    FakeNetConfig config;
    const NetTree tree = NetTreeRows::Build(&config);
    QCOMPARE(Outline(tree), Lines{"Networks|1|networks"});
    // The root stands for no object, so code that follows a row's index has to check for NoIndex
    // first.
    QCOMPARE(tree.rows[0].index, NetTreeRow::NoIndex);
}

void NetRowsTest::protocolLabels_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::newRow("0 none") << 0u << "Network: N" << "network";
    QTest::newRow("1 CAN") << 1u << "CAN: N" << "can";
    QTest::newRow("2 LIN") << 2u << "LIN: N" << "lin";
    QTest::newRow("3 Ethernet") << 3u << "ETH: N" << "eth";
    // SOME/IP and FlexRay have a label of their own but share the general network icon.
    QTest::newRow("4 SOME/IP") << 4u << "Some/IP: N" << "network";
    QTest::newRow("5 FlexRay") << 5u << "FlexRay: N" << "network";
    // A code outside the known protocols falls back to the label and icon of code 0.
    QTest::newRow("9 other") << 9u << "Network: N" << "network";
}

void NetRowsTest::protocolLabels()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    FakeNetConfig config;
    // The cast lets the test pass a number that is no named protocol, such as 9.
    config.AddDataBase("N", static_cast<NetProtocol>(code));
    const NetTree tree = NetTreeRows::Build(&config);
    QCOMPARE(tree.rows.size(), size_t(3)); // the root, the network and "PDUs (all)"
    QCOMPARE(QString::fromStdString(tree.rows[1].text), text);
    QCOMPARE(QString::fromLatin1(tree.rows[1].iconKey), icon);
    QCOMPARE(tree.rows[1].kind, NetTreeItemKind::Network);
    // The row's index leads into references, and the entry there must be the container's own
    // database, not just one of the same name.
    QVERIFY(tree.references[tree.rows[1].index] == NetObjectRef(static_cast<INetDataBase*>(config.GetDataBase(0))));
}

void NetRowsTest::wholeTree()
{
    BodyNetwork net;
    // Under "PDUs (all)" the signals of Door stand by start bit, Open 0, Light 8, Lock 12; under
    // an ECU they keep the message's order. "Tx Pdus" and "Rx Pdus" appear even when they are
    // empty.
    const NetTree tree = NetTreeRows::Build(&net.config);
    const Lines expected{
        "Networks|1|networks",
        "  CAN: Body|2|can",
        "    PDUs (all)|4|uds",
        "      Pdu: Door|5|msg",
        "        Signals|6|sig",
        "          Signal: Open|7|sig",
        "          Signal: Light|7|sig",
        "          Signal: Lock|7|sig",
        "      Pdu: Lamp|5|msg",
        "        Signals|6|sig",
        "          Signal: Level|7|sig",
        "    Gateway|3|ecu",
        "      Tx Pdus|8|msg",
        "        Tx pdu: Door|9|msg",
        "          Tx signals|10|sig",
        "            Tx sig: Lock|11|sig",
        "            Tx sig: Open|11|sig",
        "            Tx sig: Light|11|sig",
        "      Rx Pdus|12|msg",
        "    Dash|3|ecu",
        "      Tx Pdus|8|msg",
        "      Rx Pdus|12|msg",
        "        Rx pdu: Door|13|msg",
        "          Rx signals|14|sig",
        "            Rx sig: Lock|15|sig",
        "            Rx sig: Open|15|sig",
        "            Rx sig: Light|15|sig",
        "    Seat|3|ecu",
        "      Tx Pdus|8|msg",
        "      Rx Pdus|12|msg",
        "        Rx pdu: Door|13|msg",
        "          Rx signals|14|sig",
        "        Rx pdu: Lamp|13|msg",
        "          Rx signals|14|sig",
        "            Rx sig: Level|15|sig",
    };
    QCOMPARE(Outline(tree), expected);
    // Every item but the root refers to an entry; only "Rx signals" has a second one.
    for (size_t i = 1; i < tree.rows.size(); ++i) {
        QVERIFY2(tree.rows[i].index < tree.references.size(), tree.rows[i].text.c_str());
        // Compares two truth values, so it fails both when "Rx signals" lacks its second entry and
        // when another kind has one.
        QCOMPARE(tree.rows[i].secondIndex != NetTreeRow::NoIndex, tree.rows[i].kind == NetTreeItemKind::RxMessageSignals);
    }
    // The first row of this text belongs to Dash, because Gateway comes earlier but receives
    // nothing. Its index names the ECU and its secondIndex the message, as the shown signals
    // depend on both.
    const NetTreeRow* rxSignals = RowOf(tree, "Rx signals");
    QVERIFY(tree.references[rxSignals->index] == NetObjectRef(static_cast<INetEcu*>(net.dash)));
    QVERIFY(tree.references[rxSignals->secondIndex] == NetObjectRef(static_cast<INetMessage*>(net.door)));
    QVERIFY(tree.references[RowOf(tree, "Tx signals")->index] == NetObjectRef(static_cast<INetMessage*>(net.door)));
    QVERIFY(tree.references[RowOf(tree, "Tx sig: Lock")->index] == NetObjectRef(static_cast<INetSignal*>(net.lock)));
    QVERIFY(tree.references[RowOf(tree, "Tx Pdus")->index] == NetObjectRef(static_cast<INetEcu*>(net.gateway)));
    // Building the tree of a plain CAN network must not create a frame collection in the
    // container.
    QCOMPARE(net.config.collectionsCreated, size_t(0));
}

void NetRowsTest::signalsByStartBitStable()
{
    // Multiplexed signals share start bits: they keep the message's order.
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("M", NetProtocol::Can);
    FakeNetMessage* message = net->AddMessage("Mux");
    // The two arrays belong together by position: C, A and B share bit 8, Z and Y share bit 0, M
    // has 4.
    const char* names[] = {"C", "A", "Z", "B", "Y", "M"};
    const uint16_t bits[] = {8, 8, 0, 8, 0, 4};
    for (size_t i = 0; i < 6; ++i) {
        net->AddSignal(message, names[i], bits[i]);
    }
    const NetTree tree = NetTreeRows::Build(&config);
    // Sorted by bit with ties in the order of adding: Z and Y at 0, M at 4, then C, A and B at 8.
    // A sort that is not stable could swap the names within a group.
    QCOMPARE(ChildTexts(tree, RowOf(tree, "Signals")),
        (Lines{"Signal: Z", "Signal: Y", "Signal: M", "Signal: C", "Signal: A", "Signal: B"}));
}

void NetRowsTest::rxSignalsOfAnEcu()
{
    // Three rows have the text "Rx signals": Dash with Door, Seat with Door, Seat with Lamp. They
    // are told apart by position, each search starting one row behind the last hit.
    BodyNetwork net;
    const NetTree tree = NetTreeRows::Build(&net.config);
    // Dash receives no signal of its own: every signal of Door, in the message's order.
    const NetTreeRow* dashRx = RowOf(tree, "Rx signals");
    QCOMPARE(ChildTexts(tree, dashRx), (Lines{"Rx sig: Lock", "Rx sig: Open", "Rx sig: Light"}));
    // Seat receives Level only: Door's "Rx signals" stays empty.
    const NetTreeRow* seatDoor = RowOf(tree, "Rx signals", static_cast<size_t>(dashRx - tree.rows.data()) + 1);
    QCOMPARE(ChildTexts(tree, seatDoor), Lines{});
    const NetTreeRow* seatLamp = RowOf(tree, "Rx signals", static_cast<size_t>(seatDoor - tree.rows.data()) + 1);
    QCOMPARE(ChildTexts(tree, seatLamp), Lines{"Rx sig: Level"});
}

void NetRowsTest::masterOnly()
{
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("L", NetProtocol::Lin);
    // The two flags are master and slave. Just the master's name gets an addition in the tree.
    net->AddEcu("Master", true, false);
    net->AddEcu("Slave", false, true);
    net->AddEcu("Plain");
    const NetTree tree = NetTreeRows::Build(&config);
    QVERIFY(RowOf(tree, "Master (Master)") != nullptr);
    // RowOf compares the whole text, so finding the plain name shows that nothing was added to it.
    QVERIFY(RowOf(tree, "Slave") != nullptr);
    QVERIFY(RowOf(tree, "Plain") != nullptr);
}

void NetRowsTest::namesFoundInTheNetwork()
{
    // Two messages named "Twin", each with a signal "Crc"; E sends and
    // receives the first, F sends the second.
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("T", NetProtocol::Can);
    FakeNetMessage* first = net->AddMessage("Twin");
    FakeNetSignal* firstCrc = net->AddSignal(first, "Crc", 0);
    FakeNetMessage* second = net->AddMessage("Twin");
    // Same signal name and start bit as in the first message, so neither can tell the two apart;
    // the references have to.
    FakeNetSignal* secondCrc = net->AddSignal(second, "Crc", 0);
    FakeNetEcu* ecu = net->AddEcu("E");
    ecu->AddTx(first);
    ecu->AddRx(first);
    FakeNetEcu* other = net->AddEcu("F");
    other->AddTx(second);
    // A message that the network does not list is found by its name.
    FakeNetMessage stray("Twin");
    // Neither the stray message nor its signal is added to the network. Both are local objects and
    // have to live until the tree has been built.
    FakeNetSignal strayCrc("Crc", 0);
    stray.AddSignal(&strayCrc);
    other->AddRx(&stray);
    const NetTree tree = NetTreeRows::Build(&config);

    // Checks for a missing row and for an index out of range before it looks up the entry, so a
    // wrong tree fails the test instead of crashing it.
    const auto refersTo = [&](const NetTreeRow* row, const NetObjectRef& object) {
        return row != nullptr && row->index < tree.references.size() && tree.references[row->index] == object;
    };
    // Gives the index behind a found row as the start of the next search; the row must not be
    // null.
    const auto after = [&](const NetTreeRow* row) { return static_cast<size_t>(row - tree.rows.data()) + 1; };
    const NetTreeRow* firstPdu = RowOf(tree, "Pdu: Twin");
    const NetTreeRow* secondPdu = RowOf(tree, "Pdu: Twin", after(firstPdu));
    // The two "Pdu: Twin" rows stand in the order of the network's messages, and each must refer
    // to its own object.
    QVERIFY(refersTo(firstPdu, NetObjectRef(static_cast<INetMessage*>(first))));
    QVERIFY(refersTo(secondPdu, NetObjectRef(static_cast<INetMessage*>(second))));
    const NetTreeRow* firstSignal = RowOf(tree, "Signal: Crc");
    QVERIFY(refersTo(firstSignal, NetObjectRef(static_cast<INetSignal*>(firstCrc))));

    // Each item of an ECU refers to its own message and signal.
    const NetTreeRow* eTx = RowOf(tree, "Tx pdu: Twin");
    const NetTreeRow* fTx = RowOf(tree, "Tx pdu: Twin", after(eTx));
    QVERIFY(refersTo(eTx, NetObjectRef(static_cast<INetMessage*>(first))));
    QVERIFY(refersTo(fTx, NetObjectRef(static_cast<INetMessage*>(second))));
    QVERIFY(refersTo(RowOf(tree, "Tx signals"), NetObjectRef(static_cast<INetMessage*>(first))));
    const NetTreeRow* eTxCrc = RowOf(tree, "Tx sig: Crc");
    QVERIFY(refersTo(eTxCrc, NetObjectRef(static_cast<INetSignal*>(firstCrc))));
    // F's item comes after E's. A search by name alone would give both the same signal, so this
    // pair shows that a message listed in the network is matched by identity.
    QVERIFY(refersTo(RowOf(tree, "Tx sig: Crc", after(eTxCrc)), NetObjectRef(static_cast<INetSignal*>(secondCrc))));
    const NetTreeRow* eRx = RowOf(tree, "Rx pdu: Twin");
    QVERIFY(refersTo(eRx, NetObjectRef(static_cast<INetMessage*>(first))));
    const NetTreeRow* eRxCrc = RowOf(tree, "Rx sig: Crc");
    QVERIFY(refersTo(eRxCrc, NetObjectRef(static_cast<INetSignal*>(firstCrc))));
    // The index of "Rx signals" names the ECU, so the message has to be looked up through
    // secondIndex.
    QVERIFY(tree.references[RowOf(tree, "Rx signals")->secondIndex] ==
            NetObjectRef(static_cast<INetMessage*>(first)));
    // The stray message and its signal: the network's last of their names.
    QVERIFY(refersTo(RowOf(tree, "Rx pdu: Twin", after(eRx)), NetObjectRef(static_cast<INetMessage*>(second))));
    // Follows from the fallback by name: two signals called "Crc" exist in the network, and the
    // later one, from the second Twin, is taken.
    QVERIFY(refersTo(RowOf(tree, "Rx sig: Crc", after(eRxCrc)), NetObjectRef(static_cast<INetSignal*>(secondCrc))));
}

void NetRowsTest::sharedSignalNameShowsItsOwnSignal()
{
    // MsgA and MsgC both carry "SigFlag"; Node sends MsgA and receives MsgC.
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("Body", NetProtocol::Can);
    FakeNetMessage* msgA = net->AddMessage("MsgA");
    FakeNetSignal* flagA = net->AddSignal(msgA, "SigFlag", 40);
    // The two signals get different properties so that the detail table shows which one was used:
    // start bit 40 and two values for MsgA, start bit 0, a factor and no values for MsgC.
    flagA->AddProperty("Start bit", "40");
    flagA->AddProperty("Size", "1");
    flagA->AddValue(0, 0, "Off");
    flagA->AddValue(1, 1, "On");
    FakeNetMessage* msgC = net->AddMessage("MsgC");
    FakeNetSignal* flagC = net->AddSignal(msgC, "SigFlag", 0);
    flagC->AddProperty("Start bit", "0");
    flagC->AddProperty("Size", "8");
    flagC->AddProperty("Factor", "0.001000");
    FakeNetEcu* node = net->AddEcu("Node");
    node->AddTx(msgA);
    node->AddRx(msgC);
    const NetTree tree = NetTreeRows::Build(&config);

    struct Case {
        const char* item;
        std::vector<std::string> details;
        size_t values;
    };
    const Case cases[] = {
        {"Tx sig: SigFlag", {"Start bit | 40", "Size | 1(byte)"}, 2},
        {"Rx sig: SigFlag", {"Start bit | 0", "Size | 8(byte)", "Factor | 0.001"}, 0},
    };
    for (const Case& c : cases) {
        const NetTreeRow* row = RowOf(tree, c.item);
        QVERIFY2(row != nullptr && row->index < tree.references.size(), c.item);
        // Goes the way from a tree item to its table: the row's kind selects the table, and the
        // row's index supplies the object.
        const NetDetails details =
            NetTableRows::Details(static_cast<uint32_t>(row->kind), tree.references[row->index], NetObjectRef(), false);
        QVERIFY2(Cells(details.table) == c.details, c.item);
        // A signal without values has no value table at all, which counts as 0 here.
        QVERIFY2((details.valueTable ? details.valueTable->rows.size() : 0) == c.values, c.item);
    }
}

void NetRowsTest::noDiagnosticFramesWithoutLdfFile()
{
    // Without a current LDF file no network gets diagnostic frames (the
    // window test gives one).
    FakeNetConfig config;
    FakeNetDataBase* lin = config.AddDataBase("L", NetProtocol::Lin);
    // A LIN network with a node, so the absence of diagnostic frames comes from the missing LDF
    // file and not from the protocol.
    lin->AddEcu("Node");
    config.AddDataBase("C", NetProtocol::Can);
    NetTree tree = NetTreeRows::Build(&config);
    QCOMPARE(Outline(tree), (Lines{"Networks|1|networks", "  LIN: L|2|lin", "    PDUs (all)|4|uds", "    Node|3|ecu",
                                "      Tx Pdus|8|msg", "      Rx Pdus|12|msg", "  CAN: C|2|can",
                                "    PDUs (all)|4|uds"}));
    // Checked apart from the outline, because a collection could be held by the tree without a row
    // that shows it.
    QVERIFY(tree.frameCollections.empty());
}

void NetRowsTest::formatPropertyValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("factor") << "Factor" << "0.100000" << "0.1";
    QTest::newRow("offset") << "Offset" << "-40.000000" << "-40";
    QTest::newRow("half") << "Minimum" << "1.500000" << "1.5";
    // Zeros are dropped behind the decimal point, and then the point itself; those before it stay,
    // so 100.000000 becomes 100 and not 1.
    QTest::newRow("hundred") << "Maximum" << "100.000000" << "100";
    // The text is trimmed, not converted to a number and back, so the sign of a zero stays.
    QTest::newRow("minus zero") << "Offset" << "-0.000000" << "-0";
    // The last zero belongs to the exponent: dropping it would turn 1e+10 into 1e+1.
    QTest::newRow("exponent") << "Factor" << "1e+10" << "1e+10";
    QTest::newRow("integer") << "Factor" << "12" << "12";
    QTest::newRow("small exponent") << "Factor" << "0.5e-05" << "0.5e-05";
    // Trimming depends on the property name. Unit keeps its text although it looks like a number,
    // and "factor" in the next row shows that capitals matter.
    QTest::newRow("unit") << "Unit" << "1.500000" << "1.500000";
    QTest::newRow("other name") << "factor" << "0.100000" << "0.100000";
}

void NetRowsTest::formatPropertyValue()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(NetTableRows::FormatPropertyValue(name.toStdString(), value.toStdString())),
        shown);
}

void NetRowsTest::formatHexId_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal") << "291" << "0x123";
    // At least two digits are shown, so 5 becomes 0x05.
    QTest::newRow("small") << "5" << "0x05";
    QTest::newRow("hex") << "0x1AB" << "0x1AB";
    // The prefix decides the base: a leading 0 means octal, so 017 is 8 + 7 = 15, shown as 0x0F.
    QTest::newRow("octal") << "017" << "0x0F";
    QTest::newRow("zero") << "0" << "0x00";
    // 2147483905 = 2147483648 + 257. The value has bit 31 set and is beyond a signed 32-bit
    // number, so it must be handled as a larger or unsigned one.
    QTest::newRow("extended") << "2147483905" << "0x80000101";
    QTest::newRow("no number") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
    // A number followed by other characters is no number: the text stays as it is and is not cut
    // down to 12.
    QTest::newRow("bad digit") << "12z" << "12z";
}

void NetRowsTest::formatHexId()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(NetTableRows::FormatHexId(value.toStdString())), shown);
}

void NetRowsTest::rootAndUnknownKindsShowNothing()
{
    BodyNetwork net;
    const NetObjectRef body(static_cast<INetDataBase*>(net.body));
    // The object is valid, so it is the kind that leads to an empty result: 1 is the root, and 0,
    // 18 and 255 lie outside the kinds that have a table.
    for (uint32_t kind : {1u, 0u, 18u, 255u}) {
        const NetDetails details = NetTableRows::Details(kind, body, NetObjectRef(), false);
        QVERIFY(details.table.columns.empty());
        QVERIFY(details.table.rows.empty());
        QVERIFY(!details.valueTable);
    }
    // The opposite case: kind 2 is a network, but the reference is empty, so there is nothing to
    // show.
    QVERIFY(NetTableRows::Details(2, NetObjectRef(), NetObjectRef(), false).table.columns.empty());
}

void NetRowsTest::ecuTable()
{
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("L", NetProtocol::Lin);
    FakeNetEcu* slave = net->AddEcu("S", false, true);
    slave->AddProperty("Size", "8");
    slave->AddProperty("Name", "S");
    slave->AddAttribute("Size", "3");
    const NetDetails details = NetTableRows::Details(3, NetObjectRef(static_cast<INetEcu*>(slave)), NetObjectRef(), false);
    QCOMPARE(details.table.columns, (Lines{"Name", "Value"}));
    // Properties come first, then attributes, then the type taken from the flags. The unit is
    // added to the property Size, while the attribute of the same name keeps its bare 3.
    QCOMPARE(Cells(details.table), (Lines{"Size | 8(byte)", "Name | S", "Size | 3", "Type | Slave"}));
    QCOMPARE(details.table.rows[0][0]->sort, NetCellSort::ReadOnlyText);
    QCOMPARE(details.table.rows[0][1]->sort, NetCellSort::Text);
    QVERIFY(!details.table.sortColumn);

    // Neither master nor slave, and no properties: without a flag there is no Type row, so the
    // table stays empty.
    FakeNetEcu* plain = net->AddEcu("P");
    QCOMPARE(NetTableRows::Details(3, NetObjectRef(static_cast<INetEcu*>(plain)), NetObjectRef(), false).table.rows.size(),
        size_t(0));
}

void NetRowsTest::messageTable()
{
    struct Case {
        const char* id;
        bool hex;
        const char* shown;
        NetCellSort sort;
    };
    // The hexadecimal setting changes the ID's sort kind along with its text, from Text to
    // Numeric.
    const Case cases[] = {
        {"291", false, "291", NetCellSort::Text},
        {"291", true, "0x123", NetCellSort::Numeric},
        {"5", true, "0x05", NetCellSort::Numeric},
    };
    for (const Case& c : cases) {
        FakeNetConfig config;
        FakeNetMessage* message = config.AddDataBase("C", NetProtocol::Can)->AddMessage("M");
        message->AddProperty("ID", c.id);
        message->AddProperty("Size", "8");
        message->AddProperty("Factor", "1.000000");
        const NetDetails details =
            NetTableRows::Details(5, NetObjectRef(static_cast<INetMessage*>(message)), NetObjectRef(), c.hex);
        const std::string id = std::string("ID | ") + c.shown;
        // Factor keeps its zeros here, unlike in a signal's table: the trimming is not applied to
        // a message's properties.
        QCOMPARE(Cells(details.table), (Lines{id, "Size | 8(byte)", "Factor | 1.000000"}));
        QCOMPARE(details.table.rows[0][1]->sort, c.sort);
    }
}

void NetRowsTest::signalTableWithValues()
{
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("C", NetProtocol::Can);
    FakeNetSignal* signal = net->AddSignal(net->AddMessage("M"), "S", 0);
    signal->AddProperty("Factor", "0.100000");
    signal->AddProperty("Offset", "-40.000000");
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape. The single byte 0xB0 must reach the cell unchanged.
    signal->AddProperty("Unit", "\xB0" "C");
    signal->AddProperty("Size", "8");
    // An attribute with the name of a trimmed property: it keeps all its zeros, as attributes are
    // shown unformatted.
    signal->AddAttribute("Factor", "0.500000");
    NetDetails details = NetTableRows::Details(7, NetObjectRef(static_cast<INetSignal*>(signal)), NetObjectRef(), false);
    QCOMPARE(Cells(details.table),
        (Lines{"Factor | 0.1", "Offset | -40", "Unit | \xB0" "C", "Size | 8(byte)", "Factor | 0.500000"}));
    // No value table while the signal has no values. Details() is called again below, because its
    // result does not follow later changes of the signal.
    QVERIFY(!details.valueTable);

    signal->AddValue(0, 0, "Off");
    // 18446744073709551615 is 2^64 - 1, the largest 64-bit value; passing it through a signed type
    // would print -1.
    signal->AddValue(1, 18446744073709551615ull, "On");
    // Kind 15, a received signal, this time instead of 7: both kinds lead to the same signal
    // table.
    details = NetTableRows::Details(15, NetObjectRef(static_cast<INetSignal*>(signal)), NetObjectRef(), false);
    QVERIFY(details.valueTable);
    QCOMPARE(details.valueTable->columns, (Lines{"Min value", "Max value", "Description"}));
    QCOMPARE(Cells(*details.valueTable), (Lines{"0 | 0 | Off", "1 | 18446744073709551615 | On"}));
    // Even the description column, which holds text, has the numeric sort kind.
    QCOMPARE(details.valueTable->rows[1][2]->sort, NetCellSort::Numeric);
}

void NetRowsTest::groupColumnsFromTheFirstMessage()
{
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("C", NetProtocol::Can);
    FakeNetMessage* a = net->AddMessage("A");
    a->AddProperty("Name", "A");
    a->AddProperty("ID", "5");
    a->AddProperty("Size", "8");
    a->AddAttribute("Zeta", "z1");
    FakeNetMessage* b = net->AddMessage("B");
    b->AddProperty("Name", "B");
    b->AddProperty("ID", "291");
    b->AddProperty("Size", "4");
    // Property columns come from the first message alone, so Cycle gets no column and its value is
    // not shown.
    b->AddProperty("Cycle", "100"); // the first message has no such property
    b->AddAttribute("Zeta", "z2");
    // Attribute columns, on the other hand, are gathered from both messages and stand by name:
    // Alpha comes before Zeta although only B has it, and A's place there stays empty.
    b->AddAttribute("Alpha", "a2");
    FakeNetEcu* ecu = net->AddEcu("E");
    ecu->AddTx(a);
    ecu->AddTx(b);

    NetDetails all = NetTableRows::Details(4, NetObjectRef(static_cast<INetDataBase*>(net)), NetObjectRef(), true);
    // The unit moves into the heading "Size(byte)", so the cells below hold the bare number.
    QCOMPARE(all.table.columns, (Lines{"Name", "ID", "Size(byte)", "Alpha", "Zeta"}));
    QCOMPARE(Cells(all.table), (Lines{"A | 0x05 | 8 | - | z1", "B | 0x123 | 4 | a2 | z2"}));
    QCOMPARE(all.table.rows[0][0]->sort, NetCellSort::ReadOnlyText);
    QCOMPARE(all.table.rows[0][2]->sort, NetCellSort::Numeric);
    QCOMPARE(all.table.rows[0][4]->sort, NetCellSort::ReadOnlyText);
    QVERIFY(!all.table.sortColumn);

    const NetDetails tx = NetTableRows::Details(8, NetObjectRef(static_cast<INetEcu*>(ecu)), NetObjectRef(), false);
    // E sends both messages in the network's order, so the rows match those above except for the
    // IDs, which are decimal because the last argument is false.
    QCOMPARE(Cells(tx.table), (Lines{"A | 5 | 8 | - | z1", "B | 291 | 4 | a2 | z2"}));
    // The attribute cells are Numeric in the ECU's table but ReadOnlyText in the network's, while
    // the name cell is ReadOnlyText in both.
    QCOMPARE(tx.table.rows[1][4]->sort, NetCellSort::Numeric);
    QCOMPARE(tx.table.rows[1][0]->sort, NetCellSort::ReadOnlyText);
}

void NetRowsTest::txMessagesOfAnEcuThatSendsNothing()
{
    BodyNetwork net;
    // The columns come from the first message, so an ECU that sends none gets no headings either.
    const NetDetails details = NetTableRows::Details(8, NetObjectRef(static_cast<INetEcu*>(net.dash)), NetObjectRef(), false);
    QVERIFY(details.table.columns.empty());
    QVERIFY(details.table.rows.empty());
}

void NetRowsTest::messageSignalsSortedByColumnOne()
{
    BodyNetwork net;
    // Light gets no properties on purpose: it still has a row, with both places empty.
    net.lock->AddProperty("Name", "Lock");
    net.lock->AddProperty("Factor", "2.000000");
    net.open->AddProperty("Name", "Open");
    net.open->AddProperty("Factor", "0.250000");
    const NetDetails details =
        NetTableRows::Details(6, NetObjectRef(static_cast<INetMessage*>(net.door)), NetObjectRef(), false);
    QCOMPARE(details.table.columns, (Lines{"Name", "Factor"}));
    QCOMPARE(Cells(details.table), (Lines{"Lock | 2", "Open | 0.25", "- | -"}));
    // The rows themselves are still in the message's order, as 2 stands before 0.25. The table
    // just names the column to sort by, counted from 0, so 1 is Factor.
    QCOMPARE(details.table.sortColumn, std::optional<int>(1));
}

void NetRowsTest::rxSignalsTables()
{
    BodyNetwork net;
    // All four signals get the same properties, so the tables differ only through the ECU and
    // message asked for.
    for (FakeNetSignal* signal : {net.lock, net.open, net.light, net.level}) {
        signal->AddProperty("Name", signal->GetName());
        signal->AddProperty("Size", "8");
    }
    // Seat receives Level: only Lamp's signals of its own, retitled and sorted.
    NetDetails seat = NetTableRows::Details(14, NetObjectRef(static_cast<INetEcu*>(net.seat)),
        NetObjectRef(static_cast<INetMessage*>(net.lamp)), false);
    QCOMPARE(seat.table.columns, (Lines{"Name", "Size(byte)"}));
    QCOMPARE(Cells(seat.table), Lines{"Level | 8"});
    QCOMPARE(seat.table.sortColumn, std::optional<int>(1));
    seat = NetTableRows::Details(14, NetObjectRef(static_cast<INetEcu*>(net.seat)),
        NetObjectRef(static_cast<INetMessage*>(net.door)), false);
    // Seat has a signal of its own, Level, but it is not in Door. The result is an empty table and
    // not the fallback to all of Door's signals.
    QCOMPARE(seat.table.rows.size(), size_t(0));
    // Dash receives no signal of its own: every signal of Door in its order, unsorted.
    const NetDetails dash = NetTableRows::Details(14, NetObjectRef(static_cast<INetEcu*>(net.dash)),
        NetObjectRef(static_cast<INetMessage*>(net.door)), false);
    // The fallback list differs in form too: the heading stays "Size" without the unit, the cells
    // are read-only text, and no sort column is named.
    QCOMPARE(dash.table.columns, (Lines{"Name", "Size"}));
    QCOMPARE(Cells(dash.table), (Lines{"Lock | 8", "Open | 8", "Light | 8"}));
    QCOMPARE(dash.table.rows[0][1]->sort, NetCellSort::ReadOnlyText);
    QVERIFY(!dash.table.sortColumn);
}

void NetRowsTest::diagnosticFramesTable()
{
    FakeLdfNode master("Gateway", true);
    FakeLdfNode door("Door", false);
    FakeLdfNode seat("Seat", false);
    FakeLdfDiagnosticFrame request("MasterReq", 0x3C);
    FakeLdfDiagnosticFrame response("SlaveResp", 0x3D);
    // A name that contains neither Master nor Slave, to reach the case without a type.
    FakeLdfDiagnosticFrame other("Other", 0x10);
    // Contains both words. The expected row says Master, so that word is decisive when both are
    // present.
    FakeLdfDiagnosticFrame both("SlaveMaster", 0x11);
    FakeFrameDiagnostic frames;
    frames.AddNode(&door);
    // The master is added between the two slaves, so the publishing nodes must be chosen by the
    // flag and not by their position.
    frames.AddNode(&master);
    frames.AddNode(&seat);
    for (FakeLdfDiagnosticFrame* frame : {&response, &request, &other, &both}) {
        frames.AddFrame(frame);
    }
    const NetDetails details = NetTableRows::Details(17, NetObjectRef(&frames), NetObjectRef(), false);
    QCOMPARE(details.table.columns, (Lines{"Type", "Publishing Node", "Frame ID"}));
    // A master frame lists the master node, a slave frame the others in their order, each name
    // followed by a comma and a blank, also the last. IDs are decimal: 0x3D is 61, 0x3C is 60,
    // 0x11 is 17. The frame without a type keeps its row, but its ID is not shown either.
    QCOMPARE(Cells(details.table), (Lines{"Slave | Door, Seat,  | 61", "Master | Gateway,  | 60", "- | - | -",
                                        "Master | Gateway,  | 17"}));
    // Column 2 is the frame ID. The rows still stand in the order in which the frames were added,
    // 61 before 60.
    QCOMPARE(details.table.sortColumn, std::optional<int>(2));

    // A frame item shows its signals only for a diagnostic frame: none here.
    const NetDetails frame = NetTableRows::Details(16, NetObjectRef(static_cast<ILdfFrame*>(&request)), NetObjectRef(), false);
    // The headings are fixed and appear even without a row, unlike the tables that take their
    // columns from a first message.
    QCOMPARE(frame.table.columns, (Lines{"name", "size(byte)", "startBit"}));
    QCOMPARE(frame.table.rows.size(), size_t(0));
}

// Starts the tests with a core application, which needs no display; the rows are plain data and no
// widget is created.
QTEST_GUILESS_MAIN(NetRowsTest)
#include "NetRowsTest.moc"
