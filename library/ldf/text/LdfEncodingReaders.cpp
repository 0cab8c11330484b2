// The Signal_encoding_types and Signal_representation sections:
//   Signal_encoding_types {
//     NAME {
//       logical_value, VALUE[, "TEXT"];                   (one row per line)
//       physical_value, MIN, MAX, SCALE, OFFSET[, "UNIT"];
//       bcd_value;
//       ascii_value;
//     }
//   }
//   Signal_representation { ENCODING: SIGNAL, SIGNAL, ...; }
#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <map>
#include <memory>
#include <set>

namespace {

// Reads encoding types with their value rows, and links standard signals to those types.
// ReadLdfSection is given a callable for the statements of a section: EncodingEntryReader for the
// types, which also reads the rows of the block, and a lambda for the representations. The
// representation step finds types and signals by name, so both should be in the file by then.
// Plausibility checks run for three protocol versions and just log; malformed rows and unreadable
// scales or offsets make the read fail.
constexpr LdfSectionRules kEncodingTypesSection{"Signal_encoding_types", "Check signal encoding types section Line(",
    LdfReadError::SignalEncodingTypes, true};
constexpr LdfSectionRules kRepresentationSection{"Signal_representation",
    "Check signal representation section Line(", LdfReadError::SignalRepresentation, true};

constexpr std::string_view kEncodingHeaderSeparators = " {\t\r\n";
// Quotes are absent here because SplitQuoted handles them, which lets a text hold spaces and
// commas.
constexpr std::string_view kEncodingRowSeparators = " ,;\t\r\n";
constexpr std::string_view kRepresentationSeparators = " :;{\t,\r\n";

// The largest raw value that the plausibility checks accept.
constexpr int32_t kLargestEncodedValue = 65535;
// The physical-range tracker holding no range.
constexpr uint32_t kNoRange = 0xFFFFFFFF;

// The versions whose encodings get the plausibility checks.
bool IsStrictVersion(const NetConfigLdfFile& file)
{
    // Compares the exact text, so a version written in another way gets no plausibility warnings.
    const std::string& version = file.GetProtocolVersionText();
    return version == "1.3" || version == "2.0" || version == "2.2";
}

// True when the token holds a number with a fraction: a point that is not
// its first character, with a digit on both sides.
bool HasFraction(const std::string& token)
{
    // Judges the first point alone. "1.5" has digits at positions 0 and 2 and counts as a
    // fraction; "5." and ".5" do not.
    const size_t point = token.find('.');
    if (point == std::string::npos || point == 0) {
        return false;
    }
    const auto position = static_cast<int32_t>(point);
    return HasDigitNextTo(true, position, token) && HasDigitNextTo(false, position, token);
}

std::string WithoutQuotes(std::string text)
{
    ReplaceAll(text, "\"", "");
    return text;
}

// The texts of one bound's plausibility warnings.
struct BoundWarnings {
    const char* fraction;
    const char* range;
};

constexpr BoundWarnings kMinWarnings{"WARNING. Signal min values of encoding are floating point numbers. Warning for line(",
    "WARNING. Signal min values of encoding are bigger than 65535. Warning for line("};
constexpr BoundWarnings kMaxWarnings{"WARNING. Signal max values of encoding are floating point numbers. Warning for line(",
    "WARNING. Signal max values of encoding are bigger than 65535. Warning for line("};

// One encoding type: its header and the rows of its block.
class EncodingEntryReader {
public:
    // The strict flag is fixed here, so the protocol version must be known before the section is
    // read.
    EncodingEntryReader(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
        : file_(file), line_(line), lines_(lines), strict_(IsStrictVersion(file))
    {
    }

    bool operator()(const std::string& statement)
    {
        SplitByChars(statement, kEncodingHeaderSeparators, tokens_);
        if (tokens_.empty()) {
            return true;
        }
        if (tokens_.size() != 1) {
            return RefuseLdfSection(file_, LdfReadError::SignalEncodingTypes, "Check Signal Encoding Type:  Line(",
                lines_, line_);
        }
        // The name is moved out now because the row loop below reuses tokens_ and overwrites it.
        auto encoding = std::make_unique<LdfSignalEncodingType>(std::move(tokens_[0]));
        // Equal values in different encoding types do not conflict, so the texts start afresh with
        // each type.
        textsByValue_.clear();
        // A malformed row ends the read once the encoding type is complete.
        bool result = true;
        while (ReadLdfBlockLine(file_, line_, code_, lines_) == LdfBlockLine::Member) {
            SplitQuoted(code_, kEncodingRowSeparators, '"', '"', tokens_);
            if (tokens_.empty()) {
                continue;
            }
            const std::string& kind = tokens_[0];
            // The rows without arguments must stand alone; "ascii_value" followed by another token
            // falls through to the malformed case.
            if (tokens_.size() == 1 && kind == "ascii_value") {
                encoding->AddValue(std::make_unique<LdfValue>(LdfValueType::Ascii));
            } else if (tokens_.size() == 1 && kind == "bcd_value") {
                encoding->AddValue(std::make_unique<LdfValue>(LdfValueType::Bcd));
            } else if (tokens_.size() >= 2 && (kind == "logical_value" || kind == "0")) {
                // The digit 0 is accepted as another spelling of the keyword logical_value.
                encoding->AddValue(ReadLogicalValue());
            } else if (tokens_.size() >= 5 && kind == "physical_value") {
                // The result goes in by reference: a bad scale or offset fails the entry, yet the
                // value is still added.
                encoding->AddValue(ReadPhysicalValue(result));
            } else {
                result = RefuseLdfSection(file_, LdfReadError::SignalEncodingTypes,
                    "Malformed Signal Encoding Type row Line(", lines_, line_);
            }
        }
        // The type is added even after a malformed row, so its good rows are kept while the false
        // result is passed on.
        file_.AddSignalEncodingType(std::move(encoding));
        return result;
    }

private:
    void Warn(const char* text) { LogLdfLine(file_, text, lines_, line_); }

    // The plausibility warnings of one number token of a row; with eitherOne
    // a fraction hides the range warning. A token that holds no signed
    // 32-bit number cannot be judged and gives none.
    void CheckBound(const std::string& token, const BoundWarnings& warnings, bool eitherOne)
    {
        if (token[0] == '.') {
            return;
        }
        int32_t value = 0;
        if (!ParseLdfSigned32(TrimmedView(token), value)) {
            return;
        }
        // 65535 itself passes the range test below and 65536 is reported. The fraction has to be
        // judged on the text, since the parsed value is an integer.
        const bool fraction = HasFraction(token);
        if (fraction) {
            Warn(warnings.fraction);
        }
        if ((!fraction || !eitherOne) && value > kLargestEncodedValue) {
            Warn(warnings.range);
        }
    }

    std::unique_ptr<LdfValue> ReadLogicalValue()
    {
        if (strict_) {
            CheckBound(tokens_[1],
                {"WARNING. Signal values of encoding are floating point numbers. Warning for line(",
                    "WARNING. Signal values of encoding are bigger than 65535. Warning for line("},
                true);
        }
        auto value = std::make_unique<LdfLogicalValue>();
        // The value is stored for every version; the check above logs but does not alter it.
        value->SetSignalValue(ParseLdfUnsigned(TrimmedView(tokens_[1])));
        if (tokens_.size() == 3) {
            value->SetTextInfo(WithoutQuotes(tokens_[2]));
            // Looking up a new value creates an empty set, which counts as no conflict.
            std::set<std::string>& texts = textsByValue_[value->GetSignalValue()];
            // Take four rows of value 1 with the texts On, On, Off, On. The first two are quiet,
            // the third differs from the one stored text, and the fourth warns because two stored
            // texts mean that at least one differs.
            const bool differs = texts.size() > 1 || (texts.size() == 1 && *texts.begin() != value->GetTextInfoText());
            if (strict_ && differs) {
                Warn("WARNING. Two logic encoding parts have equal values but different info texts. Warning for line(");
            }
            // Inserted after the comparison, as a text stored earlier would be compared with
            // itself.
            texts.insert(value->GetTextInfoText());
        }
        return value;
    }

    std::unique_ptr<LdfValue> ReadPhysicalValue(bool& result)
    {
        if (strict_) {
            // Minimum and maximum are judged separately, and here a fraction does not suppress the
            // range warning, so one token can cause two.
            CheckBound(tokens_[1], kMinWarnings, false);
            CheckBound(tokens_[2], kMaxWarnings, false);
        }
        auto value = std::make_unique<LdfPhysicalValue>();
        value->SetMinValue(ParseLdfUnsigned(TrimmedView(tokens_[1])));
        value->SetMaxValue(ParseLdfUnsigned(TrimmedView(tokens_[2])));
        // Scale and offset are kept as written beside their numeric values, and are set even when
        // the conversion further down fails.
        value->SetScaleText(tokens_[3]);
        value->SetOffsetText(tokens_[4]);
        if (strict_) {
            // Compares with the preceding entry's maximum alone, so the order of rows matters.
            // After 0 to 100, an entry from 50 warns because 100 > 50, while one from 100 does
            // not. The comparison is signed, so a bound above 0x7FFFFFFF counts as negative.
            if (rangeEnd_ != kNoRange &&
                static_cast<int32_t>(rangeEnd_) > static_cast<int32_t>(value->GetMinValue())) {
                Warn("WARNING. Two or more physical encoding parts have overlapped value areas. Warning for line(");
            }
            // Updated after the test, which needs the previous maximum. A maximum of 0xFFFFFFFF
            // equals kNoRange and so switches off the comparison for the next entry.
            rangeEnd_ = value->GetMaxValue();
        }
        double number = 0.0;
        // The offset is tried only once the scale has converted. With a good scale and a bad
        // offset, the scale is set and the entry still fails.
        bool converted = ParseLdfDouble(TrimmedView(tokens_[3]), number);
        if (converted) {
            value->SetScale(number);
            converted = ParseLdfDouble(TrimmedView(tokens_[4]), number);
            if (converted) {
                value->SetOffset(number);
            }
        }
        if (!converted) {
            result = RefuseLdfSection(file_, LdfReadError::SignalEncodingTypes, "Malformed scale or offset value Line(",
                lines_, line_);
        }
        if (tokens_.size() == 6) {
            // Quotes go first and blanks second, so that blanks inside the quotes are trimmed too:
            // " km " becomes km. The view points into a temporary string, which lives until the
            // copy is made at the end of the expression.
            value->SetTextInfo(std::string(TrimmedView(WithoutQuotes(tokens_[5]))));
        }
        return value;
    }

    NetConfigLdfFile& file_;
    // The section reader's own line buffer, held by reference, so that log messages quote the row
    // being read and not the header.
    std::string& line_;
    LdfLineReader& lines_;
    const bool strict_;
    StringList tokens_;
    std::string code_;
    // The maximum of the last physical entry checked for overlap; it runs on
    // from one encoding type to the next.
    uint32_t rangeEnd_ = kNoRange;
    // The texts of the logical entries of the current encoding type, by value.
    std::map<uint32_t, std::set<std::string>> textsByValue_;
};

} // namespace

// Tells whether the character before or after the position is a digit. For "1.5" and position 1 it
// looks at index 0 or index 2. A negative position or a neighbour outside the text gives false.
bool HasDigitNextTo(bool before, int32_t position, std::string_view text)
{
    if (position < 0) {
        return false;
    }
    const auto at = static_cast<size_t>(position);
    if (before) {
        // The test for at least 1 must come first, because at - 1 would wrap around for position
        // 0.
        return at >= 1 && at - 1 < text.size() && IsAsciiDigit(text[at - 1]);
    }
    return at + 1 < text.size() && IsAsciiDigit(text[at + 1]);
}

bool ReadLdfSignalEncodingTypes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    return ReadLdfSection(file, line, lines, kEncodingTypesSection, EncodingEntryReader(file, line, lines));
}

