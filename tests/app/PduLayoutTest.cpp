// The payload layout dialog: its contents made without widgets (entries,
// bit numbers, colours and tool tips) as a table of cases, the form, the
// placing of the contents, and its entry in the network tree's menu.
#include "FakeNetModel.h"
#include "TestWindow.h"
#include "views/PduLayout.h"
#include "views/PduLayoutRows.h"

#include "ui_PduLayout.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Checks how a message's signals become a bit grid with a list of entries, first as plain data and
// then in the dialog's widgets. A row of the case table is turned by FakeMessage into a fake
// message, which PduLayoutRows::Build lays out; Looks then flattens a range of the resulting cells
// into one string for comparison. The widget tests hand such messages to PduLayout::ShowPdu and
// read the list and table back. The last test reaches the dialog through the main window, where
// the network tree must be built before its menu can be asked for.
struct SignalSpec {
    const char* name;
    uint16_t startBit;
    uint16_t bitSize;
    NetByteOrder order;
};

// One message of a fake network with the signals given.
struct FakeMessage {
    FakeNetDataBase dataBase{"Net", NetProtocol::Can};
    // Set from what AddMessage returns and used unchecked by the tests, so keep the FakeMessage
    // alive while a dialog or rows object may still look at the message.
    FakeNetMessage* message = nullptr;

    // Signals are added in the order of specs, which need not be the order of their bits. The
    // "gap" case passes B before A on purpose to see them sorted.
    FakeMessage(uint64_t size, const std::vector<SignalSpec>& specs)
    {
        message = dataBase.AddMessage("Engine");
        message->size = size;
        for (const SignalSpec& spec : specs) {
            FakeNetSignal* signal = dataBase.AddSignal(message, spec.name, spec.startBit);
            // AddSignal takes the name and start bit alone, so size and byte order are filled in
            // afterwards, before the message is handed to any layout code.
            signal->bitSize = spec.bitSize;
            signal->byteOrder = spec.order;
        }
    }
};

const NetByteOrder Intel = NetByteOrder::LittleEndian;
const NetByteOrder Motorola = NetByteOrder::BigEndian;

// The cell of a bit (row bit / 8, column 7 - bit % 8).
const PduLayoutCell& CellOfBit(const PduLayoutRows& rows, size_t bit)
{
    // Columns run from the highest bit of a byte down to the lowest. Bit 12 gives row 12 / 8 = 1
    // and column 7 - 4 = 3; bit 8 gives row 1, column 7.
    return rows.Cell(bit / 8, int(7 - bit % 8));
}

// "look:colour:tip" of the bits from..to, comma separated, for exact comparisons.
QString Looks(const PduLayoutRows& rows, size_t from, size_t to)
{
    QStringList parts;
    // Both ends are included, so 0 to 15 covers two bytes. The bounds are unsigned: an empty range
    // written as 0 to -1 must be held back by the caller, or the -1 would wrap to a huge bit
    // number.
    for (size_t bit = from; bit <= to; ++bit) {
        const PduLayoutCell& cell = CellOfBit(rows, bit);
        // As the cases use it, look 2 is a bit held by a signal, 1 a reserved bit in front of or
        // between signals, and 0 a bit after the last one shown. Colour -1 stands with looks 0 and
        // 1, which belong to no entry.
        parts << QString::number(int(cell.look)) + ":" + QString::number(cell.colour) + ":" + cell.toolTip;
    }
    return parts.join(',');
}

// Joins with the same comma as Looks and leaves none at the end, so callers put "," between two
// runs themselves. Repeat("2:0:A", 2) gives "2:0:A,2:0:A".
QString Repeat(const QString& part, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        parts << part;
    }
    return parts.join(',');
}

// One signal more than there are colours, to make the colour number wrap. Signal i starts at bit 4
// * i, so S16 takes bits 64 to 67 and the message needs a ninth byte.
std::vector<SignalSpec> SeventeenSignals()
{
    static const char* names[17] = {"S00", "S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08",
                                    "S09", "S10", "S11", "S12", "S13", "S14", "S15", "S16"};
    std::vector<SignalSpec> specs;
    for (uint16_t i = 0; i < 17; ++i) {
        specs.push_back({names[i], uint16_t(4 * i), 4, Intel});
    }
    return specs;
}

} // namespace

