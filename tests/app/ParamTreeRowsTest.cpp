// The rows of the request and response trees and the rules of an edited
// value, made from the model's interfaces without any widget.
#include "FakeDiagnosticModel.h"
#include "KvoSession.h"
#include "TestOdxFiles.h"
#include "views/ParamTreeRows.h"
#include "views/ParamValueEdit.h"

#include "quarvel/DiagTypes.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include <QtTest>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A row as one text: depth, column 0, column 1, icon key and record kind.
std::string Describe(const ParamTreeRow& row)
{
    // The entry is tested first because the record of an entry row also holds the key parameter it
    // belongs to. Testing param first would call such rows "param".
    const char* kind = row.record.vtabValue != nullptr ? "entry" : row.record.param != nullptr ? "param" : "-";
    // Two blanks per level make the depth part of the compared text: the entry "One" at depth 2
    // becomes "    One = 1 [vtab-val|entry]".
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

// The first request of the ODX file at path, loaded by session as the
// window loads it: on a thread of its own, so that what the readers keep per
// thread ends with it and the library can be unloaded afterwards. Null when
// the load fails or the file holds no request.
IUDSFunction* LoadFirstRequest(KvoSession& session, const QString& path)
{
    // Binding comes before the runner and the load; when it fails, the caller gets null and its
    // QVERIFY stops the test.
    if (!session.Bind()) {
        return nullptr;
    }
    // The runner has to be set before LoadFile, which is the call that uses it. join() makes the
    // runner return only when the read is done, so the load goes on with finished data; it is also
    // required because destroying a std::thread that is still joinable ends the program.
    session.SetReadRunner([](const std::function<void()>& read) { std::thread(read).join(); });
    if (!session.LoadFile(path.toStdString(), 1, 1, true, nullptr).loaded) {
        return nullptr;
    }
    IDiagnoseLib* library = session.GetDiagnoseLib();
    // Each step down the tree is taken only if the one before gave a pointer, so a file without an
    // ECU, class or service ends in null instead of a crash. The request is reached through the
    // session's library, so the callers keep their KvoSession in scope while they use it.
    IECU* ecu = library != nullptr ? library->GetEcu(0) : nullptr;
    IFunctionalClass* functionalClass = ecu != nullptr ? ecu->GetFunctionalClass(0) : nullptr;
    IUDSService* service = functionalClass != nullptr ? functionalClass->GetService(0) : nullptr;
    return service != nullptr ? service->GetRequest(0) : nullptr;
}

// QCOMPARE on two QStringLists reports the index and the texts of the first difference, which is
// why the tests convert their std::string lists before comparing.
QStringList ToQt(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts) {
        list << QString::fromStdString(text);
    }
    return list;
}

// A structure: a key "Mode" with entries 1, 2, 3 and a conditional "Data"
// whose cases A, B, C encode 0xA0, 0xB0, 0xC0 with lengths 8, 16, 24; the
// library reports the case selectedCase as the one its key selects.
struct Multiplexer {
    // Owns the whole tree. key and data below are plain pointers into it and are valid only as
    // long as this object lives.
    std::unique_ptr<FakeParam> structure = std::make_unique<FakeParam>("Record", 0, "");
    FakeParam* key = nullptr;
    FakeParam* data = nullptr;

    // withDefault: a fourth case "D" after those of the key's entries, as
    // the default case of a multiplexer.
    Multiplexer(const std::string& keyValue, size_t selectedCase, bool withDefault = false)
    {
        // AddChild takes over the new parameter and returns a plain pointer to it, so the fixture
        // can go on setting it up after the ownership has moved.
        key = structure->AddChild(std::make_unique<FakeParam>("Mode", 8, keyValue));
        key->SetKey(true);
        // Start and end are equal in these entries, so each stands for a single key value and
        // shows as one number, not as a range.
        key->AddVTabValue("One", 1, 1);
        key->AddVTabValue("Two", 2, 2);
        key->AddVTabValue("Three", 3, 3);
        data = structure->AddChild(std::make_unique<FakeParam>("Data", 8, ""));
        const char* names[] = {"A", "B", "C"};
        // The cases get 8, 16 and 24 bits while data itself has 8. The different lengths let
        // refreshShowsTheSame notice a case's length that stays behind in data. The encodings are
        // 0xA0 + 0x10 * i, one byte each, so a single shown byte tells which case was used.
        for (unsigned i = 0; i < 3; ++i) {
            FakeParam* selected = data->AddCase(std::make_unique<FakeParam>(names[i], 8 * (i + 1), ""));
            selected->SetEncoding({static_cast<unsigned char>(0xA0 + 0x10 * i)});
        }
        if (withDefault) {
            // The default case gets index 3, after the three cases at 0 to 2, so a test selects it
            // by passing 3 together with withDefault.
            data->AddCase(std::make_unique<FakeParam>("D", 8, ""))->SetEncoding({0xD0});
        }
        // The index is passed on as given and is not derived from keyValue or compared with the
        // number of cases. Tests use this to pair a key value with another case, or to name a case
        // that is not there.
        data->SetSelectedCase(selectedCase);
    }
};

// The columns of an entry's parameter: its data type and bit length; no
// parameter for type None and 0 bits.
void AddEntryParamColumns()
{
    // Call this before adding further columns: values are streamed into a test row in the order of
    // the columns, so the type and the bit length come first in each row.
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<uint32_t>("bits");
}

// The parameter of the row's columns, or null.
std::unique_ptr<FakeParam> EntryParam(uint32_t type, uint32_t bits)
{
    // Both conditions must hold for null. A parameter of type None with a length, or one of 0 bits
    // with a type, is still created.
    if (type == static_cast<uint32_t>(ParamDataType::None) && bits == 0) {
        return nullptr;
    }
    auto param = std::make_unique<FakeParam>("Key", bits, "");
    param->SetKey(true);
    param->SetDataTypeCode(type);
    return param;
}

// Kept as uint32_t, not as the enum, because the type of a streamed value must be that of its
// column, and SetDataTypeCode takes the code as a number.
const uint32_t kNoType = static_cast<uint32_t>(ParamDataType::None);
const uint32_t kUnsigned = static_cast<uint32_t>(ParamDataType::Uint32);
const uint32_t kSigned = static_cast<uint32_t>(ParamDataType::Int32);

} // namespace

// Tests ParamTreeRows, which turns parameters into rows and texts, and ParamValueEdit, which
// accepts or refuses typed text. Most slots build FakeParam objects, where value, length, type and
// encoded bytes can be set apart from each other, so one rule can be tested at a time.
// valuesOfTheLibrary, bytesOfFieldsOfVaryingLength and textKeyShowsItsCaseByText instead write an
// ODX file and load it through KvoSession, to show that the same calls agree with what the real
// library encodes.
class ParamTreeRowsTest : public QObject {
    Q_OBJECT

private slots:
    void valueText_data();
    void valueText();
    // A value shown by its parameter's data type: a whole number without a
    // value, a floating-point value as its bytes.
    void typedValueText_data();
    void typedValueText();
    void columns();
    void byteOrderText_data();
    void byteOrderText();
    void arrayText_data();
    void arrayText();
    void entryValueText_data();
    void entryValueText();
    void entryChoiceText_data();
    void entryChoiceText();
    void typedItemCount_data();
    void typedItemCount();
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
    void valuesOfTheLibrary();
    void bytesOfFieldsOfVaryingLength();
    void textKeyShowsItsCaseByText();
    void editorStartText();
    void kindOfDataType();
};

