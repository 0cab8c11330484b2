// The rows of the request and response trees and the rules of an edited
// value, made from the model's interfaces without any widget.
#include "FakeDiagnosticModel.h"
#include "views/ParamTreeRows.h"
#include "views/ParamValueEdit.h"

#include "quarvel/DiagTypes.h"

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
    void typedValue_data();
    void typedValue();
    void editorStartText();
    void kindOfDataType();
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

void ParamTreeRowsTest::typedValue_data()
{
    using Kind = ParamValueEdit::Kind;
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint32_t>("bits");
    QTest::addColumn<bool>("hex");
    // The text handed to the model, or the reason the text is refused.
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("reason");

    const int u = static_cast<int>(Kind::Unsigned);
    const int s = static_cast<int>(Kind::Signed);
    const int f = static_cast<int>(Kind::Float);
    const QString notNumber = QStringLiteral(" is not a number");
    const QString notWhole = QStringLiteral(" is not a whole number");
    const QString unsignedOnly = QStringLiteral(" is negative and the parameter is unsigned");
    struct Row {
        const char* name;
        const char* typed;
        int kind;
        uint32_t bits;
        bool hex;
        const char* taken;
        QString reason;
    };
    const Row rows[] = {
        // Unsigned, 8 bits.
        {"u8 dec: number", "42", u, 8, false, "42", {}},
        {"u8 dec: largest", "255", u, 8, false, "255", {}},
        {"u8 dec: one above", "256", u, 8, false, "", ": the parameter holds 8 bits (0 to 255)"},
        {"u8 dec: minus one", "-1", u, 8, false, "", unsignedOnly},
        {"u8 hex: minus one", "-1", u, 8, true, "", unsignedOnly},
        {"u8 dec: fraction", "1.5", u, 8, false, "", notWhole},
        {"u8 dec: decimal comma", "2,5", u, 8, false, "", notWhole},
        {"u8 hex: fraction", "1.5", u, 8, true, "", notWhole},
        {"u8 dec: letters after digits", "12a", u, 8, false, "", notNumber},
        {"u8 dec: blanks inside", "1 2", u, 8, false, "", notNumber},
        {"u8 dec: hex prefix kept", "0x1F", u, 8, false, "0x1F", {}},
        {"u8 hex: prefix added", "1f", u, 8, true, "0x1f", {}},
        {"u8 hex: upper-case prefix", "0X1F", u, 8, true, "0x1F", {}},
        {"u8 hex: no digits", "zz", u, 8, true, "", notNumber},
        {"u8 hex: prefix alone", "0x", u, 8, true, "", notNumber},
        {"u8 hex: beyond the bits", "12a", u, 8, true, "", ": the parameter holds 8 bits (0 to 255)"},
        {"u8 dec: blanks around", " 7 ", u, 8, false, "7", {}},
        {"u8 dec: plus sign", "+7", u, 8, false, "", notNumber},
        {"u8 dec: non-ASCII", "4\xC2\xB0" "2", u, 8, false, "", notNumber},
        {"u8 dec: minus alone", "-", u, 8, false, "", notNumber},
        // Unsigned, 16 and 32 bits.
        {"u16 dec: largest", "65535", u, 16, false, "65535", {}},
        {"u16 hex: one above", "10000", u, 16, true, "", ": the parameter holds 16 bits (0 to 65535)"},
        {"u32 hex: largest", "0xFFFFFFFF", u, 32, false, "0xFFFFFFFF", {}},
        {"u32 dec: beyond 32 bits", "4294967296", u, 32, false, "", ": a parameter value has at most 32 bits"},
        {"u32 dec: far beyond", "99999999999999999999999", u, 32, false, "",
            ": a parameter value has at most 32 bits"},
        {"u64: value kept in 32 bits", "4294967296", u, 64, false, "", ": a parameter value has at most 32 bits"},
        {"length 0: any 32-bit value", "4294967295", u, 0, false, "4294967295", {}},
        {"u32 dec: fraction", "1.5", u, 32, false, "", notWhole},
        // Signed.
        {"s8 dec: minus one", "-1", s, 8, false, "-1", {}},
        {"s8 hex: minus one", "-1", s, 8, true, "-1", {}},
        {"s8 hex: negative in hex", "-1f", s, 8, true, "-31", {}},
        {"s8 dec: smallest", "-128", s, 8, false, "-128", {}},
        {"s8 dec: below", "-129", s, 8, false, "", ": the parameter holds signed 8-bit values (-128 to 127)"},
        {"s8 dec: largest", "127", s, 8, false, "127", {}},
        {"s8 dec: above", "128", s, 8, false, "", ": the parameter holds signed 8-bit values (-128 to 127)"},
        {"s8 hex: raw pattern", "0xFF", s, 8, false, "0xFF", {}},
        {"s8 hex: beyond the pattern", "1FF", s, 8, true, "", ": the parameter holds signed 8-bit values (-128 to 127)"},
        {"s8 dec: fraction", "-1.5", s, 8, false, "", notWhole},
        {"s8 dec: double minus", "--1", s, 8, false, "", notNumber},
        {"s16 dec: smallest", "-32768", s, 16, false, "-32768", {}},
        {"s16 dec: above", "32768", s, 16, false, "", ": the parameter holds signed 16-bit values (-32768 to 32767)"},
        {"s32 dec: smallest", "-2147483648", s, 32, false, "-2147483648", {}},
        {"s32 dec: below", "-2147483649", s, 32, false, "",
            ": the parameter holds signed 32-bit values (-2147483648 to 2147483647)"},
        {"s32 dec: decimal comma", "2,5", s, 32, false, "", notWhole},
        // Floating point.
        {"f32: fraction", "1.5", f, 32, false, "1.5", {}},
        {"f32 hex on: fraction", "1.5", f, 32, true, "1.5", {}},
        {"f32: negative", "-2.25", f, 32, false, "-2.25", {}},
        {"f32: whole number", "3", f, 32, false, "3", {}},
        {"f32: exponent", "1e3", f, 32, false, "1e3", {}},
        {"f32: decimal comma", "2,5", f, 32, false, "", " is not a number (the decimal mark is a point)"},
        {"f32: beyond a float", "1e39", f, 32, false, "", " is beyond the range of a 32-bit floating-point value"},
        {"f64: beyond a float is a double", "1e39", f, 64, false, "1e39", {}},
        {"f64: beyond a double", "1e400", f, 64, false, "", " is beyond the range of a floating-point value"},
        {"f32: hex", "0x1F", f, 32, true, "", notNumber},
        {"f32: infinity", "inf", f, 32, false, "", notNumber},
        {"f32: not a number", "nan", f, 32, false, "", notNumber},
        {"f32: letters", "abc", f, 32, false, "", notNumber},
        {"f32: blanks only", "  ", f, 32, false, "", notNumber},
    };
    for (const Row& row : rows) {
        const QString typed = QString::fromUtf8(row.typed);
        QTest::newRow(row.name) << typed << row.kind << row.bits << row.hex << QString::fromLatin1(row.taken)
                                << (row.reason.isEmpty() ? QString() : QLatin1Char('"') + typed + QLatin1Char('"') + row.reason);
    }
}

