// Every LDF file of the corpus: its unconditional frames, event-triggered
// frames and signal encodings as read equal a plain reading of their
// sections in the test, and the file loaded through NetConfig::LoadLdf is
// one LIN network whose messages are those frames and whose signals carry
// those encodings as value tables. Every file that an independent LIN reader
// reads (its table beside the corpus) loads here, with the frames it lists.
#include "LdfCorpus.h"

#include "ldf/LdfFileFormat.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "netmodel/NetVTabValue.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ldftest::SectionBody;
using ldftest::WithoutComments;

// Base 0 lets the prefix decide: "0x10" is 16, "16" is 16 and "010" is octal 8. Text that does not
// start with a number gives 0 rather than an error.
unsigned Number(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 0));
}

// Removes every quote in the text, not just the outer pair.
std::string Unquoted(std::string text)
{
    ReplaceAll(text, "\"", "");
    return text;
}

// A frame as a line of text: "name id size: signal@offset ...".
using Frames = std::vector<std::string>;
// Encoding name -> its entries, each as a text: "L value text",
// "P min max scale offset text", "B", "A".
using Encodings = std::map<std::string, std::vector<std::string>>;

// The expected side of the comparisons, gained with regular expressions and token splitting and
// without NetConfigLdfFile. Its texts must have exactly the form that FramesRead and EntryText
// produce, so a change of format has to be made on both sides.
struct PlainFile {
    Frames frames;
    std::vector<std::string> eventTriggered; // "name id"
    Encodings encodings;
    // A signal that is represented twice keeps the encoding named last.
    std::map<std::string, std::string> representation; // signal -> encoding
    // Holds a name as often as it is declared, so that positions agree with the signals of the
    // loaded network.
    std::vector<std::string> signals;                  // standard signals in order
};