void ParamTreeRowsTest::valueText_data()
{
    // The order of the columns is the order of the values in each row below: value, hex mode, bit
    // length, encoded bytes, expected text.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<uint32_t>("bitLength");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("expected");

    // Rows with none expect a text that follows from the value and the length alone. Where the
    // bytes decide the result, the row gives them.
    const QByteArray none;
    const QByteArray abc("abc");
    QTest::newRow("empty, decimal") << "" << false << 16u << none << "0";
    QTest::newRow("empty, no integer type, hex: zero bytes of its length") << "" << true << 16u << none << "0000";
    // Without a length there are no bytes to show, so the text is empty and not a zero.
    QTest::newRow("empty, hex, length 0") << "" << true << 0u << none << "";
    QTest::newRow("decimal shown as written") << "300" << false << 16u << none << "300";
    QTest::newRow("5 in hex") << "5" << true << 8u << none << "0x05";
    // Two digits are the minimum, not a multiple: 5 is padded to 0x05, while 300 stays at the
    // three digits 0x12C and is not filled up to the four that 16 bits would allow.
    QTest::newRow("300 in hex") << "300" << true << 16u << none << "0x12C";
    // The whole number, not its low 32 bits, which would show another one.
    QTest::newRow("above 32 bits: the whole number") << "4294967296" << true << 32u << none << "0x100000000";
    QTest::newRow("-1") << "-1" << true << 32u << none << "0xFFFFFFFF";
    // A negative number shows as the bits the parameter holds.
    QTest::newRow("-1 in 8 bits") << "-1" << true << 8u << none << "0xFF";
    // The mask follows the exact bit length and not whole bytes: the low 12 bits of -1 are 0xFFF,
    // not 0xFFFF.
    QTest::newRow("-1 in 12 bits") << "-1" << true << 12u << none << "0xFFF";
    QTest::newRow("-1 in 16 bits") << "-1" << true << 16u << none << "0xFFFF";
    QTest::newRow("smallest 8-bit number") << "-128" << true << 8u << none << "0x80";
    QTest::newRow("-1, length 0: 32 bits") << "-1" << true << 0u << none << "0xFFFFFFFF";
    // 8 bits hold no number below -128, so cutting -129 to 8 bits would give 0x7F, which reads as
    // 127. The full 64-bit pattern shows that the value does not fit: 2^64 - 129 ends in 7F.
    QTest::newRow("below the 8-bit range: 64-bit pattern") << "-129" << true << 8u << none << "0xFFFFFFFFFFFFFF7F";
    QTest::newRow("smallest 32-bit number") << "-2147483648" << true << 32u << none << "0x80000000";
    QTest::newRow("below the 32-bit range: 64-bit pattern")
        << "-2147483649" << true << 32u << none << "0xFFFFFFFF7FFFFFFF";
    // 64-bit parameters.
    QTest::newRow("u64: above 32 bits") << "4294967296" << true << 64u << none << "0x100000000";
    // With 64 bits the pattern is the number's own representation, so -1 fills all 16 digits; with
    // 32 bits the same value shows only 8.
    QTest::newRow("s64: -1") << "-1" << true << 64u << none << "0xFFFFFFFFFFFFFFFF";
    QTest::newRow("s64: below the 32-bit range") << "-2147483649" << true << 64u << none << "0xFFFFFFFF7FFFFFFF";
    QTest::newRow("s64: smallest") << "-9223372036854775808" << true << 64u << none << "0x8000000000000000";
    QTest::newRow("u64: hex literal") << "0xFFFFFFFFFFFFFFFF" << true << 64u << none << "0xFFFFFFFFFFFFFFFF";
    // A number has one form however it was written.
    QTest::newRow("hex literal") << "0x1" << true << 16u << none << "0x01";
    QTest::newRow("hex literal with zeros") << "0x0001" << true << 16u << none << "0x01";
    QTest::newRow("hex literal in small letters") << "0xff" << true << 8u << none << "0xFF";
    // Decimal mode shows the stored text untouched, prefix and zeros included; only hex mode
    // brings numbers into one form.
    QTest::newRow("hex literal, decimal: as written") << "0x0001" << false << 16u << none << "0x0001";
    // What the library does not read as a number shows as its bytes.
    QTest::newRow("capital X: encoded bytes") << "0X1F" << true << 8u << QByteArray("\x00", 1) << "00";
    // A 1 followed by 16 zeros has 17 hex digits, which is 2^64 and one more than 64 bits can
    // hold, so the nine bytes of the 72-bit encoding are shown without a prefix. The byte count
    // has to be given to QByteArray, because without it the text would end at the first zero byte.
    QTest::newRow("hex literal beyond 64 bits: encoded bytes")
        << "0x10000000000000000" << true << 72u << QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x00", 9)
        << "010000000000000000";
    QTest::newRow("C suffix") << "7UL" << true << 8u << none << "0x07";
    QTest::newRow("text, decimal") << "abc" << false << 24u << abc << "abc";
    QTest::newRow("text, hex: encoded bytes") << "abc" << true << 24u << abc << "616263";
    // "1.5" is not a whole number, so the encoded byte decides and shows as 01, without the 0x
    // that marks a number.
    QTest::newRow("fraction, hex") << "1.5" << true << 8u << QByteArray("\x01", 1) << "01";
    // A lone "-" is a number (0) like any other.
    QTest::newRow("lone minus, hex") << "-" << true << 8u << QByteArray("\x2D", 1) << "0x00";
    QTest::newRow("lone minus, decimal") << "-" << false << 8u << none << "-";
    // 18446744073709551616 is 2^64. The row expects FFFF, the two bytes set as encoding, which
    // shows that the text comes from the encoding and not from the digits.
    QTest::newRow("beyond 64 bits, hex: encoded bytes") << "18446744073709551616" << true << 16u
                                                        << QByteArray("\xFF\xFF", 2) << "FFFF";
    QTest::newRow("largest 64-bit number") << "18446744073709551615" << true << 64u << none
                                           << "0xFFFFFFFFFFFFFFFF";
}

void ParamTreeRowsTest::valueText()
{
    QFETCH(QString, value);
    QFETCH(bool, hex);
    QFETCH(uint32_t, bitLength);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, expected);

    FakeParam param("P", bitLength, value.toStdString());
    // An encoding set here may contradict the value on purpose, as in the rows with a lone minus,
    // to show which of the two the text is made from.
    param.SetEncoding(std::vector<unsigned char>(encoding.begin(), encoding.end()));
    QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).ValueText(&param)), expected);
}