// Lets the vector travel through QVariant, which addColumn and QFETCH rely on. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace,
// and ahead of the first use of the type.
Q_DECLARE_METATYPE(std::vector<SignalSpec>)

class PduLayoutTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not once per test function, so each
    // case of rows() gets its own folder.
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void rows_data();
    void rows();
    void colourTable();
    void form();
    void placesTheRows();
    void nullMessageEmptiesTheDialog();
    void menuEntryShowsTheMessage();
};

// The columns fetched in rows() are matched by name and type, so a change to one here has to be
// made there too. An empty entries list switches the text comparison off, and toBit below fromBit
// switches the cell comparison off.
void PduLayoutTest::rows_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<std::vector<SignalSpec>>("specs");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("fromBit");
    QTest::addColumn<int>("toBit");
    QTest::addColumn<QString>("looks");

    // Both strings follow the look:colour:tip form of Looks. The trailing colon in plain is the
    // empty tool tip, not a leftover.
    const QString free = QStringLiteral("1:-1:reserved bit");
    const QString plain = QStringLiteral("0:-1:");
    // The range ends one bit after the signal, at 16, to show that the cells behind the last
    // signal are plain and not reserved.
    QTest::newRow("one Intel signal") << quint64(8) << std::vector<SignalSpec>{{"EngineSpeed", 0, 16, Intel}}
                                      << QStringList{"EngineSpeed [0 : 15] length: 16", "Reserved"} << 8 << 0 << 16
                                      << Repeat("2:0:EngineSpeed", 16) + "," + plain;
    // With no bytes there are no rows and no cells, yet the signal keeps its entry along with the
    // reason it is not drawn. The range 0 to -1 means that there are no cells to compare.
    QTest::newRow("size 0") << quint64(0) << std::vector<SignalSpec>{{"EngineSpeed", 0, 16, Intel}}
                            << QStringList{"EngineSpeed [0 : 15] length: 16 (not in the grid: past the message's "
                                           "0 bytes)",
                                   "Reserved"}
                            << 0 << 0 << -1 << QString();
    // A signal that reaches past its message's length says so, as a refused one does.
    QTest::newRow("past the payload")
        << quint64(2)
        << std::vector<SignalSpec>{{"A", 0, 8, Intel}, {"Long", 8, 16, Intel}, {"Far", 24, 4, Intel},
                                   {"Late", 8, 8, Intel}}
        << QStringList{"A [0 : 7] length: 8", "Long [8 : 23] length: 16 (reaches past the message's 2 bytes)",
                       "Late [8 : 15] length: 8 (not in the grid: shares bits with Long)",
                       "Far [24 : 27] length: 4 (not in the grid: past the message's 2 bytes)", "Reserved"}
        << 2 << 0 << 15 << Repeat("2:0:A", 8) + "," + Repeat("2:1:Long", 8);
    // The signal needs bits 0 to 15 but one byte has just 0 to 7. Those eight are drawn, while the
    // entry still lists the full range.
    QTest::newRow("big endian past one byte")
        << quint64(1) << std::vector<SignalSpec>{{"Speed", 7, 16, Motorola}}
        << QStringList{"Speed [0 : 15] length: 16 (reaches past the message's 1 byte)", "Reserved"} << 1 << 0 << 7
        << Repeat("2:0:Speed", 8);
    QTest::newRow("no signals") << quint64(2) << std::vector<SignalSpec>{} << QStringList{"Reserved"} << 2 << 0 << 15
                                << Repeat(plain, 16);
    // B wants bits 4 to 11 and loses all of them, even 8 to 11, which nobody else holds; these
    // come out as reserved. Its entry still uses up colour 1, so C is drawn with colour 2.
    QTest::newRow("overlap refused") << quint64(3)
                                     << std::vector<SignalSpec>{{"A", 0, 8, Intel}, {"B", 4, 8, Intel}, {"C", 16, 4, Intel}}
                                     << QStringList{"A [0 : 7] length: 8",
                                                    "B [4 : 11] length: 8 (not in the grid: shares bits with A)",
                                                    "C [16 : 19] length: 4", "Reserved"}
                                     << 3 << 0 << 20
                                     << Repeat("2:0:A", 8) + "," + Repeat(free, 8) + "," + Repeat("2:2:C", 4) + "," + plain;
    // Entries are ordered by their bits and coloured in that order: A gets colour 0 although B was
    // added first. Bits 4 to 7 lie between two signals and are reserved; bit 12 lies behind both
    // and is plain.
    QTest::newRow("gap") << quint64(2) << std::vector<SignalSpec>{{"B", 8, 4, Intel}, {"A", 0, 4, Intel}}
                         << QStringList{"A [0 : 3] length: 4", "B [8 : 11] length: 4", "Reserved"} << 2 << 0 << 12
                         << Repeat("2:0:A", 4) + "," + Repeat(free, 4) + "," + Repeat("2:1:B", 4) + "," + plain;
    // A big-endian signal lists the bits its cells show.
    QTest::newRow("big endian from bit 7") << quint64(3) << std::vector<SignalSpec>{{"Speed", 7, 16, Motorola}}
                                           << QStringList{"Speed [0 : 15] length: 16", "Reserved"} << 3 << 0 << 23
                                           << Repeat("2:0:Speed", 16) + "," + Repeat(plain, 8);
    // The start bit is the highest one here: from 5 the signal runs down over 4 and 3. Bits 0 to 2
    // are in front of it and reserved, 6 and 7 are behind it and plain.
    QTest::newRow("big endian inside a byte") << quint64(1) << std::vector<SignalSpec>{{"Gear", 5, 3, Motorola}}
                                              << QStringList{"Gear [3 : 5] length: 3", "Reserved"} << 1 << 0 << 7
                                              << Repeat(free, 3) + "," + Repeat("2:0:Gear", 3) + "," + Repeat(plain, 2);
    // Starting at bit 23, the signal fills 23 down to 16 and goes on with 31 down to 24, which
    // makes 16 to 31 without a gap. Bit 15 is compared as well, to catch a block that is shifted
    // by one.
    QTest::newRow("big endian from bit 23") << quint64(4) << std::vector<SignalSpec>{{"SigMoto", 23, 16, Motorola}}
                                            << QStringList{"SigMoto [16 : 31] length: 16", "Reserved"} << 4 << 15
                                            << 31 << free + "," + Repeat("2:0:SigMoto", 16);
    // Four bits run from 3 down to 0, the other eight from 15 down to 8. Bits 4 to 7 are left out,
    // so the entry needs two ranges and the cells between them are reserved.
    QTest::newRow("big endian over a byte boundary")
        << quint64(2) << std::vector<SignalSpec>{{"Level", 3, 12, Motorola}}
        << QStringList{"Level [0 : 3, 8 : 15] length: 12", "Reserved"} << 2 << 0 << 15
        << Repeat("2:0:Level", 4) + "," + Repeat(free, 4) + "," + Repeat("2:0:Level", 8);
    // Multiplexed signals share their bits: the later one has no cells and says why.
    QTest::newRow("multiplexed") << quint64(2)
                                 << std::vector<SignalSpec>{{"Mux", 0, 8, Intel}, {"ModeA", 8, 8, Intel},
                                                            {"ModeB", 8, 8, Intel}}
                                 << QStringList{"Mux [0 : 7] length: 8", "ModeA [8 : 15] length: 8",
                                                "ModeB [8 : 15] length: 8 (not in the grid: shares bits with ModeA)",
                                                "Reserved"}
                                 << 2 << 8 << 15 << Repeat("2:1:ModeA", 8);
    // A signal without bits has an empty range and no cells. As nothing else is drawn, the whole
    // byte is plain, not reserved.
    QTest::newRow("no bits") << quint64(1) << std::vector<SignalSpec>{{"Empty", 4, 0, Intel}}
                             << QStringList{"Empty [] length: 0 (not in the grid: no bits)", "Reserved"} << 1 << 0 << 7
                             << Repeat(plain, 8);
    // S15 holds bits 60 to 63 with colour 15, and S16 holds 64 to 67 with colour 16 % 16 = 0. The
    // entry texts are not compared in this case.
    QTest::newRow("seventeen signals") << quint64(9) << SeventeenSignals()
                                       << QStringList{} << 9 << 60 << 68
                                       << Repeat("2:15:S15", 4) + "," + Repeat("2:0:S16", 4) + "," + plain;
}