// Reads the sections in a fixed order: signals first, because frames leave out members that are
// not declared there and need the signal sizes to work out a missing frame length. Text behind the
// point where the library stops reading is cut off beforehand, so a file that is read in part is
// compared in that part.
PlainFile ReadPlainly(const std::string& path)
{
    size_t size = 0;
    const auto bytes = ReadFileContents(path, size);
    const std::string code = WithoutComments(ldftest::CorpusTextAsRead(path, std::string(bytes.get(), size)));
    PlainFile plain;

    std::map<std::string, unsigned> sizes;
    // Takes the name and the size, up to the first comma; whatever follows in the statement is not
    // needed here.
    static const std::regex signal("^\\s*([^\\s:]+)\\s*:\\s*([^,\\s]+)");
    for (const std::string& statement : SplitByChars(SectionBody(code, "Signals"), ";")) {
        std::smatch match;
        if (std::regex_search(statement, match, signal)) {
            plain.signals.push_back(match[1]);
            // The size is kept in 8 bits, so 260 would count as 4. emplace leaves an existing
            // entry alone, so a signal declared twice keeps its first size although both
            // declarations are in the list.
            sizes.emplace(match[1], Number(match[2]) % 256);
        }
    }

    const std::string frames = SectionBody(code, "Frames");
    // Group 1 is the frame's name, 2 its id, 3 the publisher, 5 the optional length and 6 the
    // members between the braces. Group 4 exists just to make the length and its comma optional
    // together.
    static const std::regex frame("([^\\s:;{}]+)\\s*:\\s*([^,\\s]+)\\s*,\\s*([^,\\s{]+)\\s*(,\\s*([^\\s{]+)\\s*)?\\{([^}]*)\\}");
    static const std::regex member("([^,\\s;]+)\\s*,\\s*([^;\\s]+)\\s*;");
    // A signal placed twice keeps the offset of its last placement.
    std::map<std::string, unsigned> offsets;
    // A pass of its own over all frames, because the offset has to be final before the first line
    // is written. If a signal is at 0 in the first frame and at 8 in the second, both lines show
    // "@8".
    for (auto it = std::sregex_iterator(frames.begin(), frames.end(), frame); it != std::sregex_iterator(); ++it) {
        const std::string members = (*it)[6];
        for (auto m = std::sregex_iterator(members.begin(), members.end(), member); m != std::sregex_iterator(); ++m) {
            if (sizes.count((*m)[1]) != 0) {
                // Offsets are kept in 16 bits, so 65537 would count as 1.
                offsets[(*m)[1]] = Number((*m)[2]) % 65536;
            }
        }
    }
    for (auto it = std::sregex_iterator(frames.begin(), frames.end(), frame); it != std::sregex_iterator(); ++it) {
        // Must be a named string: the iterators of the loop below point into it and would dangle
        // on a temporary.
        const std::string members = (*it)[6];
        std::string text;
        unsigned last = 0;
        unsigned endBit = 0;
        for (auto m = std::sregex_iterator(members.begin(), members.end(), member); m != std::sregex_iterator(); ++m) {
            // The same test as in the first pass; without it, the look-ups below would create
            // entries of size 0 for undeclared names.
            if (sizes.count((*m)[1]) == 0) {
                continue;
            }
            const unsigned offset = offsets[(*m)[1]];
            text += " " + (*m)[1].str() + "@" + std::to_string(offset);
            // The byte in which this signal ends, rounded up: offset 10 and size 4 give (10 + 4 +
            // 7) / 8 = 2. It is overwritten by each member, so it ends with the one written last,
            // while endBit keeps the highest end of all.
            last = (offset + sizes[(*m)[1]] + 7) / 8;
            endBit = std::max(endBit, offset + sizes[(*m)[1]]);
        }
        // Without a declared length: the length of the LIN identifier (ids
        // 0-31 2 bytes, 32-47 4, 48-63 8) when the signals fit in it, else
        // the bytes up to the end of the last signal.
        const unsigned id = Number((*it)[2]) % 256;
        const unsigned byId = id < 32 ? 2 : id < 48 ? 4 : id < 64 ? 8 : 0;
        // Id 32 stands for 4 bytes, or 32 bits. If the signals end at bit 32 the length is 4; if
        // the last one ends at bit 40, it no longer fits and the length is 5. An id of 64 or more
        // has no length of its own and goes straight to the end of the last signal. A frame
        // without signals takes the length of its id.
        const unsigned undeclared = byId != 0 && endBit <= 8 * byId ? byId : last % 256;
        // A declared length wins even when the signals do not fit in it.
        const unsigned frameSize = (*it)[5].matched ? Number((*it)[5]) % 256 : undeclared;
        plain.frames.push_back((*it)[1].str() + " " + std::to_string(id) + " " + std::to_string(frameSize) + ":" +
                               text);
    }

    static const std::regex hexId("^0x[0-9a-fA-F]+$");
    static const std::regex decimalId("^[0-9]+$");
    for (const std::string& statement : SplitByChars(SectionBody(code, "Event_triggered_frames"), ";")) {
        const StringList tokens = SplitByChars(statement, " \t\r\n:,");
        // Passes over the blank remainder behind the last semicolon, and anything else too short
        // to hold a name and one more word.
        if (tokens.size() < 2) {
            continue;
        }
        unsigned id = 0;
        // Hexadecimal tokens are tried first over the whole statement, and a decimal one counts
        // only when none was found. "E : 5, 0x37" therefore gives 55 and not 5. With no number
        // from 1 to 59 the id stays 0.
        for (const std::string& token : tokens) {
            if (std::regex_match(token, hexId) && Number(token) >= 1 && Number(token) <= 59) {
                id = Number(token);
                break;
            }
        }
        // Starts behind the name, and the test of id in the condition ends the loop at the first
        // fit.
        for (size_t i = 1; id == 0 && i < tokens.size(); ++i) {
            if (std::regex_match(tokens[i], decimalId) && Number(tokens[i]) >= 1 && Number(tokens[i]) <= 59) {
                id = Number(tokens[i]);
            }
        }
        plain.eventTriggered.push_back(tokens[0] + " " + std::to_string(id));
    }

    const std::string encodings = SectionBody(code, "Signal_encoding_types");
    static const std::regex encoding("([^\\s{};]+)\\s*\\{([^}]*)\\}");
    for (auto it = std::sregex_iterator(encodings.begin(), encodings.end(), encoding); it != std::sregex_iterator();
         ++it) {
        if (plain.encodings.count((*it)[1]) != 0) {
            continue; // look-ups find the first encoding type of a name
        }
        // Creates the entry even when the braces are empty, so an encoding without values is still
        // expected to exist.
        std::vector<std::string>& entries = plain.encodings[(*it)[1]];
        for (const std::string& row : SplitByChars((*it)[2].str(), ";")) {
            const StringList tokens = SplitQuoted(row, " ,\t\r\n", '"', '"');
            if (tokens.empty()) {
                continue;
            }
            if (tokens[0] == "logical_value") {
                // The number is written anew from its value, so "0x0A" and "10" give the same
                // entry. The text is optional: without exactly three tokens it is empty.
                entries.push_back("L " + std::to_string(Number(tokens[1])) + " " +
                                  (tokens.size() == 3 ? Unquoted(tokens[2]) : ""));
            } else if (tokens[0] == "physical_value") {
                // Minimum and maximum are turned into numbers, but scale and offset stay as
                // written, because the other side supplies them as text through GetScaleText and
                // GetOffsetText. Six tokens mean that the optional text is there; it is trimmed,
                // unlike the text of a logical value.
                entries.push_back("P " + std::to_string(Number(tokens[1])) + " " + std::to_string(Number(tokens[2])) +
                                  " " + tokens[3] + " " + tokens[4] + " " +
                                  (tokens.size() == 6 ? std::string(TrimmedView(Unquoted(tokens[5]))) : ""));
            } else {
                entries.push_back(tokens[0] == "bcd_value" ? "B" : "A");
            }
        }
    }

    // The first token is the encoding and the others are the signals that use it: "Enc: A, B" maps
    // both A and B to Enc.
    for (const std::string& statement : SplitByChars(SectionBody(code, "Signal_representation"), ";")) {
        const StringList tokens = SplitByChars(statement, " \t\r\n:,");
        for (size_t i = 1; i < tokens.size(); ++i) {
            plain.representation[tokens[i]] = tokens[0];
        }
    }
    return plain;
}