void ParamTreeRowsTest::typedValueText_data()
{
    // As in valueText_data, but with the data type as a second column, since here the type decides
    // between a number and bytes.
    QTest::addColumn<QString>("value");
    QTest::addColumn<uint32_t>("dataType");
    QTest::addColumn<uint32_t>("bitLength");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("expected");

    // The codes are stored as uint32_t to match the dataType column and to keep the rows below
    // short.
    const auto u16 = static_cast<uint32_t>(ParamDataType::Uint16);
    const auto s8 = static_cast<uint32_t>(ParamDataType::Int8);
    const auto ascii = static_cast<uint32_t>(ParamDataType::Ascii);
    const auto f32 = static_cast<uint32_t>(ParamDataType::Float32);
    const auto f64 = static_cast<uint32_t>(ParamDataType::Float64);
    const auto u32 = static_cast<uint32_t>(ParamDataType::Uint32);
    const QByteArray none;
    // Without a value a whole number shows in the form of one with a value.
    QTest::newRow("u16, hex") << "" << u16 << 16u << true << none << "0x00";
    QTest::newRow("s8, hex") << "" << s8 << 8u << true << none << "0x00";
    QTest::newRow("u16, decimal") << "" << u16 << 16u << false << none << "0";
    // Bytes other than 0 (a value the library keeps elsewhere) show as bytes.
    QTest::newRow("u16, bytes not 0") << "" << u16 << 16u << true << QByteArray("\x12\x34") << "1234";
    // A length of 0 wins over the whole-number type: the result is empty, not 0x00.
    QTest::newRow("u16, length 0") << "" << u16 << 0u << true << none << "";
    // Same length and missing value as the u16 row, but a text is no number, so its 16 bits show
    // as two zero bytes, 0000, and not as 0x00.
    QTest::newRow("text: its bytes") << "" << ascii << 16u << true << none << "0000";
    // In hex a floating-point value always shows its bytes, whole or not.
    QTest::newRow("f32 7") << "7" << f32 << 32u << true << QByteArray("\x40\xE0\x00\x00", 4) << "40E00000";
    // As a 32-bit float -1 has the sign bit set, the exponent 127 and no fraction bits, which
    // gives BF800000. A whole number shown by the integer rule would give 0xFFFFFFFF instead.
    QTest::newRow("f32 -1") << "-1" << f32 << 32u << true << QByteArray("\xBF\x80\x00\x00", 4) << "BF800000";
    QTest::newRow("f32 1.5") << "1.5" << f32 << 32u << true << QByteArray("\x3F\xC0\x00\x00", 4) << "3FC00000";
    QTest::newRow("f32 0") << "0" << f32 << 32u << true << QByteArray("\x00\x00\x00\x00", 4) << "00000000";
    QTest::newRow("f32 given as its bits") << "0x40E00000" << f32 << 32u << true
                                           << QByteArray("\x40\xE0\x00\x00", 4) << "40E00000";
    // 7 is 1.75 * 2^2. In a double the exponent is stored as 1023 + 2 = 1025, or 0x401, and the
    // fraction .75 gives the digit C, hence 401C followed by zeros.
    QTest::newRow("f64 7") << "7" << f64 << 64u << true << QByteArray("\x40\x1C\x00\x00\x00\x00\x00\x00", 8)
                           << "401C000000000000";
    // In decimal mode the value's text is shown and the bytes are not needed, so none are given.
    QTest::newRow("f32 7, decimal") << "7" << f32 << 32u << false << none << "7";
    QTest::newRow("f32 empty, decimal") << "" << f32 << 32u << false << none << "0";
    // The counterpart of "f32 7": the same value text with an integer type shows as a number with
    // its prefix, although four bytes are there.
    QTest::newRow("u32 7: the number") << "7" << u32 << 32u << true << QByteArray("\x00\x00\x00\x07", 4) << "0x07";
}

void ParamTreeRowsTest::typedValueText()
{
    QFETCH(QString, value);
    QFETCH(uint32_t, dataType);
    QFETCH(uint32_t, bitLength);
    QFETCH(bool, hex);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, expected);

    FakeParam param("P", bitLength, value.toStdString());
    param.SetDataTypeCode(dataType);
    param.SetEncoding(std::vector<unsigned char>(encoding.begin(), encoding.end()));
    QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).ValueText(&param)), expected);
}

void ParamTreeRowsTest::columns()
{
    // The numbers here lie at the edge of their types. 0xFFFFFFF0 read as a signed 32-bit number
    // is -16, 0xFFFFFFFF is -1, and the start bit 0x1'0000'0000 needs more than 32 bits, so a cut
    // to 32 bits would show 0.
    FakeParam param("Speed", 0xFFFFFFF0u, "12");
    param.SetPositions(0x1'0000'0000ull, 0xFFFFFFFFu, 3);
    param.SetBaseDataType("A_UINT32");
    param.SetByteOrder(2);
    param.SetArraySize(2, 8);
    const auto columns = ParamTreeRows(false, true).ParamColumns(&param);
    const std::vector<std::string> texts(columns.begin(), columns.end());
    // Length and positions are shown signed, the start bit unsigned.
    QCOMPARE(ToQt(texts), (QStringList{"Speed", "12", "4294967296", "-16", "-1", "3", "A_UINT32", "Intel", "2:8"}));

    // A null parameter still gives the whole set of columns, with an empty name, so a caller can
    // index them without a test.
    QCOMPARE(ParamTreeRows(false, true).ParamColumns(nullptr)[ParamName], std::string());
    // Collects the indexes that IsRightAligned accepts. They are the value, start bit, bit length
    // and two position columns, 1 to 5; the name and the last three columns stay left aligned.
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
    // 3 stands for the codes beyond the two named orders: they fall back to the text for 0.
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
    // A size of exactly one is no array and shows nothing, as does 0 to 0. Other equal limits show
    // one number, and different limits show both with a colon.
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
    // The function is static and takes plain numbers, so neither a parameter nor a hex setting
    // plays a part.
    QCOMPARE(QString::fromStdString(ParamTreeRows::ArrayText(minimum, maximum)), expected);
}

void ParamTreeRowsTest::entryValueText_data()
{
    // The type and bits columns come first here, so each row starts with the data type and bit
    // length, followed by the limits, the mode and the text.
    AddEntryParamColumns();
    QTest::addColumn<uint32_t>("start");
    QTest::addColumn<uint32_t>("end");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("range, decimal") << kNoType << 0u << 1u << 5u << false << "1 - 5";
    // Hex mode changes only entries of a single value. A range keeps its decimal limits, so 1 to 5
    // reads the same in both modes.
    QTest::newRow("range, hex stays decimal") << kNoType << 0u << 1u << 5u << true << "1 - 5";
    QTest::newRow("single, decimal") << kNoType << 0u << 7u << 7u << false << "7";
    QTest::newRow("single, hex") << kNoType << 0u << 7u << 7u << true << "0x07";
    QTest::newRow("largest, hex") << kNoType << 0u << 0xFFFFFFFFu << 0xFFFFFFFFu << true << "0xFFFFFFFF";
    // An end below the start holds no value: a case no key value selects.
    QTest::newRow("no value") << kNoType << 0u << 1u << 0u << false << "";
    QTest::newRow("no value, hex") << kNoType << 0u << 1u << 0u << true << "";
    QTest::newRow("unsigned 8 bits, 255") << kUnsigned << 8u << 255u << 255u << false << "255";
    QTest::newRow("unsigned 8 bits, 255 in hex") << kUnsigned << 8u << 255u << 255u << true << "0xFF";
    // Unsigned, 0xFE is 254 and lies above the end 3, so the range is empty. The signed row below
    // has the same limits, but there 0xFE is 254 - 256 = -2, and -2 to 3 is a valid range. The
    // limits can therefore be compared only after they are read by the parameter's type.
    QTest::newRow("unsigned 8 bits, 0xFE to 3 holds no value") << kUnsigned << 8u << 0xFEu << 3u << false << "";
    QTest::newRow("signed 8 bits, -2 to 3") << kSigned << 8u << 0xFEu << 3u << false << "-2 - 3";
    QTest::newRow("signed 8 bits, -2 to 3 in hex") << kSigned << 8u << 0xFEu << 3u << true << "-2 - 3";
    QTest::newRow("signed 8 bits, -1") << kSigned << 8u << 0xFFu << 0xFFu << false << "-1";
    QTest::newRow("signed 8 bits, -1 in hex") << kSigned << 8u << 0xFFu << 0xFFu << true << "0xFF";
    // A limit of -1 may arrive as 0xFF or already extended to 0xFFFFFFFF. Both must read as -1,
    // and in hex both are cut to the parameter's 8 bits, 0xFF.
    QTest::newRow("signed 8 bits, -1 read as 32 bits") << kSigned << 8u << 0xFFFFFFFFu << 0xFFFFFFFFu << false << "-1";
    QTest::newRow("signed 8 bits, -1 read as 32 bits in hex")
        << kSigned << 8u << 0xFFFFFFFFu << 0xFFFFFFFFu << true << "0xFF";
    QTest::newRow("signed 8 bits, 7 in hex") << kSigned << 8u << 7u << 7u << true << "0x07";
    QTest::newRow("signed 8 bits, no value") << kSigned << 8u << 1u << 0u << false << "";
    QTest::newRow("signed 16 bits, -2 in hex") << kSigned << 16u << 0xFFFEu << 0xFFFEu << true << "0xFFFE";
    // 0xFFFEEE90 is 2^32 - 70000, so as a signed 32-bit number the start is -70000 and lies below
    // the end.
    QTest::newRow("signed 32 bits, -70000 to 70000")
        << kSigned << 32u << 0xFFFEEE90u << 70000u << false << "-70000 - 70000";
}