void ParamTreeRowsTest::typedValue()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(uint32_t, bits);
    QFETCH(bool, hex);
    QFETCH(QString, taken);
    QFETCH(QString, reason);
    const std::string bytes = typed.toUtf8().toStdString();
    const ParamValueEdit::Result result =
        ParamValueEdit::Check(bytes, static_cast<ParamValueEdit::Kind>(kind), bits, hex);
    QCOMPARE(QString::fromStdString(result.value), taken);
    // The reason quotes the text exactly as typed.
    QCOMPARE(QString::fromUtf8(result.reason.c_str()), reason);
    QCOMPARE(result.Accepted(), reason.isEmpty());
}

void ParamTreeRowsTest::editorStartText()
{
    QCOMPARE(ParamValueEdit::EditorStartText("", false), std::string("0"));
    QCOMPARE(ParamValueEdit::EditorStartText("", true), std::string("0x0"));
    QCOMPARE(ParamValueEdit::EditorStartText("1 - 5", true), std::string("1 - 5"));
}

void ParamTreeRowsTest::kindOfDataType()
{
    using Kind = ParamValueEdit::Kind;
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Uint8)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Uint32)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Int8)) == Kind::Signed);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Int64)) == Kind::Signed);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Float32)) == Kind::Float);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::Float64)) == Kind::Float);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::None)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::ByteField)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(999) == Kind::Unsigned);
}

QTEST_GUILESS_MAIN(ParamTreeRowsTest)
#include "ParamTreeRowsTest.moc"