void PduLayoutTest::rows()
{
    QFETCH(quint64, size);
    QFETCH(std::vector<SignalSpec>, specs);
    QFETCH(QStringList, entries);
    QFETCH(int, rowCount);
    QFETCH(int, fromBit);
    QFETCH(int, toBit);
    QFETCH(QString, looks);

    FakeMessage fake(size, specs);
    const PduLayoutRows rows = PduLayoutRows::Build(fake.message);
    QCOMPARE(rows.title, QStringLiteral("Pdu Layout: Engine"));
    QStringList texts;
    for (const PduLayoutEntry& entry : rows.entries) {
        texts << entry.text;
    }
    // An empty list stands for "not compared", not for "no entries": even a message without
    // signals has the "Reserved" entry.
    if (!entries.isEmpty()) {
        QCOMPARE(texts, entries);
    }
    QCOMPARE(rows.entries.back().colour, -1);
    // The last entry is "Reserved", checked above with colour -1, so the loop stops before it.
    // Writing i + 1 < size also avoids the unsigned wrap that size - 1 would have on an empty
    // list.
    for (size_t i = 0; i + 1 < rows.entries.size(); ++i) {
        QCOMPARE(rows.entries[i].colour, int(i % 16));
    }
    QCOMPARE(int(rows.rowCount), rowCount);
    QCOMPARE(rows.cells.size(), size_t(rowCount) * 8);
    // Guards the casts to size_t below, as -1 would become the largest value and the loop in Looks
    // would run far beyond the cells.
    if (toBit >= fromBit) {
        QCOMPARE(Looks(rows, size_t(fromBit), size_t(toBit)), looks);
    }
    for (size_t r = 0; r < rows.rowCount; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Cell texts are bit numbers counted through the whole message: row 1 runs from 8 + 7
            // - 0 = 15 on the left to 8 + 7 - 7 = 8 on the right.
            QCOMPARE(rows.Cell(r, c).text, QString::number(8 * r + 7 - size_t(c)));
        }
    }
}