void ParamTreeRowsTest::entryValueText()
{
    QFETCH(uint32_t, type);
    QFETCH(uint32_t, bits);
    QFETCH(uint32_t, start);
    QFETCH(uint32_t, end);
    QFETCH(bool, hex);
    QFETCH(QString, expected);
    const FakeVTabValue entry("E", start, end);
    // Null for the rows of kNoType and 0 bits. EntryValueText then has no type to go by and reads
    // the limits as unsigned.
    const std::unique_ptr<FakeParam> param = EntryParam(type, bits);
    QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).EntryValueText(&entry, param.get())), expected);
    // Leaving the parameter out must give the same text as passing null, so the rows without a
    // parameter are checked through both forms of the call.
    if (param == nullptr) {
        QCOMPARE(QString::fromStdString(ParamTreeRows(hex, true).EntryValueText(&entry)), expected);
    }
}

void ParamTreeRowsTest::entryChoiceText_data()
{
    AddEntryParamColumns();
    QTest::addColumn<uint32_t>("start");
    QTest::addColumn<uint32_t>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unsigned 8 bits, 255") << kUnsigned << 8u << 255u << 255u << "255";
    // Choosing an entry yields one value, not a range: for 4 to 9 it is the start, 4.
    QTest::newRow("unsigned, a range") << kUnsigned << 8u << 4u << 9u << "4";
    // An entry that holds no value gives no text to set. The start is not used then, although 0xFE
    // alone would be a valid 8-bit number.
    QTest::newRow("unsigned, 0xFE to 3 holds no value") << kUnsigned << 8u << 0xFEu << 3u << "";
    QTest::newRow("unsigned, no value") << kUnsigned << 8u << 1u << 0u << "";
    QTest::newRow("signed 8 bits, -1") << kSigned << 8u << 0xFFu << 0xFFu << "-1";
    QTest::newRow("signed 8 bits, -1 read as 32 bits") << kSigned << 8u << 0xFFFFFFFFu << 0xFFFFFFFFu << "-1";
    // The start is read by the signed type before it is written, so 0xFE becomes -2. The text is
    // decimal; the call takes no hex setting.
    QTest::newRow("signed 8 bits, -2 to 3") << kSigned << 8u << 0xFEu << 3u << "-2";
    QTest::newRow("signed 8 bits, 127") << kSigned << 8u << 127u << 127u << "127";
    QTest::newRow("signed 8 bits, no value") << kSigned << 8u << 1u << 0u << "";
    QTest::newRow("signed 16 bits, -1") << kSigned << 16u << 0xFFFFu << 0xFFFFu << "-1";
    QTest::newRow("signed 32 bits, -1") << kSigned << 32u << 0xFFFFFFFFu << 0xFFFFFFFFu << "-1";
    // Without a parameter there is nothing to set, so the text is empty even though the entry
    // holds the value 1.
    QTest::newRow("no parameter") << kNoType << 0u << 1u << 1u << "";
}

void ParamTreeRowsTest::entryChoiceText()
{
    QFETCH(uint32_t, type);
    QFETCH(uint32_t, bits);
    QFETCH(uint32_t, start);
    QFETCH(uint32_t, end);
    QFETCH(QString, expected);
    const FakeVTabValue entry("E", start, end);
    const std::unique_ptr<FakeParam> param = EntryParam(type, bits);
    QCOMPARE(QString::fromStdString(ParamTreeRows::EntryChoiceText(param.get(), &entry)), expected);
    // With a parameter at hand, the opposite gap is tried too: a null entry must give an empty
    // text.
    if (param != nullptr) {
        QCOMPARE(QString::fromStdString(ParamTreeRows::EntryChoiceText(param.get(), nullptr)), QString());
    }
}

void ParamTreeRowsTest::typedItemCount_data()
{
    // The last two columns exclude each other: an accepted text has a value and no reason, a
    // refused one a reason and no value.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("three") << "3" << false << "3" << "";
    QTest::newRow("more than 8 bits count") << "300" << false << "300" << "";
    QTest::newRow("the most") << "65535" << false << "65535" << "";
    QTest::newRow("none") << "0" << false << "0" << "";
    QTest::newRow("hex digits") << "1f" << true << "0x1f" << "";
    QTest::newRow("one past the most") << "65536" << false << ""
                                       << "\"65536\": the field sends at most 65535 items";
    // A typed 0x is read as hex even when values are shown in decimal. The limit is then still
    // quoted in decimal, since the quote follows the mode and not the typed prefix.
    QTest::newRow("one past the most in hex") << "0x10000" << false << ""
                                              << "\"0x10000\": the field sends at most 65535 items";
    QTest::newRow("negative") << "-1" << false << "" << "\"-1\" is negative and the parameter is unsigned";
    QTest::newRow("no number") << "many" << false << "" << "\"many\" is not a number";
    // Digits that do not fit 64 bits are still a number, so they are refused for the limit and not
    // as "not a number".
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << false << ""
                                    << "\"18446744073709551616\": the field sends at most 65535 items";
    // With values in hex the maximum is quoted in the digits the user types.
    QTest::newRow("the most in hex") << "FFFF" << true << "0xFFFF" << "";
    // The digits 65535 read as hex are 415029, far above the limit of 65535. The added remark
    // about hex explains why a number that looks allowed is refused.
    QTest::newRow("decimal digits of the most, read as hex")
        << "65535" << true << "" << "\"65535\": the field sends at most 0xFFFF items; the digits are read as hex";
    QTest::newRow("one past the most, values in hex")
        << "10000" << true << "" << "\"10000\": the field sends at most 0xFFFF items; the digits are read as hex";
    QTest::newRow("beyond 64 bits, values in hex")
        << "10000000000000000" << true << ""
        << "\"10000000000000000\": the field sends at most 0xFFFF items; the digits are read as hex";
}

// A field's number of items is checked against the most items the field
// sends, not against the bits of one item.
void ParamTreeRowsTest::typedItemCount()
{
    QFETCH(QString, typed);
    QFETCH(bool, hex);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    // 65535 is the limit this call passes in and the one that the expected reasons quote, as 65535
    // or 0xFFFF.
    const ParamValueEdit::Result result = ParamValueEdit::CheckCount(typed.toStdString(), 65535, hex);
    QCOMPARE(QString::fromStdString(result.value), value);
    QCOMPARE(QString::fromStdString(result.reason), reason);
}

void ParamTreeRowsTest::valueHex()
{
    FakeParam param("P", 24, "text");
    // The value "text" is no number; the six digits expected below come from these three bytes, in
    // their order and in capital letters.
    param.SetEncoding({0x0A, 0x1B, 0x2C});
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&param)), QStringLiteral("0A1B2C"));

    // 12 bits take two bytes; the array minimum multiplies the length.
    FakeParam twelveBits("P", 12, "");
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&twelveBits)), QStringLiteral("0000"));
    FakeParam array("P", 8, "");
    // At least three items of 8 bits make 24 bits, so three zero bytes are shown.
    array.SetArraySize(3, 3);
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(&array)), QStringLiteral("000000"));

    // Nothing for length 0, null, or a length no message can have.
    FakeParam empty("P", 0, "");
    QCOMPARE(ParamTreeRows::GetParamValueHex(&empty), std::string());
    QCOMPARE(ParamTreeRows::GetParamValueHex(nullptr), std::string());
    FakeParam huge("P", 0xFFFFFFFFu, "");
    // The bit length times the smallest array size is close to 2^64 here. The call has to give up
    // with an empty text before it makes room for so many bytes.
    huge.SetArraySize(0xFFFFFFFFu, 0xFFFFFFFFu);
    QCOMPARE(ParamTreeRows::GetParamValueHex(&huge), std::string());
}

