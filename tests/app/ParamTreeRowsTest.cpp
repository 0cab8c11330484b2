// The rows of the request and response trees and the rules of an edited
// value, made from the model's interfaces without any widget.
#include "FakeDiagnosticModel.h"
#include "views/ParamTreeRows.h"
#include "views/ParamValueEdit.h"

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// A row as one text: depth, column 0, column 1, icon key and record kind.
std::string Describe(const ParamTreeRow& row)
{
    const char* kind = row.record.vtabValue != nullptr ? "entry" : row.record.param != nullptr ? "param" : "-";
    return std::string(row.depth * 2, ' ') + row.columns[ParamName] + " = " + row.columns[ParamValue] + " [" +
           row.iconKey + "|" + kind + "]";
}

std::vector<std::string> Describe(const std::vector<ParamTreeRow>& rows)
{
    std::vector<std::string> texts;
    for (const ParamTreeRow& row : rows) {
        texts.push_back(Describe(row));
    }
    return texts;
}

QStringList ToQt(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts) {
        list << QString::fromStdString(text);
    }
    return list;
}

// A structure: a key "Mode" with entries 1, 2, 3 and a conditional "Data"
// whose cases A, B, C encode 0xA0, 0xB0, 0xC0 with lengths 8, 16, 24.
struct Multiplexer {
    std::unique_ptr<FakeParam> structure = std::make_unique<FakeParam>("Record", 0, "");
    FakeParam* key = nullptr;
    FakeParam* data = nullptr;

    explicit Multiplexer(const std::string& keyValue)
    {
        key = structure->AddChild(std::make_unique<FakeParam>("Mode", 8, keyValue));
        key->SetKey(true);
        key->AddVTabValue("One", 1, 1);
        key->AddVTabValue("Two", 2, 2);
        key->AddVTabValue("Three", 3, 3);
        data = structure->AddChild(std::make_unique<FakeParam>("Data", 8, ""));
        const char* names[] = {"A", "B", "C"};
        for (unsigned i = 0; i < 3; ++i) {
            FakeParam* selected = data->AddCase(std::make_unique<FakeParam>(names[i], 8 * (i + 1), ""));
            selected->SetEncoding({static_cast<unsigned char>(0xA0 + 0x10 * i)});
        }
    }
};

} // namespace

class ParamTreeRowsTest : public QObject {
    Q_OBJECT

private slots:
    void valueText_data();
    void valueText();
    void columns();
    void byteOrderText_data();
    void byteOrderText();
    void arrayText_data();
    void arrayText();
    void entryValueText_data();
    void entryValueText();
    void valueHex();
    void conditionalEncodesTheCaseItsKeySelects_data();
    void conditionalEncodesTheCaseItsKeySelects();
    void rowsInBuildOrder();
    void iconsFollowTheSetting();
    void refreshShowsTheSame();
    void keyAndConditionalEndsAndKeepsItsValue();
    void deepNestingEnds();
    void normalisedValue_data();
    void normalisedValue();
    void editorStartText();
    void entryValue_data();
    void entryValue();
    void paramValue_data();
    void paramValue();
};