void PduLayoutTest::colourTable()
{
    QCOMPARE(PduLayoutRows::Colour(0), QColor(230, 30, 30, 200));
    QCOMPARE(PduLayoutRows::Colour(11), QColor(150, 58, 200, 200));
    QCOMPARE(PduLayoutRows::Colour(15), QColor(111, 222, 145, 200));
    // Numbers from 16 on start over with the first colour, which is what S16 relies on in the case
    // table.
    QCOMPARE(PduLayoutRows::Colour(16), PduLayoutRows::Colour(0));
    // The lowest-valued bit is the last one reached from the start bit. From 7, sixteen bits go 7
    // to 0 and then 15 to 8, ending at 8; eight bits end at 0, and a single bit ends where it
    // starts.
    QCOMPARE(PduLayoutRows::BigEndianLowBit(7, 16), 8u);
    QCOMPARE(PduLayoutRows::BigEndianLowBit(7, 8), 0u);
    QCOMPARE(PduLayoutRows::BigEndianLowBit(3, 1), 3u);

    using Spans = std::vector<PduLayoutRows::BitSpan>;
    QVERIFY(PduLayoutRows::SignalBits(23, 16, true) == (Spans{{16, 31}}));
    QVERIFY(PduLayoutRows::SignalBits(3, 12, true) == (Spans{{0, 3}, {8, 15}}));
    QVERIFY(PduLayoutRows::SignalBits(40, 1, true) == (Spans{{40, 40}}));
    // Little-endian bits simply count upwards, so 20 bits from 12 end at 12 + 20 - 1 = 31 and byte
    // borders do not split them.
    QVERIFY(PduLayoutRows::SignalBits(12, 20, false) == (Spans{{12, 31}}));
    QVERIFY(PduLayoutRows::SignalBits(7, 0, true).empty());
    QCOMPARE(PduLayoutRows::BitsText(Spans{{0, 3}, {8, 15}}), QStringLiteral("0 : 3, 8 : 15"));
}