// Writes the frames the library has read in the same form as ReadPlainly, with the members in the
// order of the frame, so that the two lists can be compared directly.
Frames FramesRead(const NetConfigLdfFile& file)
{
    Frames frames;
    for (size_t i = 0; i < file.GetUnconditionalFramesCount(); ++i) {
        const ILdfUnconditionalFrame* frame = file.GetUnconditionalFrame(i);
        std::string text = std::string(frame->GetName()) + " " + std::to_string(frame->GetId()) + " " +
                           std::to_string(frame->GetSize()) + ":";
        for (size_t j = 0; j < frame->GetSignalsCount(); ++j) {
            text += " " + std::string(frame->GetSignal(j)->GetName()) + "@" +
                    std::to_string(frame->GetSignal(j)->GetOffset());
        }
        frames.push_back(text);
    }
    return frames;
}

// Counterpart of the entry texts in ReadPlainly. The casts pick out the two kinds that carry data;
// the remaining ones are told apart by their type alone.
std::string EntryText(const ILdfValue* value)
{
    if (const auto* logical = dynamic_cast<const ILdfLogicalValue*>(value)) {
        return "L " + std::to_string(logical->GetSignalValue()) + " " + logical->GetTextInfo();
    }
    if (const auto* physical = dynamic_cast<const ILdfPhysicalValue*>(value)) {
        return "P " + std::to_string(physical->GetMinValue()) + " " + std::to_string(physical->GetMaxValue()) + " " +
               physical->GetScaleText() + " " + physical->GetOffsetText() + " " + physical->GetTextInfo();
    }
    return value->GetType() == LdfValueType::Bcd ? "B" : "A";
}

Encodings EncodingsRead(const NetConfigLdfFile& file)
{
    Encodings encodings;
    for (size_t i = 0; i < file.GetSignalEncodingTypesCount(); ++i) {
        const ILdfSignalEncodingType* encoding = file.GetSignalEncodingType(i);
        // Keeps the first encoding of a name, as ReadPlainly does; merging the entries of both
        // would give a list that neither has.
        if (encodings.count(encoding->GetName()) != 0) {
            continue;
        }
        std::vector<std::string>& entries = encodings[encoding->GetName()];
        for (size_t j = 0; j < encoding->GetValuesCount(); ++j) {
            entries.push_back(EntryText(encoding->GetValue(j)));
        }
    }
    return encodings;
}

