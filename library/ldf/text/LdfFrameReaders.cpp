// The frame sections:
//   Frames {
//     NAME: ID, PUBLISHER[, SIZE] {
//       SIGNAL, OFFSET;                        (one line each)
//     }
//   }
//   Sporadic_frames { NAME: FRAME, FRAME, ...; }
//   Event_triggered_frames { NAME: [COLLISION_TABLE,] ID, FRAME, ...; }
//   Diagnostic_frames {
//     NAME: ID {                               (on one line)
//       SIGNAL, OFFSET;                        (one line each)
//     }
//   }
//   dynamic_frames { ID, ID, ...; }
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfPasses.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Reads the five kinds of frame section and ties frames to nodes, signals and one another. Four of
// the readers hand ReadLdfSection a callable that builds a frame, gives it to the file as owner
// and then registers the returned pointer in the common frame list; the dynamic-frame reader just
// collects ids. Names are resolved at once, so nodes and signals must be there before Frames, and
// unconditional frames before the sporadic and event-triggered ones. Some faults are only logged,
// while others set a read error, and most of those also end the section.
constexpr LdfSectionRules kFramesSection{"Frames", "Check frames section. Line(", LdfReadError::Frames, true};
constexpr LdfSectionRules kSporadicFramesSection{
    "Sporadic_frames", "Check sporadic frames section. Line(", LdfReadError::SporadicFrames, true};
constexpr LdfSectionRules kEventTriggeredFramesSection{"Event_triggered_frames",
    "Check event triggered frames section. Line(", LdfReadError::EventTriggeredFrames, true};
constexpr LdfSectionRules kDiagnosticFramesSection{
    "Diagnostic_frames", "Check diagnostic frames section. Line(", LdfReadError::DiagnosticFrames, false};
constexpr std::string_view kDynamicFramesKeyword = "dynamic_frames";

constexpr std::string_view kFrameHeaderSeparators = ": \t,{\r\n";
constexpr std::string_view kFrameSignalSeparators = ", ;{\t\r\n";
constexpr std::string_view kFrameListSeparators = " :;\t,\r\n";
constexpr std::string_view kDiagnosticSignalLineSeparators = " ,:;{\t\r\n";
constexpr std::string_view kDynamicFramesSeparators = " ,:\t;{}\r\n";

// The smallest and largest id an event-triggered frame may have.
constexpr uint32_t kFirstEventTriggeredId = 1;
// 59 is 0x3B, the last LIN id below the diagnostic ids 60 and 61.
constexpr uint32_t kLastEventTriggeredId = 59;