bool ReadLdfSignalRepresentation(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    StringList tokens;
    return ReadLdfSection(file, line, lines, kRepresentationSection, [&](const std::string& statement) {
        SplitByChars(statement, kRepresentationSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        auto representation = std::make_unique<LdfSignalRepresentation>();
        // Token 0 is the encoding name and the tokens after it are signals.
        LdfSignalEncodingType* encoding = file.LookupSignalEncodingType(tokens[0]);
        if (encoding == nullptr) {
            LogLdfLine(file, "WARNING. Missing signal encoding type definition: " + LogQuote(tokens[0]) + ". Line(", lines,
                line, ".\n");
            file.AppendLog("Signal representation uses not defined signal encoding: " + LogQuote(tokens[0]) + ".\r\n");
            // An unknown encoding is created with its name and no values, so that the
            // representation and its signals have a type to refer to.
            encoding = file.AddSignalEncodingType(std::make_unique<LdfSignalEncodingType>(tokens[0]));
        }
        representation->SetEncodingType(encoding);
        for (size_t i = 1; i < tokens.size(); ++i) {
            LdfStandardSignal* signal = file.LookupStandardSignal(tokens[i]);
            if (signal == nullptr) {
                LogLdfLine(file, "WARNING. Missing signal definition: " + LogQuote(tokens[i]) + ". Line(", lines, line);
                // An unknown signal is left out with a warning; the rest of the entry is still
                // linked.
                continue;
            }
            // Signal, encoding type and representation are linked together here; leaving one call
            // out would make the three disagree about which signals use the type.
            signal->SetEncodingType(encoding);
            encoding->AddSignal(signal);
            representation->AddSignal(signal);
        }
        file.AddSignalRepresentation(std::move(representation));
        return true;
    });
}