void ParamTreeRowsTest::conditionalEncodesTheCaseItsKeySelects_data()
{
    QTest::addColumn<int>("selectedCase");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("expected");
    // The key's value is "2" in each of these rows and only the reported case changes. A result
    // that followed the key's text instead of the case index would be the same in each row and
    // fail.
    QTest::newRow("case 1") << 1 << false << "B0";
    // Case C has 24 bits but an encoding of one byte, and only that byte is expected: the shown
    // bytes are the encoding and are not filled up to the length.
    QTest::newRow("case 2") << 2 << false << "C0";
    QTest::newRow("case 0") << 0 << false << "A0";
    QTest::newRow("the default case") << 3 << true << "D0";
    QTest::newRow("case 1 beside a default case") << 1 << true << "B0";
    // No such case: the conditional parameter itself, of no value.
    QTest::newRow("no such case") << 3 << false << "00";
}

// The value shown is that of the case the library says it encodes.
void ParamTreeRowsTest::conditionalEncodesTheCaseItsKeySelects()
{
    QFETCH(int, selectedCase);
    QFETCH(bool, withDefault);
    QFETCH(QString, expected);
    // The column is an int, which test data can carry without further setup; the cast gives the
    // index type the fixture takes.
    Multiplexer mux("2", static_cast<size_t>(selectedCase), withDefault);
    QCOMPARE(QString::fromStdString(ParamTreeRows::GetParamValueHex(mux.data)), expected);
    // Reading the key changes nothing of it.
    QCOMPARE(QString::fromLatin1(mux.key->GetValueStr()), QStringLiteral("2"));
}

void ParamTreeRowsTest::rowsInBuildOrder()
{
    Multiplexer mux("2", 1);
    // The key gets a child besides its entries, so the expected list also fixes their order: child
    // parameters come before entries.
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
    // The walk goes depth first: a parameter, its children, its entries, then its cases, each one
    // level deeper than their owner. The cases of a conditional are all listed, not just the
    // selected one.
    const std::vector<ParamTreeRow> rows = ParamTreeRows(false, true).Rows(mux.structure.get());
    QCOMPARE(ToQt(Describe(rows)), ToQt(expected));
    QCOMPARE(rows[3].kind, ParamTreeRow::Kind::Entry);
    // Row 3 is "One", after Record, Mode and Low. Its record holds the key as well as the entry,
    // so code that handles the row knows which parameter the entry's value is for.
    QVERIFY(rows[3].record.param == mux.key);
    QCOMPARE(rows[3].record.vtabValue, mux.key->GetVTabValue(0));
    // A null root gives an empty list, so a caller needs no test of its own.
    QVERIFY(ParamTreeRows(false, true).Rows(nullptr).empty());
}

void ParamTreeRowsTest::iconsFollowTheSetting()
{
    // The tree has nine rows: Record, Mode and its three entries, Data and its three cases. With
    // the second constructor argument false, only the three entries at index 2 to 4 keep an icon
    // key.
    Multiplexer mux("1", 0);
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
        Multiplexer mux("3", 2);
        // One object builds both lists, so state kept in it, as well as changes left in the
        // parameters, would show up as a difference.
        const ParamTreeRows rows(hex, true);
        const std::vector<ParamTreeRow> built = rows.Rows(mux.structure.get());
        const std::vector<ParamTreeRow> refreshed = rows.Rows(mux.structure.get());
        // Comes before the loop because the loop indexes both lists by the size of the first; a
        // failed QCOMPARE leaves the test at once.
        QCOMPARE(refreshed.size(), built.size());
        for (size_t i = 0; i < built.size(); ++i) {
            const std::vector<std::string> before(built[i].columns.begin(), built[i].columns.end());
            const std::vector<std::string> after(refreshed[i].columns.begin(), refreshed[i].columns.end());
            QCOMPARE(ToQt(after), ToQt(before));
        }
        // Index 5 is Data, after Record, Mode and the three entries.
        const ParamTreeRow& data = built[5];
        QCOMPARE(data.columns[ParamName], std::string("Data"));
        QCOMPARE(data.columns[ParamBitLength], std::string("8"));
        // In hex the conditional shows the byte of its selected case, here C0 of case 2. In
        // decimal it has no value text of its own and shows 0.
        QCOMPARE(data.columns[ParamValue], std::string(hex ? "C0" : "0"));
        // Case 2 has 24 bits, so a length taken over from it during the walk would be seen here
        // instead of 8.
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
    // SelectCase hands back the parameter itself, so a walk that follows the returned case without
    // a check would come back here again and again. This line proves that the test really has that
    // situation.
    QVERIFY(both.SelectCase(0) == &both);
    // Sets the value again after the SelectCase call above, so that the checks below start from a
    // known 3.
    both.SetValueStr("3");

    // The parameter is shown as a key, with its two entries and without a row for the case
    // "Never". Because the limits of each entry differ, the entries show as ranges.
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
    // The root and 300 descendants make 301 levels, which has to be more than MaxDepth for the
    // limit to take effect. last always points at the deepest parameter; the tree owns them all
    // through root.
    for (int i = 0; i < 300; ++i) {
        last = last->AddChild(std::make_unique<FakeParam>("Level", 8, ""));
    }
    const std::vector<ParamTreeRow> rows = ParamTreeRows(false, true).Rows(&root);
    // Each level has one parameter, so the number of rows is the number of levels walked. Depth
    // counts from 0, which puts the last row at MaxDepth - 1.
    QCOMPARE(rows.size(), static_cast<size_t>(ParamTreeRows::MaxDepth));
    QCOMPARE(rows.back().depth, ParamTreeRows::MaxDepth - 1);
}