// The value of a hex literal ("0x" and hex digits); none when it does not
// fit a signed 32-bit number.
std::optional<uint32_t> HexLiteralValue(std::string_view literal)
{
    uint64_t value = 0;
    // The caller must have checked the literal with IsHexLiteral: the prefix is skipped and the
    // characters are not tested again.
    for (const char c : literal.substr(2)) {
        // Setting bit 0x20 turns a capital letter into a small one, so 'B' gives 1 + 10 = 11. For
        // "0x3B" the value goes from 3 to 3 * 16 + 11 = 59.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Tested after every digit, so the 64-bit value cannot overflow however long the literal
        // is.
        if (value > 0x7FFFFFFF) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// The value of a token of decimal digits only; none for any other token and
// for a value beyond 32 bits.
std::optional<uint32_t> DecimalValue(std::string_view token)
{
    // Without this test an empty token would count as the number 0.
    if (token.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFF) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

bool IsEventTriggeredId(uint32_t value)
{
    return value >= kFirstEventTriggeredId && value <= kLastEventTriggeredId;
}

// The id of an event-triggered frame entry: the first hex literal in range;
// when there is none, the first token after the name written in decimal
// digits in range (the LIN grammar allows both); 0 when neither is there.
uint8_t EventTriggeredId(const StringList& tokens)
{
    // Hex literals take precedence wherever they stand. For "E1: 0x3F, 12, F1" the literal is 63
    // and out of range, so the second loop runs: "0x3F" is not decimal, and 12 becomes the id.
    for (const std::string& token : tokens) {
        if (!IsHexLiteral(token)) {
            continue;
        }
        const std::optional<uint32_t> value = HexLiteralValue(token);
        if (value && IsEventTriggeredId(*value)) {
            return static_cast<uint8_t>(*value);
        }
    }
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::optional<uint32_t> value = DecimalValue(tokens[i]);
        if (value && IsEventTriggeredId(*value)) {
            return static_cast<uint8_t>(*value);
        }
    }
    // 0 lies outside the accepted range, so it cannot be mistaken for an id that was found.
    return 0;
}

// The name of a diagnostic frame's signal line as the diagnostic signals are
// named: 'MasterReq0' stands for 'MasterReqB0'. A name too short to hold the
// nine-character prefix is taken as it is.
std::string DiagnosticSignalName(const std::string& name)
{
    // Both "MasterReq" and "SlaveResp" have nine letters, so "SlaveResp7" is cut after them and
    // becomes "SlaveRespB7". Names that already carry the B are returned unchanged.
    constexpr size_t kPrefixLength = 9;
    if (name.compare(0, 10, "MasterReqB") == 0 || name.compare(0, 10, "SlaveRespB") == 0 ||
        name.size() < kPrefixLength) {
        return name;
    }
    return name.substr(0, kPrefixLength) + "B" + name.substr(kPrefixLength);
}

bool IsDynamicFrameId(const NetConfigLdfFile& file, uint8_t id)
{
    // These are the ids collected so far by AddPendingDynamicFrame, so an id counts as dynamic
    // only if it was added before the frame being checked.
    const std::vector<uint8_t>& ids = file.GetPendingDynamicFrames();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One Frames entry: the header and the signal lines of its block.
class FrameEntryReader {
public:
    FrameEntryReader(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
        : file_(file), line_(line), lines_(lines)
    {
    }

    bool operator()(const std::string& statement)
    {
        SplitByChars(statement, kFrameHeaderSeparators, tokens_);
        if (tokens_.empty()) {
            return true;
        }
        // Name, id and publisher are required. "F1: 16, Master, 8 {" gives four tokens, the last
        // being the size.
        if (tokens_.size() < 3) {
            return RefuseLdfSection(file_, LdfReadError::Frames, "Malformed frames section. Line(", lines_, line_);
        }
        auto frame = std::make_unique<LdfUnconditionalFrame>(tokens_[0]);
        const std::string& version = file_.GetProtocolVersionText();
        const auto id = static_cast<uint8_t>(ParseLdfUnsigned(tokens_[1]));
        // The new frame is not in the file yet, so a hit here is an earlier frame. The repeated id
        // is reported but the entry is still read.
        if (version == "2.0" && file_.LookupUnconditionalFrame(id) != nullptr && !IsDynamicFrameId(file_, id)) {
            file_.SetFramesWorkingFlag(true);
            LogLdfLine(file_, "WARNING. Two frames with same ID, which is not defined as dynamic frame ID. Line(",
                lines_, line_);
        }
        frame->SetId(id);
        if (LdfNode* publisher = file_.LookupNode(tokens_[2])) {
            frame->SetPublisher(publisher);
            // The node keeps a plain pointer to a frame that is still owned here. Moving the
            // unique_ptr into the file later leaves the object at the same address, so the pointer
            // stays good.
            publisher->AddPublishedFrame(frame.get());
        }
        const bool sized = tokens_.size() == 4;
        if (sized) {
            frame->SetSize(static_cast<uint8_t>(ParseLdfUnsigned(tokens_[3])));
        } else if (version == "2.2") {
            LogLdfLine(file_, "WARNING. Frame " + LogQuote(tokens_[0]) + " has not defined length. Line(", lines_, line_);
        }
        // Reading the signals moves the line number and overwrites line_, so both are saved for a
        // warning that must point at the header. The text is copied only when no size was given,
        // as the warning cannot occur otherwise.
        const uint64_t headerLine = lines_.GetLineNumber();
        const std::string header = sized ? std::string() : line_;
        ReadSignals(*frame);
        // A missing size can be worked out only after ReadSignals has attached the signals and
        // their offsets.
        if (!sized && !SetUndeclaredFrameSize(*frame)) {
            file_.AppendLog("WARNING. Frame " + frame->GetNameText() +
                            " has not defined length, and its signals do not fit in the " +
                            std::to_string(LdfFrameSizeOfId(frame->GetId())) + " bytes of its identifier " +
                            std::to_string(frame->GetId()) + ": the length is taken from its last signal. Line(" +
                            std::to_string(headerLine) + ") " + header + ".\r\n");
        }
        // The first call takes ownership and returns the plain pointer that the common list needs.
        // Calling it last keeps the frame out of its own duplicate check.
        file_.AddFrame(file_.AddUnconditionalFrame(std::move(frame)));
        return true;
    }

private:
    // A malformed signal line sets the code, but the read goes on.
    void ReadSignals(LdfUnconditionalFrame& frame)
    {
        while (ReadLdfBlockLine(file_, line_, code_, lines_) == LdfBlockLine::Member) {
            SplitByChars(code_, kFrameSignalSeparators, tokens_);
            if (tokens_.empty()) {
                continue;
            }
            if (tokens_.size() != 2) {
                LogLdfLine(file_, "Malformed frames section. Line(", lines_, line_);
                // Sets the code without making the entry return false, unlike a malformed header,
                // so later frames are still read.
                file_.SetReadError(LdfReadError::Frames);
                continue;
            }
            LdfStandardSignal* signal = file_.LookupStandardSignal(tokens_[0]);
            if (signal == nullptr) {
                LogLdfLine(file_, "WARNING. Missing signal definition: " + LogQuote(tokens_[0]) + ". Line(", lines_, line_);
                continue;
            }
            const auto offset = static_cast<uint16_t>(ParseLdfUnsigned(tokens_[1]));
            // Offset and frame are set on the signal as well as in the frame. A signal listed by a
            // second frame goes through these calls again, so the order of frames matters.
            signal->SetOffset(offset);
            frame.AddSignal(signal, offset);
            signal->SetFrame(&frame);
            // Subscribers come from the signal, so they must be known by now. A node that
            // subscribes to two signals of this frame is given the frame twice.
            for (LdfNode* subscriber : signal->GetSubscriberList()) {
                subscriber->AddSubscribedFrame(&frame);
            }
        }
    }

    NetConfigLdfFile& file_;
    std::string& line_;
    LdfLineReader& lines_;
    StringList tokens_;
    std::string code_;
};

} // namespace

bool ReadLdfFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    return ReadLdfSection(file, line, lines, kFramesSection, FrameEntryReader(file, line, lines));
}

bool ReadLdfSporadicFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    StringList tokens;
    return ReadLdfSection(file, line, lines, kSporadicFramesSection, [&](const std::string& statement) {
        SplitByChars(statement, kFrameListSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        // A repeated name is only reported; the second frame is added as well.
        if (file.LookupSporadicFrame(tokens[0]) != nullptr) {
            LogLdfLine(file, "WARNING. Sporadic frame with name " + LogQuote(tokens[0]) + " already exists. Line(", lines,
                line);
        }
        auto frame = std::make_unique<LdfSporadicFrame>(tokens[0]);
        // An undefined frame ends the read, once the entry is complete.
        bool result = true;
        for (size_t i = 1; i < tokens.size(); ++i) {
            if (LdfUnconditionalFrame* associated = file.LookupUnconditionalFrame(tokens[i])) {
                frame->AddFrame(associated);
            } else {
                // The loop goes on after an undefined frame, so each missing name of the entry is
                // logged and the frames that exist are kept.
                result = RefuseLdfSection(file, LdfReadError::SporadicFrames,
                    "Missing frame definition: " + LogQuote(tokens[i]) + ". Line(", lines, line);
            }
        }
        file.AddFrame(file.AddSporadicFrame(std::move(frame)));
        return result;
    });
}

bool ReadLdfEventTriggeredFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    StringList tokens;
    return ReadLdfSection(file, line, lines, kEventTriggeredFramesSection, [&](const std::string& statement) {
        SplitByChars(statement, kFrameListSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        if (tokens.size() < 2) {
            return RefuseLdfSection(file, LdfReadError::EventTriggeredFrames,
                "Malformed event triggered frames section. Line(", lines, line);
        }
        auto frame = std::make_unique<LdfEventTriggeredFrame>(tokens[0]);
        // The id is settled before the table test below, which compares the second token with it.
        frame->SetId(EventTriggeredId(tokens));
        // A table named here is a name only; the frame owns it.
        if (tokens[1] != tokens[0] && static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])) != frame->GetId()) {
            // In "E1: Table1, 16, F1" the second token does not match the id 16 and is taken as a
            // table name. In "E1: 16, F1" it parses to the id itself, so no table is made.
            frame->SetOwnedCollisionResolvingScheduleTable(std::make_unique<LdfScheduleTable>(tokens[1]));
        }
        // When a table is named, token 2 is the id and is looked up as a frame name like the rest.
        // AddFrame therefore has to cope with a null for names that have no frame.
        for (size_t i = 2; i < tokens.size(); ++i) {
            frame->AddFrame(file.LookupUnconditionalFrame(tokens[i]));
        }
        bool result = true;
        if (frame->GetFramesCount() == 0) {
            LogLdfLine(file,
                "WARNING. No unconditional frame defined to send by event triggered frame " + LogQuote(tokens[0]) +
                    ". Warning for line(",
                lines, line);
            // The lack of frames is an error for these two versions and just a warning for others.
            // The frame is added in either case, before the result is returned.
            const std::string& version = file.GetProtocolVersionText();
            if (version == "1.3" || version == "2.0") {
                file.SetReadError(LdfReadError::EventTriggeredFrames);
                result = false;
            }
        }
        // The unique_ptr is empty after the move, so the steps below work with the returned
        // pointer.
        LdfEventTriggeredFrame* added = file.AddEventTriggeredFrame(std::move(frame));
        file.AddFrame(added);
        // The first word of the line, used in the log in place of the whole line. Without a space,
        // find gives npos and substr takes the line in full.
        const std::string_view word = std::string_view(line).substr(0, line.find(' '));
        for (const LdfUnconditionalFrame* associated : added->GetFrameList()) {
            for (const LdfStandardSignal* signal : associated->GetSignalList()) {
                // In LIN the first data byte of a frame tied to an event-triggered one carries its
                // protected identifier, so a signal at offset 0 collides with it. Other offsets
                // are skipped, which is why the logged offset is 0.
                if (associated->GetOffsetOf(signal) != 0) {
                    continue;
                }
                LogLdfLine(file,
                    "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in "
                    "the first byte of signal - it must be reserved! " +
                        signal->GetNameText() + ": " + std::to_string(associated->GetOffsetOf(signal)) +
                        ". Warning for line(",
                    lines, word);
            }
        }
        return result;
    });
}

bool ReadLdfDiagnosticFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    // A file without a Diagnostic_signals section places the default ones.
    if (file.GetDiagnosticSignalsCount() == 0) {
        // Must come before the section is read, since the signal lines are resolved by name
        // against these signals.
        AddDefaultDiagnosticSignals(file);
    }
    StringList tokens;
    std::string code;
    return ReadLdfSection(file, line, lines, kDiagnosticFramesSection, [&](const std::string& statement) {
        SplitByChars(statement, kFrameHeaderSeparators, tokens);
        if (tokens.empty()) {
            return true;
        }
        if (tokens.size() != 2) {
            return RefuseLdfSection(file, LdfReadError::DiagnosticFrames,
                "Malformed diagnostic frames section. Line(", lines, line);
        }
        // Name and id are taken from the header before the loop below refills the same token list.
        auto frame = std::make_unique<LdfDiagnosticFrame>(tokens[0]);
        frame->SetId(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
        // A malformed signal line ends the read once the frame is complete.
        bool result = true;
        while (ReadLdfBlockLine(file, line, code, lines) == LdfBlockLine::Member) {
            SplitByChars(code, kDiagnosticSignalLineSeparators, tokens);
            if (tokens.empty()) {
                continue;
            }
            if (tokens.size() != 2) {
                // Unlike in the Frames section, a malformed signal line makes the entry fail here,
                // after the remaining lines of its block have been read.
                result = RefuseLdfSection(file, LdfReadError::DiagnosticFrames,
                    "Malformed diagnostic frames section. Line(", lines, line);
                continue;
            }
            // Converted before the lookup, so both spellings of a name find the same signal.
            const std::string name = DiagnosticSignalName(tokens[0]);
            LdfDiagnosticSignal* signal = file.LookupDiagnosticSignal(name);
            if (signal == nullptr) {
                LogLdfLine(file, "WARNING. Missing diagnostic signal definition: " + LogQuote(name) + ". Line(", lines, line);
                continue;
            }
            frame->AddSignal(signal);
            // The signal refers to the frame without owning it; the pointer outlives the move into
            // the file below.
            signal->SetFrame(frame.get());
            signal->SetOffset(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
        }
        file.AddFrame(file.AddDiagnosticFrame(std::move(frame)));
        return result;
    });
}

bool ReadLdfDynamicFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    if (line.compare(0, kDynamicFramesKeyword.size(), kDynamicFramesKeyword) != 0) {
        return RefuseLdfSection(file, LdfReadError::DynamicFrames, "Check dynamic frames section. Line(", lines,
            line);
    }
    // A copy is needed because ReadLine overwrites line while the section is being gathered. A
    // section that ends with "}" on its first line skips the loop.
    std::string statement = line;
    std::string code;
    while (!statement.empty() && statement.back() != '}') {
        if (!lines.ReadLine(line, code)) {
            // The end of the file before the closing brace leaves the pending list untouched, as
            // ids are added only once the section is complete.
            return false;
        }
        // Lines are joined with nothing in between, so the comma at a line's end is what keeps two
        // ids apart.
        statement += code;
    }
    const StringList tokens = SplitByChars(statement, kDynamicFramesSeparators);
    // Token 0 is the keyword. "dynamic_frames { 16, 17 }" adds 16 and 17, the ids that the Frames
    // reader then accepts as repeated.
    for (size_t i = 1; i < tokens.size(); ++i) {
        file.AddPendingDynamicFrame(static_cast<uint8_t>(ParseLdfUnsigned(tokens[i])));
    }
    return true;
}
