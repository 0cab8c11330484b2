// The Signals, Diagnostic_signals and Signal_groups sections:
//   Signals {
//     NAME: SIZE, INITIAL, PUBLISHER, SUBSCRIBER, ...;   (INITIAL: a number or {n, n, ...})
//   }
//   Diagnostic_signals {
//     NAME: SIZE, INITIAL;                                (one line each)
//   }
//   Signal_groups {
//     NAME: SIZE {
//       SIGNAL, GROUP_OFFSET;                             (one line each)
//     }
//   }
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <memory>

namespace {

// Turns the statements of three sections into signals and signal groups of a NetConfigLdfFile.
// Each reader hands ReadLdfSection its section rules and a callable; the callable takes one
// statement, splits it into tokens, fills the objects and returns true, or returns the result of
// RefuseLdfSection for a malformed one. The links are made by name while reading: signals look up
// nodes, and groups look up standard signals. So the nodes must be in the file before the signals
// and the signals before the groups, or the links are left out.
constexpr LdfSectionRules kSignalsSection{
    "Signals", "Check signals section. Line(", LdfReadError::Signals, true};
constexpr LdfSectionRules kDiagnosticSignalsSection{
    "Diagnostic_signals", "Check diagnostic signals section. Line(", LdfReadError::DiagnosticSignals, false};
constexpr LdfSectionRules kSignalGroupsSection{
    "Signal_groups", "Check signal groups section. Line(", LdfReadError::SignalGroups, true};

// Holds the comma and the space, yet "{1, 2}" has to stay one token; the SplitQuoted call
// therefore treats the braces as quotes.
constexpr std::string_view kSignalSeparators = " :\t,;{\r\n";
// Splits the initial-value token once more: "{1, 2, 3}" gives 1, 2 and 3, a scalar "5" just 5.
constexpr std::string_view kInitialValueSeparators = ", {}\r\n";
constexpr std::string_view kDiagnosticSignalSeparators = " ,;:{\t\r\n";
constexpr std::string_view kGroupHeaderSeparators = ": {\t\r\n";
constexpr std::string_view kGroupMemberSeparators = ", ;{\t\r\n";

// The node of the name, trimmed at both ends; null when none has it.
LdfNode* LookupTrimmedNode(const NetConfigLdfFile& file, std::string& name)
{
    // Trims the caller's string in place, so the token itself changes.
    Trim(name);
    return file.LookupNode(name);
}

// The size warnings of the strict versions, for the stored 8-bit size.
void CheckSignalSize(NetConfigLdfFile& file, const LdfStandardSignal& signal, bool array,
    const LdfLineReader& lines, const std::string& line)
{
    const unsigned size = signal.GetSize();
    if (array) {
        // Sizes 8, 16, 24 up to 64 pass. 12 fails on the remainder 4 and 72 on the limit; 0 needs
        // its own test because 0 % 8 is 0.
        if (size % 8 != 0 || size == 0 || size > 64) {
            LogLdfLine(file,
                "WARNING. Byte array signal with size different than required - the size is equal to " +
                    std::to_string(size) +
                    " bits. It should be a multiply of 8, but not larger than 64. Warning for line(",
                lines, line);
        }
    } else if (size == 0) {
        LogLdfLine(file, "WARNING. Scalar signal with size lower than 1 bits. Warning for line(", lines, line);
    } else if (size > 16) {
        LogLdfLine(file, "WARNING. Scalar signal with size bigger than 16 bits. Warning for line(", lines, line);
    }
}

// One Signals entry: name, size, initial value, publisher, subscribers.
class SignalEntryReader {
public:
    // The version is asked once, here, so it must be known before the section is read. The line is
    // held by reference, so that a message shows its text at the time of logging.
    SignalEntryReader(NetConfigLdfFile& file, std::string& line, const LdfLineReader& lines)
        : file_(file), line_(line), lines_(lines), strict_(IsLdfVersion20Or22(file))
    {
    }