void ParamTreeRowsTest::typedValue_data()
{
    using Kind = ParamValueEdit::Kind;
    // typed, kind, bits and hex are the input of ParamValueEdit::Check; the two columns after them
    // are its expected result.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint32_t>("bits");
    QTest::addColumn<bool>("hex");
    // The text handed to the model, or the reason the text is refused.
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("reason");

    // The kind travels through the test data as an int, so the enum need not be made known to Qt's
    // type system; typedValue casts it back.
    const int u = static_cast<int>(Kind::Unsigned);
    // A signed parameter takes two notations. A decimal number must lie in the signed range, so
    // 128 is refused for 8 bits, while hex digits without a minus may be any bit pattern of that
    // length, so FF is taken. With a minus the hex digits are a magnitude: -80 is -128 and fits,
    // -81 is -129 and does not.
    const int s = static_cast<int>(Kind::Signed);
    // Hex mode does not change how a floating-point text is read: 1.5 is accepted in both modes,
    // and 0x1F is refused even with hex on.
    const int f = static_cast<int>(Kind::Float);
    // Also given for a plus sign, a lone minus, a 0x without digits and blanks between digits.
    // Blanks around a number are dropped instead, so " 7 " becomes 7.
    const QString notNumber = QStringLiteral(" is not a number");
    // Used for whole-number parameters when the text is a fraction, written with a point or a
    // comma, also in hex mode. A floating-point parameter takes the point and refuses the comma
    // with a reason that names the decimal mark.
    const QString notWhole = QStringLiteral(" is not a whole number");
    // For an unsigned parameter a minus gives this reason instead of the range, in both modes.
    const QString unsignedOnly = QStringLiteral(" is negative and the parameter is unsigned");
    // With values in hex, the range is quoted in hex.
    const QString readAsHex = QStringLiteral("; the digits are read as hex");
    struct Row {
        const char* name;
        // Holds UTF-8. The non-ASCII row splits its literal after \xB0, because a hex escape runs
        // on as long as hex digits follow and would otherwise swallow the 2.
        const char* typed;
        int kind;
        // 0 stands for a parameter without a length and is checked as 32 bits, so 4294967295 is
        // taken and 4294967296 is not. Lengths above 64 still take 64-bit numbers.
        uint32_t bits;
        bool hex;
        // What is handed on is close to the typed text: hex digits get a 0x and keep their letter
        // case, 0X becomes 0x. Negative hex is the exception and is rewritten in decimal: -1f
        // becomes -31.
        const char* taken;
        // Only the part after the quoted text; the loop below puts the typed text in quotes before
        // it. Empty means the text is accepted.
        QString reason;
    };
    // The rows go from the largest accepted number to the first refused one. For 12 unsigned bits
    // the largest is 2^12 - 1 = 4095, or FFF, so 4096 and hex 1000 are refused. For 8 signed bits
    // the limits are -128 and 127. Floating-point texts are limited by the size of the type: 1e39
    // is too large for 32 bits but not for 64, and 1e400 is too large for both.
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
        {"u8 hex: beyond the bits", "12a", u, 8, true, "", ": the parameter holds 8 bits (0x00 to 0xFF)" + readAsHex},
        {"u8 dec: blanks around", " 7 ", u, 8, false, "7", {}},
        {"u8 dec: plus sign", "+7", u, 8, false, "", notNumber},
        {"u8 dec: non-ASCII", "4\xC2\xB0" "2", u, 8, false, "", notNumber},
        {"u8 dec: minus alone", "-", u, 8, false, "", notNumber},
        // Unsigned, 16 and 32 bits.
        {"u16 dec: largest", "65535", u, 16, false, "65535", {}},
        {"u12 hex: largest", "FFF", u, 12, true, "0xFFF", {}},
        {"u12 hex: one above", "1000", u, 12, true, "", ": the parameter holds 12 bits (0x00 to 0xFFF)" + readAsHex},
        {"u12 dec: one above", "4096", u, 12, false, "", ": the parameter holds 12 bits (0 to 4095)"},
        {"u16 hex: one above", "10000", u, 16, true, "", ": the parameter holds 16 bits (0x00 to 0xFFFF)" + readAsHex},
        {"u16 hex: prefix typed", "0x10000", u, 16, true, "",
            ": the parameter holds 16 bits (0x00 to 0xFFFF)" + readAsHex},
        {"u32 hex: largest", "0xFFFFFFFF", u, 32, false, "0xFFFFFFFF", {}},
        {"u32 hex: one above", "100000000", u, 32, true, "",
            ": the parameter holds 32 bits (0x00 to 0xFFFFFFFF)" + readAsHex},
        {"u32 dec: beyond 32 bits", "4294967296", u, 32, false, "",
            ": the parameter holds 32 bits (0 to 4294967295)"},
        {"u32 dec: far beyond", "99999999999999999999999", u, 32, false, "",
            ": the parameter holds 32 bits (0 to 4294967295)"},
        {"length 0: any 32-bit value", "4294967295", u, 0, false, "4294967295", {}},
        {"length 0: beyond 32 bits", "4294967296", u, 0, false, "", ": the parameter holds 32 bits (0 to 4294967295)"},
        {"length 0 hex: beyond 32 bits", "100000000", u, 0, true, "",
            ": the parameter holds 32 bits (0x00 to 0xFFFFFFFF)" + readAsHex},
        // Unsigned, 64 bits: the whole range.
        {"u64 dec: one above 32 bits", "4294967296", u, 64, false, "4294967296", {}},
        {"u64 dec: largest", "18446744073709551615", u, 64, false, "18446744073709551615", {}},
        {"u64 dec: one above", "18446744073709551616", u, 64, false, "",
            ": the parameter holds 64 bits (0 to 18446744073709551615)"},
        {"u64 hex: largest", "FFFFFFFFFFFFFFFF", u, 64, true, "0xFFFFFFFFFFFFFFFF", {}},
        {"u64 hex: one above", "10000000000000000", u, 64, true, "",
            ": the parameter holds 64 bits (0x00 to 0xFFFFFFFFFFFFFFFF)" + readAsHex},
        // The decimal digits of the largest number, read as hex, are beyond 64 bits.
        {"u64 hex: the largest decimal number", "18446744073709551615", u, 64, true, "",
            ": the parameter holds 64 bits (0x00 to 0xFFFFFFFFFFFFFFFF)" + readAsHex},
        {"u64 hex: beyond 64 bits", "0x10000000000000000", u, 64, false, "",
            ": the parameter holds 64 bits (0 to 18446744073709551615)"},
        {"u64 dec: minus one", "-1", u, 64, false, "", unsignedOnly},
        {"u40 dec: largest", "1099511627775", u, 40, false, "1099511627775", {}},
        {"u40 dec: one above", "1099511627776", u, 40, false, "", ": the parameter holds 40 bits (0 to 1099511627775)"},
        {"u128: a 64-bit number", "18446744073709551615", u, 128, false, "18446744073709551615", {}},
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
        {"s8 hex: largest pattern", "FF", s, 8, true, "0xFF", {}},
        {"s8 hex: smallest", "-80", s, 8, true, "-128", {}},
        {"s8 hex: beyond the pattern", "1FF", s, 8, true, "",
            ": the parameter holds signed 8-bit values (-0x80 to 0x7F, as bits 0x00 to 0xFF)" + readAsHex},
        {"s8 hex: below", "-81", s, 8, true, "",
            ": the parameter holds signed 8-bit values (-0x80 to 0x7F, as bits 0x00 to 0xFF)" + readAsHex},
        {"s8 dec: fraction", "-1.5", s, 8, false, "", notWhole},
        {"s8 dec: double minus", "--1", s, 8, false, "", notNumber},
        {"s16 dec: smallest", "-32768", s, 16, false, "-32768", {}},
        {"s16 dec: above", "32768", s, 16, false, "", ": the parameter holds signed 16-bit values (-32768 to 32767)"},
        {"s16 hex: beyond the pattern", "10000", s, 16, true, "",
            ": the parameter holds signed 16-bit values (-0x8000 to 0x7FFF, as bits 0x00 to 0xFFFF)" + readAsHex},
        {"s12 hex: beyond the pattern", "1000", s, 12, true, "",
            ": the parameter holds signed 12-bit values (-0x800 to 0x7FF, as bits 0x00 to 0xFFF)" + readAsHex},
        {"s32 dec: smallest", "-2147483648", s, 32, false, "-2147483648", {}},
        {"s32 dec: below", "-2147483649", s, 32, false, "",
            ": the parameter holds signed 32-bit values (-2147483648 to 2147483647)"},
        {"s32 dec: decimal comma", "2,5", s, 32, false, "", notWhole},
        // Signed, 64 bits: the whole range.
        {"s64 dec: below 32 bits", "-2147483649", s, 64, false, "-2147483649", {}},
        {"s64 dec: above 32 bits", "2147483648", s, 64, false, "2147483648", {}},
        {"s64 dec: smallest", "-9223372036854775808", s, 64, false, "-9223372036854775808", {}},
        {"s64 dec: below", "-9223372036854775809", s, 64, false, "",
            ": the parameter holds signed 64-bit values (-9223372036854775808 to 9223372036854775807)"},
        {"s64 dec: largest", "9223372036854775807", s, 64, false, "9223372036854775807", {}},
        {"s64 dec: above", "9223372036854775808", s, 64, false, "",
            ": the parameter holds signed 64-bit values (-9223372036854775808 to 9223372036854775807)"},
        {"s64 hex: raw pattern of -1", "0xFFFFFFFFFFFFFFFF", s, 64, false, "0xFFFFFFFFFFFFFFFF", {}},
        {"s64 hex: negative in hex", "-80000001", s, 64, true, "-2147483649", {}},
        {"s64 dec: far below", "-99999999999999999999", s, 64, false, "",
            ": the parameter holds signed 64-bit values (-9223372036854775808 to 9223372036854775807)"},
        {"s64 hex: beyond the pattern", "10000000000000000", s, 64, true, "",
            ": the parameter holds signed 64-bit values (-0x8000000000000000 to 0x7FFFFFFFFFFFFFFF, as bits 0x00 to "
            "0xFFFFFFFFFFFFFFFF)" + readAsHex},
        {"s64 hex: below", "-8000000000000001", s, 64, true, "",
            ": the parameter holds signed 64-bit values (-0x8000000000000000 to 0x7FFFFFFFFFFFFFFF, as bits 0x00 to "
            "0xFFFFFFFFFFFFFFFF)" + readAsHex},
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
        // Decoded as UTF-8 because of the row with a degree sign; the accepted texts are plain
        // ASCII, so Latin-1 is enough for them.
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
    // Check works on UTF-8 bytes, so the text is converted here and the reason, which quotes it,
    // is converted back in the same encoding below.
    const std::string bytes = typed.toUtf8().toStdString();
    const ParamValueEdit::Result result =
        ParamValueEdit::Check(bytes, static_cast<ParamValueEdit::Kind>(kind), bits, hex);
    QCOMPARE(QString::fromStdString(result.value), taken);
    // The reason quotes the text exactly as typed.
    QCOMPARE(QString::fromUtf8(result.reason.c_str()), reason);
    // Accepted() must agree with the reason: a refused text always comes with one, an accepted
    // text never does.
    QCOMPARE(result.Accepted(), reason.isEmpty());
}