// A value-table entry as the encoding entry it stands for ("L", "P", "B",
// "A" with range and text).
std::string VTabText(const INetVTabValue* value)
{
    // The kind is asked of NetVTabValue, so the cast relies on the network having created its
    // entries as that class. It is printed as a number, which VTabTextOf has to match: 0 logical,
    // 1 physical, 2 bcd, 3 ascii.
    const auto kind = static_cast<const NetVTabValue*>(value)->GetKind();
    std::ostringstream text;
    text << static_cast<unsigned>(kind) << " " << value->GetRangeStart() << "-" << value->GetRangeEnd() << " "
         << value->GetText();
    return text.str();
}

// Turns an encoding entry into the text that VTabText gives for the loaded table: "L 5 Door open"
// becomes "0 5-5 Door open", and "P 1 254 1 0 lux" becomes "1 1-254 lux". Scale and offset are
// dropped, since VTabText does not show them.
std::string VTabTextOf(const std::string& entry)
{
    const StringList parts = SplitByChars(entry, " ");
    // Returns what follows the blank with the given number: rest(2) skips the letter and the
    // value, rest(5) the letter, both limits, scale and offset. It cuts the entry itself instead
    // of joining the parts again, so blanks inside the text survive.
    const auto rest = [&](size_t from) {
        std::string text;
        const size_t skip = entry.find(' ');
        size_t at = skip;
        for (size_t i = 1; i < from && at != std::string::npos; ++i) {
            at = entry.find(' ', at + 1);
        }
        text = at == std::string::npos ? "" : entry.substr(at + 1);
        return text;
    };
    if (entry[0] == 'L') {
        return "0 " + parts[1] + "-" + parts[1] + " " + rest(2);
    }
    if (entry[0] == 'P') {
        return "1 " + parts[1] + "-" + parts[2] + " " + rest(5);
    }
    // Neither kind has a range or text in the LDF entry, so the expected row consists of fixed
    // words and a range of 0-0.
    return entry[0] == 'B' ? "2 0-0 bcd value" : "3 0-0 ascii value";
}

// Adds nothing to the base; it gives these tests a suite name of their own and inherits the skip
// for an absent corpus.
class LdfCorpusFramesTest : public ldftest::LdfCorpusFileTest {};

TEST_P(LdfCorpusFramesTest, FramesAndEncodingsAsWritten)
{
    PlainFile plain = ReadPlainly(GetParam());
    NetConfigLdfFile file;
    // A load that fails without a single frame is expected to leave nothing behind, so all
    // expectations become empty. A load that fails after reading frames is still compared with the
    // plain reading.
    if (!file.Load(GetParam().c_str()) && file.GetUnconditionalFramesCount() == 0) {
        plain = PlainFile{};
    }
    EXPECT_EQ(FramesRead(file), plain.frames);
    std::vector<std::string> eventTriggered;
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        eventTriggered.push_back(std::string(frame->GetName()) + " " + std::to_string(frame->GetId()));
    }
    EXPECT_EQ(eventTriggered, plain.eventTriggered);
    Encodings expected = plain.encodings;
    for (const auto& [signal, encoding] : plain.representation) {
        expected[encoding]; // an encoding type that only a representation names is created empty
    }
    EXPECT_EQ(EncodingsRead(file), expected);
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        const ILdfStandardSignal* signal = file.GetStandardSignal(i);
        if (file.FindStandardSignalByName(signal->GetName()) != signal) {
            continue; // a later signal of the same name is never bound
        }
        const auto bound = plain.representation.find(signal->GetName());
        // A signal without an encoding counts as an empty name, which is also what is expected
        // when no representation mentions it.
        const std::string encoding = signal->GetEncodingType() != nullptr ? signal->GetEncodingType()->GetName() : "";
        EXPECT_EQ(encoding, bound != plain.representation.end() ? bound->second : "") << signal->GetName();
    }
}