// Looks at the dialog before any ShowPdu, so these are the values of the form itself, including
// its eight placeholder rows.
void PduLayoutTest::form()
{
    PduLayout dialog;
    Ui::PduLayout& form = dialog.Form();
    QCOMPARE(dialog.objectName(), QStringLiteral("PduLayout"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pdu Layout"));
    QCOMPARE(dialog.size(), QSize(938, 469));
    QTableWidget* table = form.tableWidget_layout;
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->rowCount(), 8);
    for (int i = 0; i < 8; ++i) {
        // Columns are headed 7 down to 0, in line with the column formula in CellOfBit; rows are
        // headed with the byte number.
        QCOMPARE(table->horizontalHeaderItem(i)->text(), QString::number(7 - i));
        QCOMPARE(table->verticalHeaderItem(i)->text(), QString::number(i));
    }
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->minimumWidth(), 290);
    QCOMPARE(table->maximumWidth(), 350);
    QCOMPARE(table->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(table->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 30);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 34);
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 25);
    QCOMPARE(form.listWidget_signals->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(form.listWidget_signals->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(form.gridLayout->itemAtPosition(0, 1)->layout(), form.horizontalLayout);
    QCOMPARE(form.horizontalLayout->itemAt(0)->widget(), form.listWidget_signals);
    QCOMPARE(form.horizontalLayout->itemAt(1)->widget(), form.tableWidget_layout);
}

void PduLayoutTest::placesTheRows()
{
    FakeMessage fake(2, {{"EngineSpeed", 0, 4, Intel}, {"Gear", 8, 4, Intel}});
    PduLayout dialog;
    dialog.ShowPdu(fake.message);
    Ui::PduLayout& form = dialog.Form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pdu Layout: Engine"));
    // Two signals and the closing "Reserved" entry make three.
    QCOMPARE(form.listWidget_signals->count(), 3);
    QCOMPARE(form.listWidget_signals->item(0)->text(), QStringLiteral("EngineSpeed [0 : 3] length: 4"));
    QCOMPARE(form.listWidget_signals->item(2)->text(), QStringLiteral("Reserved"));
    const QImage icon = form.listWidget_signals->item(0)->icon().pixmap(25, 25).toImage();
    QCOMPARE(icon.size(), QSize(25, 25));
    // The pixmap keeps premultiplied colours: allow a step of rounding.
    const QColor shown = icon.pixelColor(12, 12);
    QCOMPARE(shown.alpha(), 200);
    QVERIFY(std::abs(shown.red() - 230) <= 2 && std::abs(shown.green() - 30) <= 2 && std::abs(shown.blue() - 30) <= 2);
    const QImage reserved = form.listWidget_signals->item(2)->icon().pixmap(25, 25).toImage();
    // The icon of "Reserved" is clear in the middle but painted near the left edge, so it shows as
    // a frame, unlike the filled square of a signal.
    QCOMPARE(reserved.pixelColor(12, 12).alpha(), 0);
    QVERIFY(reserved.pixelColor(1, 12).alpha() > 0);

    QTableWidget* table = form.tableWidget_layout;
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("7"));
    QCOMPARE(table->item(1, 7)->text(), QStringLiteral("8"));
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    // Bit 0 belongs to EngineSpeed, bit 4 is free, bit 8 belongs to Gear, bit 12 lies beyond.
    QCOMPARE(table->item(0, 7)->toolTip(), QStringLiteral("EngineSpeed"));
    QCOMPARE(table->item(0, 7)->background().color(), QColor(230, 30, 30, 200));
    QCOMPARE(table->item(0, 7)->foreground().color(), QColor(Qt::black));
    QCOMPARE(table->item(0, 3)->toolTip(), QStringLiteral("reserved bit"));
    QCOMPARE(table->item(0, 3)->background().color(), QColor(Qt::white));
    // Gear is the second entry and so has colour number 1, though it is the first signal in its
    // byte.
    QCOMPARE(table->item(1, 7)->background().color(), QColor(0, 200, 0, 200));
    QCOMPARE(table->item(1, 3)->toolTip(), QString());
    QCOMPARE(table->item(1, 3)->foreground().color(), QColor(Qt::gray));
    // A bit behind the last signal gets no background at all, whereas the reserved bit 4 above is
    // painted white.
    QCOMPARE(table->item(1, 3)->background().style(), Qt::NoBrush);
}

