// The table of negative response codes with its runs, and the texts of the
// session boxes; no widget involved.
#include "views/DiagnosticSessions.h"
#include "views/NrcTable.h"

#include <QtTest>

#include <set>
#include <string>
#include <vector>

// Checks the table of negative response codes, the runs that group neighbouring codes, and the
// texts of the session boxes. QTest calls the private slots in the order they are declared and
// feeds each slot from the one of the same name ending in _data. Row i is first shown to hold code
// i, and the later lookups by index rest on that. The runs are then checked twice: as a complete,
// gapless sequence and through single codes looked up in them. The description and session texts
// are read straight from their classes and compared with fixed rules or lists.
class NrcTableTest : public QObject {
    Q_OBJECT

private slots:
    void everyCodeHasItsRow();
    void names_data();
    void names();
    void runs();
    void runOf_data();
    void runOf();
    void descriptions();
    void sessionBoxTexts();
};

void NrcTableTest::everyCodeHasItsRow()
{
    const std::vector<NrcRow>& rows = NrcTable::Rows();
    QCOMPARE(rows.size(), NrcTable::RowCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row position and code must agree, because names() uses a code directly as an index into
        // Rows().
        QCOMPARE(rows[i].code, static_cast<uint32_t>(i));
    }
}

void NrcTableTest::names_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0x00") << 0x00u << "positiveResponse";
    QTest::newRow("0x05") << 0x05u << "ISOSAEReserved";
    QTest::newRow("0x13") << 0x13u << "incorrectMessageLengthOrInvalidFormat";
    QTest::newRow("0x21 as spelled") << 0x21u << "busyRepeatReques";
    QTest::newRow("0x23") << 0x23u << "ISOSAEReserved";
    QTest::newRow("0x4F") << 0x4Fu << "reservedByExtendedDataLinkSecurityDocument";
    // 0x4F and 0x50 are both reserved but carry different names, so they belong to two runs, 0x38
    // - 0x4F and 0x50 - 0x6F.
    QTest::newRow("0x50") << 0x50u << "ISOSAEReserved";
    QTest::newRow("0x78") << 0x78u << "requestCorrectlyReceived - ResponsePending";
    QTest::newRow("0x7F") << 0x7Fu << "serviceNotSupportedInActiveSession";
    QTest::newRow("0x8A") << 0x8Au << "throttle / PedalTooHigh";
    QTest::newRow("0x8B") << 0x8Bu << "throttle / PedalTooLow";
    QTest::newRow("0x8F") << 0x8Fu << "brakeSwitch(es)NotClosed(Brake Pedal not pressed or not applied)";
    QTest::newRow("0x93") << 0x93u << "voltageTooLow";
    QTest::newRow("0x94") << 0x94u << "reservedForSpecificConditionsNotCorrect";
    QTest::newRow("0xFE") << 0xFEu << "reservedForSpecificConditionsNotCorrect";
    QTest::newRow("0xFF") << 0xFFu << "ISOSAEReserved";
}

void NrcTableTest::names()
{
    QFETCH(uint32_t, code);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(NrcTable::Rows()[code].name), name);
}

void NrcTableTest::runs()
{
    const std::vector<NrcRun> runs = NrcTable::Runs();
    // The eight runs listed below hold 211 codes and the other 45 codes stand alone: 8 + 45 = 53
    // runs for 256 codes.
    QCOMPARE(runs.size(), static_cast<size_t>(53));
    QStringList multi;
    for (const NrcRun& run : runs) {
        if (run.last != run.first) {
            multi << QString::fromStdString(NrcTable::RunText(run));
        }
    }
    QCOMPARE(multi, (QStringList{"0x01 - 0x0F", "0x15 - 0x20", "0x25 - 0x30", "0x38 - 0x4F", "0x50 - 0x6F",
                        "0x74 - 0x77", "0x79 - 0x7D", "0x94 - 0xFE"}));
    // The runs cover every code once, in order.
    size_t next = 0;
    for (const NrcRun& run : runs) {
        // Each run must start right after the last code of the one before; a gap or an overlap
        // fails here.
        QCOMPARE(run.first, next);
        next = run.last + 1;
    }
    QCOMPARE(next, NrcTable::RowCount);
}

void NrcTableTest::runOf_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x05 in a run") << 0x05u << "0x01 - 0x0F";
    QTest::newRow("0x7F alone") << 0x7Fu << "0x7F";
    QTest::newRow("0xFF alone after a run of another name") << 0xFFu << "0xFF";
    QTest::newRow("0x00 alone") << 0x00u << "0x00";
}

void NrcTableTest::runOf()
{
    QFETCH(uint32_t, code);
    QFETCH(QString, text);
    for (const NrcRun& run : NrcTable::Runs()) {
        if (run.first <= code && code <= run.last) {
            QCOMPARE(QString::fromStdString(NrcTable::RunText(run)), text);
            return;
        }
    }
    // Reached only when the loop finds no run around the code; without it such a row would pass
    // with nothing compared.
    QFAIL("no run holds the code");
}

void NrcTableTest::descriptions()
{
    std::set<std::string> named;
    for (const NrcRow& row : NrcTable::Rows()) {
        const QString code = QString::fromStdString(NrcTable::CodeText(row.code));
        const QString description = QString::fromStdString(row.description);
        QVERIFY2(description.size() >= 45, qPrintable(code));
        // Reserved codes say so and name themselves; every other code has a text of its own.
        if (QString::fromStdString(row.name).contains(QStringLiteral("eserved"))) {
            QVERIFY2(description.contains(QStringLiteral("reserved for future definition")), qPrintable(code));
            QVERIFY2(description.contains(code), qPrintable(code));
        } else {
            QVERIFY2(!description.contains(QStringLiteral("reserved")), qPrintable(code));
            // insert() reports false for a text already in the set, so two codes sharing a
            // description fail at the second one.
            QVERIFY2(named.insert(row.description).second, qPrintable(code));
        }
    }
    QCOMPARE(named.size(), static_cast<size_t>(39));
}

void NrcTableTest::sessionBoxTexts()
{
    QStringList texts;
    for (const auto& [id, name] : DiagnosticSessions::Names()) {
        texts << QString::fromStdString(DiagnosticSessions::BoxText(id, name));
    }
    // The ids are written in hex without a prefix, and the order of Names() is part of what is
    // compared.
    QCOMPARE(texts, (QStringList{"1 Default", "2 Programming", "3 Extended", "40 EOL", "4F Development",
                        "60 ECU manufacturer"}));
}

// The main function made here sets up no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(NrcTableTest)
#include "NrcTableTest.moc"