void ParamTreeRowsTest::valueText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<uint32_t>("bitLength");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("expected");

    const QByteArray none;
    const QByteArray abc("abc");
    QTest::newRow("empty, decimal") << "" << false << 16u << none << "0";
    QTest::newRow("empty, hex: zero bytes of its length") << "" << true << 16u << none << "0000";
    QTest::newRow("empty, hex, length 0") << "" << true << 0u << none << "";
    QTest::newRow("decimal shown as written") << "300" << false << 16u << none << "300";
    QTest::newRow("5 in hex") << "5" << true << 8u << none << "0x05";
    QTest::newRow("300 in hex") << "300" << true << 16u << none << "0x12C";
    QTest::newRow("above 32 bits: low 32 bits") << "4294967296" << true << 32u << none << "0x00";
    QTest::newRow("-1") << "-1" << true << 32u << none << "0xFFFFFFFF";
    QTest::newRow("C suffix") << "7UL" << true << 8u << none << "0x07";
    QTest::newRow("text, decimal") << "abc" << false << 24u << abc << "abc";
    QTest::newRow("text, hex: encoded bytes") << "abc" << true << 24u << abc << "616263";
    QTest::newRow("fraction, hex") << "1.5" << true << 8u << QByteArray("\x01", 1) << "01";
    // A lone "-" is a number (0) like any other.
    QTest::newRow("lone minus, hex") << "-" << true << 8u << QByteArray("\x2D", 1) << "0x00";
    QTest::newRow("lone minus, decimal") << "-" << false << 8u << none << "-";
    QTest::newRow("beyond 64 bits, hex: encoded bytes") << "18446744073709551616" << true << 16u
                                                        << QByteArray("\xFF\xFF", 2) << "FFFF";
    QTest::newRow("largest 64-bit number") << "18446744073709551615" << true << 64u << none << "0xFFFFFFFF";
}

void ParamTreeRowsTest::valueText()
{
    QFETCH(QString, value);
    QFETCH(bool, hex);
    QFETCH(uint32_t, bitLength);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, expected);

    FakeParam param("P", bitLength, value.toStdString());
    param.SetEncoding(std::vector<unsigned char>(encoding.begin(), encoding.end()));
    QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).ValueText(&param)), expected);
}

void ParamTreeRowsTest::columns()
{
    FakeParam param("Speed", 0xFFFFFFF0u, "12");
    param.SetPositions(0x1'0000'0000ull, 0xFFFFFFFFu, 3);
    param.SetBaseDataType("A_UINT32");
    param.SetByteOrder(2);
    param.SetArraySize(2, 8);
    const auto columns = ParamTreeRows(false, true).ParamColumns(&param);
    const std::vector<std::string> texts(columns.begin(), columns.end());
    // Length and positions are shown signed, the start bit unsigned.
    QCOMPARE(ToQt(texts), (QStringList{"Speed", "12", "4294967296", "-16", "-1", "3", "A_UINT32", "Intel", "2:8"}));

    QCOMPARE(ParamTreeRows(false, true).ParamColumns(nullptr)[ParamName], std::string());
    QList<int> rightAligned;
    for (size_t column = 0; column < ParamColumnCount; ++column) {
        if (ParamTreeRows::IsRightAligned(column)) {
            rightAligned << static_cast<int>(column);
        }
    }
    QCOMPARE(rightAligned, (QList<int>{1, 2, 3, 4, 5}));
}

void ParamTreeRowsTest::byteOrderText_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0u << "Default";
    QTest::newRow("1") << 1u << "Motorola";
    QTest::newRow("2") << 2u << "Intel";
    QTest::newRow("3") << 3u << "Default";
}

void ParamTreeRowsTest::byteOrderText()
{
    QFETCH(uint32_t, code);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromLatin1(ParamTreeRows::ByteOrderText(code)), expected);
}

void ParamTreeRowsTest::arrayText_data()
{
    QTest::addColumn<uint32_t>("minimum");
    QTest::addColumn<uint32_t>("maximum");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 1") << 1u << 1u << "";
    QTest::newRow("4 4") << 4u << 4u << "4";
    QTest::newRow("0 8") << 0u << 8u << "0:8";
    QTest::newRow("2 8") << 2u << 8u << "2:8";
    QTest::newRow("0 0") << 0u << 0u << "";
}

void ParamTreeRowsTest::arrayText()
{
    QFETCH(uint32_t, minimum);
    QFETCH(uint32_t, maximum);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ParamTreeRows::ArrayText(minimum, maximum)), expected);
}