// Loads the file twice, through NetConfig and directly as NetConfigLdfFile, and uses the direct
// load to know whether the network must exist and what its name is.
TEST_P(LdfCorpusFramesTest, LoadsAsLinNetwork)
{
    // The configuration receives a pointer to this table, so the table has to outlive it. Being
    // static, it also serves the cases of all files.
    static const NetFileFormats formats{LdfFileFormat()};
    NetConfig config(&formats);
    const NetLoadResult result = config.LoadLdf(GetParam().c_str());
    NetConfigLdfFile file;
    const bool loaded = file.Load(GetParam().c_str());
    EXPECT_EQ(result, loaded ? NetLoadResult::Ok : NetLoadResult::Failed) << config.GetLog();
    // Holds before the failure is handled: a file that fails to load is still counted, although it
    // yields no database.
    EXPECT_EQ(config.GetLdfFileCount(), 1u);
    if (!loaded) {
        EXPECT_EQ(config.GetDataBaseCount(), 0u);
        return;
    }
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const INetDataBase* database = config.GetDataBase(0);
    EXPECT_EQ(database->GetProtocol(), NetProtocol::Lin);
    EXPECT_STREQ(database->GetName(), file.GetNetworkName());

    Frames messages;
    for (size_t i = 0; i < database->GetMessageCount(); ++i) {
        const INetMessage* message = database->GetMessage(i);
        std::string text = std::string(message->GetName()) + " " + std::to_string(message->GetId()) + " " +
                           std::to_string(message->GetSize()) + ":";
        for (size_t j = 0; j < message->GetSignalCount(); ++j) {
            text += " " + std::string(message->GetSignal(j)->GetName()) + "@" +
                    std::to_string(message->GetSignal(j)->GetStartBit());
        }
        messages.push_back(text);
    }
    // A signal placed in two frames keeps its last offset.
    Frames frames = FramesRead(file);
    EXPECT_EQ(messages.size(), frames.size());
    if (file.GetStandardSignalsCount() > 0) {
        const Frames plainFrames = ReadPlainly(GetParam()).frames;
        EXPECT_EQ(frames, plainFrames);
    }

    const PlainFile plain = ReadPlainly(GetParam());
    // An assertion rather than an expectation, because the loop below uses the same index in
    // plain.signals.
    ASSERT_EQ(database->GetSignalCount(), plain.signals.size());
    for (size_t i = 0; i < database->GetSignalCount(); ++i) {
        const INetSignal* signal = database->GetSignal(i);
        EXPECT_EQ(signal->GetName(), plain.signals[i]);
        std::vector<std::string> table;
        for (size_t j = 0; j < signal->GetVTabValueCount(); ++j) {
            table.push_back(VTabText(signal->GetVTabValue(j)));
        }
        std::vector<std::string> expected;
        const auto bound = plain.representation.find(plain.signals[i]);
        // Of several signals with one name, just the one found by name carries the encoding. For
        // the others the expected table stays empty, which the comparison after this block then
        // checks.
        if (bound != plain.representation.end() && database->FindSignalByName(signal->GetName()) == signal) {
            // An encoding that only a representation names has no entry in the plain reading,
            // where at() would throw; its table is expected to be empty.
            for (const std::string& entry : plain.encodings.count(bound->second) ? plain.encodings.at(bound->second)
                                                                                 : std::vector<std::string>{}) {
                expected.push_back(VTabTextOf(entry));
            }
            EXPECT_EQ(signal->GetExtraText(), bound->second);
        }
        // Stands outside the condition so that a signal without an encoding is also checked,
        // namely for having no table.
        EXPECT_EQ(table, expected) << plain.signals[i];
    }
}

// The rows of the independent reader's table (../expect/ldf-ldfparser.tsv
// beside the corpus) for one file: its status ("ok", "refused", or empty
// when the file has no row) and its frames as "name id length publisher
// signal@offset:width,..." with the signals sorted by name.
struct IndependentReading {
    std::string status;
    std::vector<std::string> frames;
};

// False means that the table itself cannot be read, which skips the test. A table without a row
// for the file returns true with an empty status, which the test treats as a failure.
bool ReadIndependentReading(const std::string& path, IndependentReading& reading)
{
    const std::string table = std::string(QUARVEL_CORPUS_DIR) + "/../expect/ldf-ldfparser.tsv";
    size_t size = 0;
    const auto bytes = ReadFileContents(table, size);
    if (bytes == nullptr) {
        return false;
    }
    // The key of a row is the path below the corpus folder with forward slashes, whatever the
    // platform uses. The path is worked out from the text alone, without asking the file system.
    const std::string file =
        std::filesystem::path(path).lexically_relative(QUARVEL_CORPUS_DIR).generic_string();
    for (const std::string& line : SplitByChars(std::string(bytes.get(), size), "\r\n")) {
        const StringList columns = SplitByChars(line, "\t", true);
        // Comment lines start with '#'. The status rows are not caught by this, because their '#'
        // is in the second column, behind the file.
        if (line[0] == '#' || columns.size() < 3 || columns[0] != file) {
            continue;
        }
        if (columns[1] == "#status") {
            reading.status = columns[2];
        } else if (columns.size() >= 5) {
            // The last blank is written even when a frame has no signals. The text built from the
            // loaded frame ends in the same way, so both must change together.
            reading.frames.push_back(columns[1] + " " + columns[2] + " " + columns[3] + " " + columns[4] + " " +
                                     (columns.size() > 5 ? columns[5] : ""));
        }
    }
    return true;
}