// The library's own parameters: a 32-bit float and 64-bit numbers read from
// an ODX file, shown in both modes, and typed values that it encodes whole.
void ParamTreeRowsTest::valuesOfTheLibrary()
{
    // Declared before the session and so destroyed after it: the folder with the loaded file is
    // removed only once the session is gone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("values.odx-d"));
    // ODX codes a 64-bit number in a 32-bit base type of 64 bits.
    const QByteArray dataObjects = OdxIdenticalDataObject("F32", "A_FLOAT32", 32) +
                                   OdxIdenticalDataObject("U64", "A_UINT32", 64) +
                                   OdxIdenticalDataObject("S64", "A_INT32", 64);
    // The second argument is the byte position. Gain takes four bytes from 1, so Big starts at 5;
    // Big takes eight, so Wide starts at 13. Wrong positions would make the parameters overlap.
    const QByteArray params = OdxValueParam("Gain", 1, "7", "F32") + OdxValueParam("Big", 5, "4294967296", "U64") +
                              OdxValueParam("Wide", 13, "-2147483649", "S64");
    QVERIFY(WriteTestFile(path, OdxWithRequestParams(params, dataObjects)));
    KvoSession session(nullptr);
    IUDSFunction* request = LoadFirstRequest(session, path);
    QVERIFY(request != nullptr);
    QCOMPARE(session.GetDiagnoseLib()->GetEcuCount(), size_t(1));
    // Three parameters are defined here and the fourth is already in the request at index 0, which
    // is why the ones under test are read from index 1 on.
    QCOMPARE(request->GetParamCount(), size_t(4));
    IParam* gain = request->GetParam(1);
    IParam* big = request->GetParam(2);
    IParam* wide = request->GetParam(3);

    // The library keeps the float's default as its bits.
    const ParamTreeRows decimal(false, true);
    const ParamTreeRows hex(true, true);
    // 0x40E00000 is the bit pattern of 7 as a 32-bit float. Decimal mode shows that stored text as
    // it is, while hex mode shows the encoded bytes, without the prefix.
    QCOMPARE(decimal.ValueText(gain), std::string("0x40E00000"));
    QCOMPARE(hex.ValueText(gain), std::string("40E00000"));
    QCOMPARE(decimal.ValueText(big), std::string("4294967296"));
    QCOMPARE(hex.ValueText(big), std::string("0x100000000"));
    QCOMPARE(decimal.ValueText(wide), std::string("-2147483649"));
    // -2147483649 is one below the 32-bit range; cut to 32 bits it would show as 0x7FFFFFFF, a
    // positive number. The 64-bit pattern keeps the sign.
    QCOMPARE(hex.ValueText(wide), std::string("0xFFFFFFFF7FFFFFFF"));
    QCOMPARE(ParamTreeRows::GetParamValueHex(wide), std::string("FFFFFFFF7FFFFFFF"));

    // What the editor takes the library encodes whole.
    const struct {
        // Points into the loaded request; the edits change the library's parameters, so a later
        // entry for the same parameter replaces the value of an earlier one.
        IParam* param;
        const char* typed;
        // Only tells how the typed digits are read: "100000000" is 2^32 with this flag, which
        // encodes as 0000000100000000.
        bool valuesInHex;
        const char* bytes;
    } edits[] = {
        {big, "18446744073709551615", false, "FFFFFFFFFFFFFFFF"},
        {big, "100000000", true, "0000000100000000"},
        {wide, "-9223372036854775808", false, "8000000000000000"},
        {wide, "9223372036854775807", false, "7FFFFFFFFFFFFFFF"},
        {gain, "1.5", false, "3FC00000"},
    };
    for (const auto& edit : edits) {
        // Follows the way of a typed value: the data type gives the kind, the kind and bit length
        // decide whether the text is taken, and only the resulting text goes to the parameter.
        const ParamValueEdit::Result result = ParamValueEdit::Check(
            edit.typed, ParamValueEdit::KindOf(edit.param->GetDataTypeCode()), edit.param->GetBitLength(),
            edit.valuesInHex);
        // Stops at a refused text and prints its reason; otherwise an empty value would be set and
        // the bytes compared below would mislead.
        QVERIFY2(result.Accepted(), result.reason.c_str());
        edit.param->SetValueStr(result.value.c_str());
        QCOMPARE(ParamTreeRows::GetParamValueHex(edit.param), std::string(edit.bytes));
    }
}