void ParamTreeRowsTest::entryValueText_data()
{
    QTest::addColumn<uint32_t>("start");
    QTest::addColumn<uint32_t>("end");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("range, decimal") << 1u << 5u << false << "1 - 5";
    QTest::newRow("range, hex stays decimal") << 1u << 5u << true << "1 - 5";
    QTest::newRow("single, decimal") << 7u << 7u << false << "7";
    QTest::newRow("single, hex") << 7u << 7u << true << "0x07";
    QTest::newRow("largest, hex") << 0xFFFFFFFFu << 0xFFFFFFFFu << true << "0xFFFFFFFF";
}

void ParamTreeRowsTest::entryValueText()
{
    QFETCH(uint32_t, start);
    QFETCH(uint32_t, end);
    QFETCH(bool, hex);
    QFETCH(QString, expected);
    const FakeVTabValue entry("E", start, end);
    QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).EntryValueText(&entry)), expected);
}

void ParamTreeRowsTest::valueHex()
{
    FakeParam param("P", 24, "text");
    param.SetEncoding({0x0A, 0x1B, 0x2C});
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&param)), QStringLiteral("0A1B2C"));

    // 12 bits take two bytes; the array minimum multiplies the length.
    FakeParam twelveBits("P", 12, "");
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&twelveBits)), QStringLiteral("0000"));
    FakeParam array("P", 8, "");
    array.SetArraySize(3, 3);
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&array)), QStringLiteral("000000"));

    // Nothing for length 0, null, or a length no message can have.
    FakeParam empty("P", 0, "");
    QCOMPARE(ParamTreeRows::GetParamValueHex(&empty), std::string());
    QCOMPARE(ParamTreeRows::GetParamValueHex(nullptr), std::string());
    FakeParam huge("P", 0xFFFFFFFFu, "");
    huge.SetArraySize(0xFFFFFFFFu, 0xFFFFFFFFu);
    QCOMPARE(ParamTreeRows::GetParamValueHex(&huge), std::string());
}

void ParamTreeRowsTest::conditionalEncodesTheCaseItsKeySelects_data()
{
    QTest::addColumn<QString>("keyValue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key 2: second entry, case 1") << "2" << "B0";
    QTest::newRow("key 3: case 2") << "3" << "C0";
    QTest::newRow("key without value: case 0") << "" << "A0";
    QTest::newRow("value of no entry: case 0") << "9" << "A0";
}

void ParamTreeRowsTest::conditionalEncodesTheCaseItsKeySelects()
{
    QFETCH(QString, keyValue);
    QFETCH(QString, expected);
    Multiplexer mux(keyValue.toStdString());
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(mux.data)), expected);
    // Reading the key changes nothing of it.
    QCOMPARE(QString::fromLatin1(mux.key->GetValueStr()), keyValue);
}

void ParamTreeRowsTest::rowsInBuildOrder()
{
    Multiplexer mux("2");
    mux.key->AddChild(std::make_unique<FakeParam>("Low", 4, "1"));
    const std::vector<std::string> expected{
        "Record = 0 [param|param]",
        "  Mode = 2 [key|param]",
        "    Low = 1 [param|param]",
        "    One = 1 [vtab-val|entry]",
        "    Two = 2 [vtab-val|entry]",
        "    Three = 3 [vtab-val|entry]",
        "  Data = 0 [cond|param]",
        "    A = 0 [param|param]",
        "    B = 0 [param|param]",
        "    C = 0 [param|param]",
    };
    const std::vector<ParamTreeRow> rows = ParamTreeRows(false, true).Rows(mux.structure.get());
    QCOMPARE(ToQt(Describe(rows)), ToQt(expected));
    QCOMPARE(rows[3].kind, ParamTreeRow::Kind::Entry);
    QVERIFY(rows[3].record.param == mux.key);
    QCOMPARE(rows[3].record.vtabValue, mux.key->GetVTabValue(0));
    QVERIFY(ParamTreeRows(false, true).Rows(nullptr).empty());
}