    bool operator()(const std::string& statement)
    {
        SplitQuoted(statement, kSignalSeparators, '{', '}', tokens_);
        if (tokens_.empty() || (tokens_.size() == 1 && tokens_[0] == "{")) {
            return true;
        }
        // Name, size, initial value and publisher are required, subscribers are not: "S: 8, 0, M"
        // has four tokens and passes. The test comes before the signal is created, so a refused
        // entry adds nothing to the file.
        if (tokens_.size() < 4) {
            return RefuseLdfSection(file_, LdfReadError::Signals, "Malformed signals section. Line(", lines_, line_);
        }
        // The file takes ownership and the returned pointer serves for the rest of the entry. The
        // name is moved out of tokens_[0], which must not be read after this.
        LdfStandardSignal* signal = file_.AddStandardSignal(std::make_unique<LdfStandardSignal>(std::move(tokens_[0])));
        signal->SetSize(static_cast<uint8_t>(ParseLdfUnsigned(tokens_[1])));
        // The brace decides, not the number of values: "{5}" is an array with one value, "5" a
        // scalar.
        const bool array = tokens_[2].find('{') != std::string::npos;
        file_.SetSignalsWorkingFlag(array);
        SplitByChars(tokens_[2], kInitialValueSeparators, values_);
        for (const std::string& value : values_) {
            signal->AddInitialValue(static_cast<uint16_t>(ParseLdfUnsigned(value)));
        }
        if (strict_) {
            CheckSignalSize(file_, *signal, array, lines_, line_);
        }
        // A name that no node has gives a null publisher; the entry is kept all the same.
        signal->SetPublisher(LookupTrimmedNode(file_, tokens_[3]));
        // Tokens from index 4 on are subscribers. Each link is made on both sides, signal and
        // node; a name without a node is skipped without a message.
        for (size_t i = 4; i < tokens_.size(); ++i) {
            if (LdfNode* subscriber = LookupTrimmedNode(file_, tokens_[i])) {
                signal->AddSubscriber(subscriber);
                subscriber->AddSubscribedSignal(signal);
            }
        }
        file_.AddSignal(signal);
        return true;
    }

private:
    NetConfigLdfFile& file_;
    std::string& line_;
    const LdfLineReader& lines_;
    const bool strict_;
    StringList tokens_;
    StringList values_;
};

} // namespace

bool ReadLdfSignals(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    // The entry reader refers to the same line and lines that ReadLdfSection gets, so both work on
    // one reading position.
    return ReadLdfSection(file, line, lines, kSignalsSection, SignalEntryReader(file, line, lines));
}

bool ReadLdfDiagnosticSignals(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    const bool strict = IsLdfVersion20Or22(file);
    StringList tokens;
    return ReadLdfSection(file, line, lines, kDiagnosticSignalsSection, [&](const std::string& statement) {
        SplitByChars(statement, kDiagnosticSignalSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        // Exactly three tokens, so an array is refused here: "N: 8, {1,2}" splits into four.
        if (tokens.size() != 3) {
            return RefuseLdfSection(file, LdfReadError::DiagnosticSignals,
                "Malformed diagnostic signals section. Line(", lines, line);
        }
        // The name is copied, not moved, because the warning below still quotes tokens[0].
        LdfDiagnosticSignal* signal = file.AddDiagnosticSignal(std::make_unique<LdfDiagnosticSignal>(tokens[0]));
        signal->SetSize(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
        if (strict && signal->GetSize() != 8) {
            LogLdfLine(file,
                "WARNING. Diagnostic signal with size not equal 8 bits: " + LogQuote(tokens[0]) + ". Warning for line (",
                lines, line);
        }
        Trim(tokens[2]);
        signal->AddInitialValue(static_cast<uint8_t>(ParseLdfUnsigned(tokens[2])));
        file.AddSignal(signal);
        return true;
    });
}

bool ReadLdfSignalGroups(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    StringList tokens;
    std::string code;
    return ReadLdfSection(file, line, lines, kSignalGroupsSection, [&](const std::string& statement) {
        SplitByChars(statement, kGroupHeaderSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        if (tokens.size() != 2) {
            return RefuseLdfSection(file, LdfReadError::SignalGroups, "Malformed signal groups section. Line(",
                lines, line);
        }
        // Owned here until the members are read. The address that the signals get below stays
        // valid, since moving the unique_ptr into the file does not move the group.
        auto group = std::make_unique<LdfSignalGroup>(tokens[0]);
        group->SetSize(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
        // A malformed member line ends the read, but only once the group is
        // complete: its other members are still read.
        bool result = true;
        // The callable reads the member lines itself. Any result other than Member ends the loop,
        // and the group is stored then too.
        while (ReadLdfBlockLine(file, line, code, lines) == LdfBlockLine::Member) {
            // Overwrites the header's tokens; the group's name and size have been taken from them
            // by now.
            SplitByChars(code, kGroupMemberSeparators, tokens);
            if (tokens.empty()) {
                continue;
            }
            if (tokens.size() != 2) {
                result = RefuseLdfSection(file, LdfReadError::SignalGroups,
                    "Malformed signal groups section. Line(", lines, line);
                continue;
            }
            // An unknown signal is logged and skipped but, unlike a malformed line, leaves the
            // result as it is.
            LdfStandardSignal* signal = file.LookupStandardSignal(tokens[0]);
            if (signal == nullptr) {
                LogLdfLine(file, "Missing signal definition: " + LogQuote(tokens[0]) + ". Line(", lines, line);
                continue;
            }
            // Offset and group are set on the signal itself, so a signal listed in two groups is
            // given those of the later one last.
            signal->SetGroupOffset(static_cast<uint16_t>(ParseLdfUnsigned(tokens[1])));
            group->AddSignal(signal);
            signal->SetSignalGroup(group.get());
        }
        file.AddSignalGroup(std::move(group));
        return result;
    });
}