TEST_P(LdfCorpusFramesTest, FramesAsTheIndependentReaderReadsThem)
{
    IndependentReading independent;
    if (!ReadIndependentReading(GetParam(), independent)) {
        GTEST_SKIP() << "the table of the independent reader is absent";
    }
    // A missing row fails instead of skipping, so a file added to the corpus without extending the
    // table is noticed.
    ASSERT_FALSE(independent.status.empty()) << "the table has no row for this file";
    NetConfigLdfFile file;
    const bool loaded = file.Load(GetParam().c_str());
    if (independent.status != "ok") {
        return; // nothing to compare; the reader here may be more tolerant
    }
    ASSERT_TRUE(loaded) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), 0) << file.GetLog();
    for (const std::string& expected : independent.frames) {
        // The frame's name is everything up to the first blank, as the row was put together above.
        const std::string name = expected.substr(0, expected.find(' '));
        const LdfUnconditionalFrame* frame = file.LookupUnconditionalFrame(std::string_view(name));
        ASSERT_NE(frame, nullptr) << name;
        std::vector<std::string> signals;
        for (const LdfStandardSignal* signal : frame->GetSignalList()) {
            signals.push_back(signal->GetNameText() + "@" + std::to_string(signal->GetOffset()) + ":" +
                              std::to_string(signal->GetSize()));
        }
        // The table has its signals sorted, while the frame gives them in its own order.
        std::sort(signals.begin(), signals.end());
        // A frame without a publisher gets an empty field, and the blanks around it remain, so
        // that the columns keep their places.
        std::string read = name + " " + std::to_string(frame->GetId()) + " " + std::to_string(frame->GetSize()) + " " +
                           (frame->GetPublisher() != nullptr ? frame->GetPublisher()->GetName() : "") + " ";
        for (size_t i = 0; i < signals.size(); ++i) {
            read += (i > 0 ? "," : "") + signals[i];
        }
        EXPECT_EQ(read, expected);
    }
    // The loop looks up just the frames of the table; the count finds those that exist only in the
    // loaded file.
    EXPECT_EQ(file.GetUnconditionalFramesCount(), independent.frames.size());
}