void PduLayoutTest::nullMessageEmptiesTheDialog()
{
    FakeMessage fake(8, {{"EngineSpeed", 0, 16, Intel}});
    PduLayout dialog;
    dialog.ShowPdu(fake.message);
    // The dialog is filled first so that the null message has something to remove; on a new dialog
    // the counts below would prove less.
    dialog.ShowPdu(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pdu Layout"));
    QCOMPARE(dialog.Form().listWidget_signals->count(), 0);
    QCOMPARE(dialog.Form().tableWidget_layout->rowCount(), 0);

    // The next message's rows are labelled with their byte numbers again, past the eighth too.
    fake.message->size = 10;
    dialog.ShowPdu(fake.message);
    // Dropping to zero rows makes QTableWidget delete its row header items, and verticalHeaderItem
    // returns null where none is set. These lines hold only if ShowPdu creates the items again,
    // for row 9 too, which the form never had.
    QCOMPARE(dialog.Form().tableWidget_layout->verticalHeaderItem(0)->text(), QStringLiteral("0"));
    QCOMPARE(dialog.Form().tableWidget_layout->verticalHeaderItem(9)->text(), QStringLiteral("9"));
}

void PduLayoutTest::menuEntryShowsTheMessage()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The tree's page has to be in front before positions are taken from the tree.
    KvoTestAccess::Form(*window).tabWidget->setCurrentIndex(KVO::TabNetConfig);
    FakeNetConfig config;
    FakeNetDataBase* dataBase = config.AddDataBase("Body", NetProtocol::Can);
    FakeNetMessage* message = dataBase->AddMessage("Doors");
    dataBase->AddSignal(message, "Left", 0);
    // The model must be in place before BuildNetworkTree, which makes the "Pdu: Doors" item
    // searched for below.
    KvoTestAccess::SetNetConfig(*window, &config);
    window->BuildNetworkTree();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_NetCfg;
    const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("Pdu: Doors"), Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    // visualItemRect gives an empty rectangle for an item inside a collapsed parent. Expanding and
    // scrolling come first so that the centre passed to the menu really hits the item.
    tree->expandAll();
    tree->scrollToItem(found.front());
    // The choice is stored before the menu is requested, because the dialog is checked directly
    // after that call.
    window->menuChoice = QStringLiteral("Pdu Layout");
    KvoTestAccess::ShowBusCfgTreeMenu(*window, tree->visualItemRect(found.front()).center());
    PduLayout& dialog = KvoTestAccess::PduLayoutDialog(*window);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pdu Layout: Doors"));
    QVERIFY(dialog.isVisible());
    // No size is set on this signal, so the expected 0 to 7 rests on the fake signal's default of
    // 8 bits.
    QCOMPARE(dialog.Form().listWidget_signals->item(0)->text(), QStringLiteral("Left [0 : 7] length: 8"));

    // Clearing the window's contents empties and hides the dialog (and puts
    // the library's own container back in place).
    window->ClearDatabase();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.Form().listWidget_signals->count(), 0);
}

QTEST_MAIN(PduLayoutTest)
#include "PduLayoutTest.moc"