void ParamTreeRowsTest::bytesOfFieldsOfVaryingLength()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lengths.odx-d"));
    const QByteArray identical = "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>";
    // Builds a data object whose SHORT-NAME equals its ID and whose physical value equals the
    // coded one. Only the coded type differs between the objects, and that is what decides how the
    // length of the field is found.
    const auto dataObject = [&](const QByteArray& id, const QByteArray& type, const QByteArray& codedType) {
        return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>" + identical + codedType +
               "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + type + "\"/></DATA-OBJECT-PROP>";
    };
    // Besides the plain 8-bit number there are four ways to end a field: a zero byte after 2 to 8
    // bytes, a length byte in front, a length held by another parameter (LK), and the end of the
    // message.
    const QByteArray dataObjects =
        OdxIdenticalDataObject("U8", "A_UINT32", 8) +
        dataObject("Zero", "A_ASCIISTRING",
                   "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_ASCIISTRING\" TERMINATION=\"ZERO\" "
                   "xsi:type=\"MIN-MAX-LENGTH-TYPE\"><MIN-LENGTH>2</MIN-LENGTH><MAX-LENGTH>8</MAX-LENGTH>"
                   "</DIAG-CODED-TYPE>") +
        dataObject("Lead", "A_ASCIISTRING",
                   "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_ASCIISTRING\" xsi:type=\"LEADING-LENGTH-INFO-TYPE\">"
                   "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE>") +
        dataObject("Keyed", "A_UINT32",
                   "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"PARAM-LENGTH-INFO-TYPE\">"
                   "<LENGTH-KEY-REF ID-REF=\"LK\"/></DIAG-CODED-TYPE>") +
        dataObject("Rest", "A_ASCIISTRING",
                   "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_ASCIISTRING\" TERMINATION=\"END-OF-PDU\" "
                   "xsi:type=\"MIN-MAX-LENGTH-TYPE\"><MIN-LENGTH>0</MIN-LENGTH></DIAG-CODED-TYPE>");
    // Pair is a structure of two bytes, 119 = 0x77 and 136 = 0x88. Marked repeats it and closes
    // the list with 255 = 0xFF, a value that neither item starts with.
    const QByteArray dictionary =
        "<STRUCTURES><STRUCTURE ID=\"Pair\"><SHORT-NAME>Pair</SHORT-NAME><PARAMS>" + OdxValueParam("a", 0, "119", "U8") +
        OdxValueParam("b", 1, "136", "U8") +
        "</PARAMS></STRUCTURE></STRUCTURES><DYNAMIC-ENDMARKER-FIELDS><DYNAMIC-ENDMARKER-FIELD ID=\"Marked\">"
        "<SHORT-NAME>Marked</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"Pair\"/><DYN-END-DOP-REF ID-REF=\"U8\">"
        "<TERMINATION-VALUE>255</TERMINATION-VALUE></DYN-END-DOP-REF></DYNAMIC-ENDMARKER-FIELD>"
        "</DYNAMIC-ENDMARKER-FIELDS>";
    // The positions leave room for the values as loaded: Name takes 1 to 4 ("ABC" and a zero),
    // Counted 5 to 8 (a length byte and "ABC"), Length 9, Number 10 and 11 (4660 = 0x1234). The
    // length key is written out by hand because it needs the ID LK, which the coded type of Keyed
    // refers to.
    const QByteArray params =
        OdxValueParam("Name", 1, "ABC", "Zero") + OdxValueParam("Counted", 5, "ABC", "Lead") +
        "<PARAM xsi:type=\"LENGTH-KEY\" ID=\"LK\"><SHORT-NAME>Length</SHORT-NAME><BYTE-POSITION>9</BYTE-POSITION>"
        "<DOP-REF ID-REF=\"U8\"/></PARAM>" +
        OdxValueParam("Number", 10, "4660", "Keyed") + OdxValueParam("Items", 12, "", "Marked") +
        OdxValueParam("Rest", 15, "", "Rest");
    QVERIFY(WriteTestFile(path, OdxWithRequestParams(params, dataObjects, dictionary)));
    KvoSession session(nullptr);
    IUDSFunction* request = LoadFirstRequest(session, path);
    QVERIFY(request != nullptr);
    const auto param = [&](const char* name) { return request->FindParamByName(name); };
    // The calls below use these pointers without a further test, so a parameter that was not found
    // has to end the test here.
    QVERIFY(param("Name") && param("Counted") && param("Length") && param("Number") && param("Items") &&
            param("Rest"));

    // Each shows the bytes its value is sent as, not those of its length
    // alone (before: "4142", "03", "12", "77" and "00").
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Name")), std::string("41424300"));
    // 03 is the length byte in front, counting the three characters that follow it.
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Counted")), std::string("03414243"));
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Number")), std::string("1234"));
    // End-marked items: their value is their number, 0 as loaded, which
    // leaves the end mark alone; as many items go out as it says.
    QCOMPARE(ParamTreeRows(false, true).ValueText(param("Items")), std::string("0"));
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Items")), std::string("FF"));
    param("Items")->SetValueStr("2");
    // Two items of 77 88 and then the end mark FF. The number of items is not sent itself.
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Items")), std::string("77887788FF"));
    // No value, a minimum length of 0 and no end mark leave nothing to send, so the text is empty.
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Rest")), std::string());
    // The length key shows the bit length of its field.
    QCOMPARE(ParamTreeRows(false, true).ValueText(param("Length")), std::string("16"));
    // The same 16 as one byte in hex: the key holds the number of bits of Number, two bytes, and
    // not the number of bytes.
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Length")), std::string("10"));

    // A value typed in the window: its bytes, the end mark, and the key follows.
    param("Name")->SetValueStr("0x4142434445");
    // The hex text gives five bytes, the codes of "ABCDE", and the zero that ends the field is
    // added by the encoding.
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Name")), std::string("414243444500"));
    param("Number")->SetValueStr("0x123456");
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Number")), std::string("123456"));
    // Length was not touched: setting Number to three bytes made it 24, or 0x18. Whoever reads the
    // key after changing its field therefore gets the new length.
    QCOMPARE(ParamTreeRows(true, true).ValueText(param("Length")), std::string("0x18"));
    // The length follows the value here, and 0 needs no bytes, so the field disappears from the
    // message instead of showing 00.
    param("Number")->SetValueStr("0");
    QCOMPARE(ParamTreeRows::GetParamValueHex(param("Number")), std::string());
}

// A multiplexer whose key has a TEXTTABLE: the key's entries are its cases,
// named by the texts of their limits, and the bytes shown are those of the
// case that the library encodes for the key's value, also of the default case.
void ParamTreeRowsTest::textKeyShowsItsCaseByText()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("mux.odx-d"));
    QVERIFY(WriteTestFile(path, OdxTextKeyMultiplexer()));
    KvoSession session(nullptr);
    IUDSFunction* request = LoadFirstRequest(session, path);
    QVERIFY(request != nullptr);
    IParam* mux = request->FindParamByName("Mux");
    // The expected layout is Mux, one holder below it, and in the holder the key followed by the
    // conditional. The child counts are checked before the children are fetched by index.
    QVERIFY(mux != nullptr && mux->GetChildCount() == 1);
    IParam* holder = mux->GetChild(0);
    QVERIFY(holder->GetChildCount() == 2);
    IParam* key = holder->GetChild(0);
    IParam* cases = holder->GetChild(1);
    QVERIFY(key->IsKey() && cases->IsConditional());

    // The key's entries name the cases by the key's texts.
    std::vector<std::string> entries;
    // Rows() also returns the row of the key itself; only the entry rows are collected, since they
    // carry the texts.
    for (const ParamTreeRow& row : ParamTreeRows(false, true).Rows(key)) {
        if (row.kind == ParamTreeRow::Kind::Entry) {
            entries.push_back(row.columns[ParamName] + " = " + row.columns[ParamValue]);
        }
    }
    QCOMPARE(entries, (std::vector<std::string>{"One = 1", "Two = 2"}));

    // As loaded the key takes the first case's text; the entry "Two" (as
    // a double click on it sets) its case; a value of no case the default.
    QCOMPARE(std::string(key->GetValueStr()), std::string("1"));
    QCOMPARE(ParamTreeRows::GetParamValueHex(cases), std::string("C1"));
    // Looks the text up by the key's number, so the entry list and the selected case can be
    // compared by name as well.
    QCOMPARE(key->FindVTabText(key->GetValue(0), nullptr), std::string("One"));
    // Takes the start of the second entry's range, 2, as the key's new value. The conditional is
    // not touched; its selected case and its bytes follow from the key.
    key->SetValueStr(std::to_string(key->GetVTabValue(1)->GetRangeStart()).c_str());
    QCOMPARE(cases->SelectedCaseIndex(), size_t(1));
    QCOMPARE(ParamTreeRows::GetParamValueHex(cases), std::string("22"));
    // 0 belongs to neither entry, 1 or 2. The default case comes after the two cases of the
    // entries and so has index 2.
    key->SetValueStr("0");
    QCOMPARE(cases->SelectedCaseIndex(), size_t(2));
    QCOMPARE(ParamTreeRows::GetParamValueHex(cases), std::string("DD"));
}

void ParamTreeRowsTest::editorStartText()
{
    // An empty value would leave the editor blank, so it starts with a zero in the notation of the
    // mode. A text that is there, even a range, is passed on unchanged.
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
    // Types that are neither signed nor floating point, including None and byte fields, are edited
    // as unsigned numbers. The last line shows that an unknown code such as 999 gets the same
    // treatment and no error.
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::None)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(static_cast<uint32_t>(ParamDataType::ByteField)) == Kind::Unsigned);
    QVERIFY(ParamValueEdit::KindOf(999) == Kind::Unsigned);
}

// The .moc file is included after the class because Q_OBJECT stands in a .cpp file; without it the
// code that moc generates for the class would be missing at link time.
QTEST_GUILESS_MAIN(ParamTreeRowsTest)
#include "ParamTreeRowsTest.moc"