// The list is taken while the tests are registered, before any SetUp can run. That is why an
// absent corpus has to be handed over as a value that SetUp recognises and not as an error.
INSTANTIATE_TEST_SUITE_P(Corpus, LdfCorpusFramesTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

// The LIN 2.2A example of the corpus as a network.
TEST(LdfCorpusExamples, Lin22)
{
    const std::string path = std::string(QUARVEL_CORPUS_DIR) + "/ldf/ldfparser/tests/ldf/lin22.ldf";
    size_t size = 0;
    // The contents are thrown away; this reading just finds out whether the file is there.
    if (ReadFileContents(path, size) == nullptr) {
        GTEST_SKIP() << "corpus file absent: " << path;
    }
    static const NetFileFormats formats{LdfFileFormat()};
    NetConfig config(&formats);
    // Everything below uses database 0, so the test must end here when the load fails.
    ASSERT_EQ(config.LoadLdf(path.c_str()), NetLoadResult::Ok) << config.GetLog();
    const INetDataBase* database = config.GetDataBase(0);
    EXPECT_STREQ(database->GetName(), "lin22");
    // Property and attribute values are text with six decimals, hence the comparison as strings
    // and not as numbers.
    EXPECT_STREQ(database->FindPropertyByName("Speed")->GetValue(), "19.200000");
    EXPECT_STREQ(database->FindAttributeByName("Channel name")->GetValue(), "DB");
    ASSERT_EQ(database->GetEcuCount(), 3u);
    const INetEcu* master = database->GetEcu(0);
    EXPECT_STREQ(master->GetName(), "CEM");
    EXPECT_TRUE(master->IsMaster());
    EXPECT_STREQ(master->FindAttributeByName("Time base")->GetValue(), "5.000000");
    EXPECT_STREQ(master->FindAttributeByName("Jitter")->GetValue(), "0.100000");
    EXPECT_STREQ(database->GetEcu(1)->GetName(), "LSM");
    EXPECT_STREQ(database->GetEcu(2)->GetName(), "RSM");
    // The rows follow the order of the messages in the network, because they are compared by
    // index.
    const struct {
        const char* name;
        uint64_t id;
        uint64_t size;
    } messages[] = {{"CEM_Frm1", 1, 1}, {"LSM_Frm1", 2, 2}, {"LSM_Frm2", 3, 1}, {"RSM_Frm1", 4, 2}, {"RSM_Frm2", 5, 1}};
    ASSERT_EQ(database->GetMessageCount(), std::size(messages));
    for (size_t i = 0; i < std::size(messages); ++i) {
        EXPECT_STREQ(database->GetMessage(i)->GetName(), messages[i].name);
        EXPECT_EQ(database->GetMessage(i)->GetId(), messages[i].id) << messages[i].name;
        EXPECT_EQ(database->GetMessage(i)->GetSize(), messages[i].size) << messages[i].name;
    }
    EXPECT_EQ(database->GetSignalCount(), 6u);

    // The event-triggered frame is not among the five messages above, so it is checked in the LDF
    // file that the configuration keeps.
    const INetConfigLdfFile* file = config.GetLdfFile();
    ASSERT_EQ(file->GetEventTriggeredFramesCount(), 1u);
    const ILdfEventTriggeredFrame* event = file->GetEventTriggeredFrame(0);
    EXPECT_STREQ(event->GetName(), "Node_Status_Event");
    EXPECT_EQ(event->GetId(), 0x06);
    // Checked before its name is read through the pointer on the next line.
    ASSERT_NE(event->GetCollisionResolvingScheduleTable(), nullptr);
    EXPECT_STREQ(event->GetCollisionResolvingScheduleTable()->GetName(), "Collision_resolver");
    ASSERT_EQ(event->GetFramesCount(), 2u);
    EXPECT_STREQ(event->GetFrame(0)->GetName(), "RSM_Frm1");
    EXPECT_STREQ(event->GetFrame(1)->GetName(), "LSM_Frm1");

    const INetSignal* lights = database->FindSignalByName("RightIntLightsSwitch");
    ASSERT_NE(lights, nullptr);
    std::vector<std::string> table;
    for (size_t i = 0; i < lights->GetVTabValueCount(); ++i) {
        table.push_back(VTabText(lights->GetVTabValue(i)));
    }
    // Two logical values enclose a physical range, and their order is kept. A logical value has
    // the same start and end, as in "255-255". The limits checked below, 0 and 255, agree with the
    // lowest start and the highest end of these rows.
    EXPECT_EQ(table, (std::vector<std::string>{"0 0-0 Off", "1 1-254 lux", "0 255-255 error"}));
    EXPECT_EQ(lights->GetMinimumInteger(), 0);
    EXPECT_EQ(lights->GetMaximumInteger(), 255);
}

TEST(LdfCorpusExamples, Iso17987EventTriggeredFrames)
{
    const std::string path = std::string(QUARVEL_CORPUS_DIR) + "/ldf/ldfparser/tests/ldf/iso17987.ldf";
    size_t size = 0;
    if (ReadFileContents(path, size) == nullptr) {
        GTEST_SKIP() << "corpus file absent: " << path;
    }
    // Loads the LDF file without a NetConfig, since nothing but the event-triggered frames is
    // checked.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    // Each frame has a schedule table of its own, so a mix-up of the two would show in the table
    // names as well as in the ids.
    const struct {
        const char* name;
        uint8_t id;
        const char* table;
    } expected[] = {
        {"ETF_MotorState_Cycl", 55, "CollisionResolver1"},
        {"ETF_MotorState_Event", 56, "CollisionResolver2"},
    };
    ASSERT_EQ(file.GetEventTriggeredFramesCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        EXPECT_STREQ(frame->GetName(), expected[i].name);
        EXPECT_EQ(frame->GetId(), expected[i].id) << expected[i].name;
        ASSERT_NE(frame->GetCollisionResolvingScheduleTable(), nullptr) << expected[i].name;
        EXPECT_STREQ(frame->GetCollisionResolvingScheduleTable()->GetName(), expected[i].table);
    }
}

} // namespace