void ParamTreeRowsTest::iconsFollowTheSetting()
{
    Multiplexer mux("1");
    std::vector<std::string> icons;
    for (const ParamTreeRow& row : ParamTreeRows(false, false).Rows(mux.structure.get())) {
        icons.push_back(row.iconKey);
    }
    // Entries keep their icon; parameters have none.
    QCOMPARE(ToQt(icons), (QStringList{"", "", "vtab-val", "vtab-val", "vtab-val", "", "", "", ""}));
}

void ParamTreeRowsTest::refreshShowsTheSame()
{
    // Walking the cases and encoding the selected one leave the conditional
    // parameter's own length, so a second build (a refresh) shows the same.
    for (const bool hex : {false, true}) {
        Multiplexer mux("3");
        const ParamTreeRows rows(hex, true);
        const std::vector<ParamTreeRow> built = rows.Rows(mux.structure.get());
        const std::vector<ParamTreeRow> refreshed = rows.Rows(mux.structure.get());
        QCOMPARE(refreshed.size(), built.size());
        for (size_t i = 0; i < built.size(); ++i) {
            const std::vector<std::string> before(built[i].columns.begin(), built[i].columns.end());
            const std::vector<std::string> after(refreshed[i].columns.begin(), refreshed[i].columns.end());
            QCOMPARE(ToQt(after), ToQt(before));
        }
        const ParamTreeRow& data = built[5];
        QCOMPARE(data.columns[ParamName], std::string("Data"));
        QCOMPARE(data.columns[ParamBitLength], std::string("8"));
        QCOMPARE(data.columns[ParamValue], std::string(hex ? "C0" : "0"));
        QCOMPARE(mux.data->GetBitLength(), 8u);
    }
}

void ParamTreeRowsTest::keyAndConditionalEndsAndKeepsItsValue()
{
    // A key that is conditional as well selects itself as each of its cases.
    FakeParam both("Both", 8, "3");
    both.SetKey(true);
    both.AddVTabValue("Low", 1, 5);
    both.AddVTabValue("High", 6, 9);
    both.AddCase(std::make_unique<FakeParam>("Never", 8, ""));
    QVERIFY(both.IsKey() && both.IsConditional());
    QVERIFY(both.SelectCase(0) == &both);
    both.SetValueStr("3");

    const std::vector<std::string> expected{"Both = 3 [key|param]", "  Low = 1 - 5 [vtab-val|entry]",
        "  High = 6 - 9 [vtab-val|entry]"};
    QCOMPARE(ToQt(Describe(ParamTreeRows(false, true).Rows(&both))), ToQt(expected));
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&both)), QStringLiteral("03"));
    QCOMPARE(QString::fromLatin1(both.GetValueStr()), QStringLiteral("3"));
}

void ParamTreeRowsTest::deepNestingEnds()
{
    FakeParam root("Level", 8, "");
    FakeParam* last = &root;
    for (int i = 0; i < 300; ++i) {
        last = last->AddChild(std::make_unique<FakeParam>("Level", 8, ""));
    }
    const std::vector<ParamTreeRow> rows = ParamTreeRows(false, true).Rows(&root);
    QCOMPARE(rows.size(), static_cast<size_t>(ParamTreeRows::MaxDepth));
    QCOMPARE(rows.back().depth, ParamTreeRows::MaxDepth - 1);
}

void ParamTreeRowsTest::normalisedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal: hex prefix dropped") << "0x1F" << false << "1";
    QTest::newRow("decimal: letters dropped") << "12a" << false << "12";
    QTest::newRow("decimal: unchanged") << "42" << false << "42";
    QTest::newRow("decimal: sign and blanks dropped") << "- 4 2" << false << "42";
    QTest::newRow("hex: prefix added") << "1f" << true << "0x1f";
    QTest::newRow("hex: upper-case prefix") << "0X1F" << true << "0x1F";
    QTest::newRow("hex: nothing left") << "zz" << true << "0x";
    QTest::newRow("hex: unchanged") << "0x0" << true << "0x0";
    QTest::newRow("non-ASCII dropped") << QString::fromUtf8("4\xC2\xB0" "2") << false << "42";
    QTest::newRow("empty stays empty") << "" << true << "";
}

void ParamTreeRowsTest::normalisedValue()
{
    QFETCH(QString, typed);
    QFETCH(bool, hex);
    QFETCH(QString, expected);
    const std::string bytes = typed.toUtf8().toStdString();
    QCOMPARE(QString::fromStdString(ParamValueEdit::Normalised(bytes, hex)), expected);
    // A second pass finds nothing to change.
    QCOMPARE(QString::fromStdString(ParamValueEdit::Normalised(expected.toStdString(), hex)), expected);
}

void ParamTreeRowsTest::editorStartText()
{
    QCOMPARE(ParamValueEdit::EditorStartText("", false), std::string("0"));
    QCOMPARE(ParamValueEdit::EditorStartText("", true), std::string("0x0"));
    QCOMPARE(ParamValueEdit::EditorStartText("1 - 5", true), std::string("1 - 5"));
    QVERIFY(!ParamValueEdit::HasDigits("0x"));
    QVERIFY(!ParamValueEdit::HasDigits(""));
    QVERIFY(ParamValueEdit::HasDigits("0x0"));
    QVERIFY(ParamValueEdit::HasDigits("7"));
}

void ParamTreeRowsTest::entryValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint32_t>("expected");
    QTest::newRow("decimal") << "31" << true << 31u;
    QTest::newRow("hex") << "0x1f" << true << 31u;
    QTest::newRow("upper-case hex prefix") << "0X1F" << true << 31u;
    QTest::newRow("largest") << "4294967295" << true << 0xFFFFFFFFu;
    QTest::newRow("beyond 32 bits") << "4294967296" << false << 0u;
    QTest::newRow("hex beyond 32 bits") << "0x100000000" << false << 0u;
    QTest::newRow("no digits") << "0x" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("not all digits") << "12a" << false << 0u;
}

void ParamTreeRowsTest::entryValue()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint32_t, expected);
    const std::optional<uint32_t> value = ParamValueEdit::EntryValue(text.toStdString());
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(*value, expected);
    }
}

void ParamTreeRowsTest::paramValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint32_t>("bitLength");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint32_t>("expected");
    QTest::newRow("8 bits: largest") << "255" << 8u << true << 255u;
    QTest::newRow("8 bits: one above") << "256" << 8u << false << 0u;
    QTest::newRow("8 bits: hex") << "0xff" << 8u << true << 255u;
    QTest::newRow("8 bits: hex beyond") << "0x12a" << 8u << false << 0u;
    QTest::newRow("1 bit") << "1" << 1u << true << 1u;
    QTest::newRow("1 bit: beyond") << "2" << 1u << false << 0u;
    QTest::newRow("32 bits: largest") << "0xFFFFFFFF" << 32u << true << 0xFFFFFFFFu;
    QTest::newRow("64 bits: value kept in 32") << "4294967296" << 64u << false << 0u;
    QTest::newRow("length 0: any 32-bit value") << "4294967295" << 0u << true << 0xFFFFFFFFu;
    QTest::newRow("no digits") << "0x" << 8u << false << 0u;
}

void ParamTreeRowsTest::paramValue()
{
    QFETCH(QString, text);
    QFETCH(uint32_t, bitLength);
    QFETCH(bool, valid);
    QFETCH(uint32_t, expected);
    const std::optional<uint32_t> value = ParamValueEdit::ParamValue(text.toStdString(), bitLength);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(*value, expected);
    }
}

QTEST_GUILESS_MAIN(ParamTreeRowsTest)
#include "ParamTreeRowsTest.moc"
