// NanoXML's parse entry points: LoadFile, Parse and IsXmlFile around the
// parser's run (NanoXmlParser.cpp), with the outcome each call reports and logs.
#include "xml/NanoXML.h"

#include "util/Platform.h"
#include "util/TextUtil.h"
#include "xml/NanoXmlParseRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace nanoxml {

void ByteSource::Locate(uint64_t offset, uint64_t& line, uint64_t& column) const
{
    line = 0;
    column = 0;
    uint64_t lines = 0;
    uint64_t lineStart = 0;  // offset of the first byte after the last line feed
    auto count = [&lines, &lineStart](const char* bytes, std::size_t size, uint64_t at) {
        for (const void* found = std::memchr(bytes, '\n', size); found;) {
            ++lines;
            std::size_t next = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) + 1;
            lineStart = at + next;
            found = std::memchr(bytes + next, '\n', size - next);
        }
    };
    if (origin) {
        count(origin, static_cast<std::size_t>(offset), 0);
    } else if (file && std::fseek(file, 0, SEEK_SET) == 0) {
        char block[65536];
        for (uint64_t at = 0; at < offset;) {
            std::size_t wanted = static_cast<std::size_t>(std::min<uint64_t>(sizeof block, offset - at));
            // A short read leaves line and column at 0, which Message takes as unknown.
            if (std::fread(block, 1, wanted, file) != wanted)
                return;
            // Passing at makes lineStart an offset in the file, so the line may begin in an
            // earlier block than the one that holds offset.
            count(block, wanted, at);
            at += wanted;
        }
    } else {
        return;
    }
    line = lines + 1;
    column = offset - lineStart + 1;
}

}  // namespace nanoxml

namespace {

using nanoxml::ByteSource;
using nanoxml::ParseRun;
using nanoxml::RunParse;

// These are the state numbers that Process in NanoXmlParser.cpp handles. With any other number its
// default case would ignore every token and the input would be read to no effect.
bool ValidStartState(uint32_t state)
{
    return state <= 4 || (state >= 10 && state <= 13) || (state >= 20 && state <= 22);
}

// The outcome of a run; where it found a fault is located in the source and
// logged (a depth stop logs its own line while it stops).
NanoXmlParseResult ToParseResult(const ParseRun& run, const ByteSource& source)
{
    NanoXmlParseResult result;
    result.offset = run.position;
    result.state = run.state;
    // Pointers into the tree, not owned. They were recorded before the callbacks ran, so a
    // callback may have deleted an element listed here.
    result.unclosed = run.unclosed;
    // The order matters. A depth or budget stop overwrites the offset and element noted for an
    // earlier broken end tag but leaves brokenState set, so it is tested first. A broken end tag
    // in turn outranks complete, since the outermost element may still have closed properly after
    // it.
    if (run.depthExceeded)
        result.status = NanoXmlParseStatus::DepthExceeded;
    else if (run.budgetExceeded)
        result.status = NanoXmlParseStatus::BudgetExceeded;
    else if (run.brokenState == 201)
        result.status = NanoXmlParseStatus::EndTagMismatch;
    else if (run.brokenState == 255)
        result.status = NanoXmlParseStatus::EndTagUnclosed;
    else if (run.complete)
        result.status = NanoXmlParseStatus::Complete;
    else
        result.status = NanoXmlParseStatus::DataEnded;
    if (!run.hasError)
        return result;
    result.errorOffset = run.errorOffset;
    result.element = run.element;
    source.Locate(run.errorOffset, result.errorLine, result.errorColumn);
    if (run.depthExceeded)
        return result;
    std::string line = "NanoXML::Parse error: " + result.Message();
    if (run.budgetExceeded)
        line += "; " + std::to_string(run.budget) + " bytes allowed for " + std::to_string(run.inputBytes) +
                " bytes of XML";
    NanoXmlLog::Append(line + "\r\n");
    return result;
}

// What LoadFile restores when the file turns out unreadable half way.
struct ElementSnapshot {
    NanoXmlString name;
    NanoXmlString text;
    uint8_t flags;
    // Counts are enough for the two lists: the parser appends to them, so cutting them back to
    // these sizes removes what it added.
    std::size_t attributes;
    std::size_t children;
};

void Restore(NanoXML& element, ElementSnapshot& snapshot)
{
    // Deleting from the back leaves the children held before the load in their places.
    while (element.children.size() > snapshot.children)
        element.DeleteChildAt(element.children.size() - 1);
    while (element.attributes.size() > snapshot.attributes) {
        DeleteNanoXmlAttribute(element.attributes.back());
        element.attributes.pop_back();
    }
    // The swap restores the old text without a copy; the half-read one goes away with the
    // snapshot.
    element.name.swap(snapshot.name);
    element.text.swap(snapshot.text);
    element.flags = snapshot.flags;
}

// The size of an open file, which is then read from its start; -1 when it
// cannot be told.
int64_t SizeOfOpenFile(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    int64_t size = std::ftell(file);
    // A failed ftell yields -1, which passes through here; the callers reject every size <= 0.
    return std::fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

NanoXmlParseResult NotParsed(NanoXmlParseStatus status)
{
    NanoXmlParseResult result;
    result.status = status;
    return result;
}

void LogNotOpened(const std::string& path)
{
    NanoXmlLog::Append("File not open:" + path + ":" + GetTimeText() + "\r\n");
    NanoXmlLog::Append("Parsed data length: 0\r\n");
}

// Parses the file (opened for reading; null when the open failed) into
// element and closes it; path names it in the log and the source-file list.
bool LoadOpenedFile(NanoXML& element, FILE* file, const std::string& path, bool keepText,
                    NanoXmlParseResult& result)
{
    if (!file) {
        LogNotOpened(path);
        result = NotParsed(NanoXmlParseStatus::FileNotOpened);
        return false;
    }
    // Closed on every way out, also when an allocation fails during the parse.
    std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
    int64_t size = SizeOfOpenFile(file);
    if (size <= 0) {
        NanoXmlLog::Append("Parsed data length: 0\r\n");
        result = NotParsed(NanoXmlParseStatus::FileNotRead);
        return false;
    }
    bool saturated = false;
    // Added only after the size check, so an empty file or one of unknown size does not enter the
    // source-file list.
    uint16_t index = NanoXmlSourceFiles::Add(path, &saturated);
    if (saturated)
        NanoXmlLog::Append("NanoXML::LoadFile warning: more than 65535 source files, index 65535 stored for " +
                           path + "\r\n");
    // Taken before the run, because the parser writes straight into element.
    ElementSnapshot snapshot{element.name, element.text, element.flags, element.attributes.size(),
                             element.children.size()};
    ByteSource source;
    source.file = file;
    source.remaining = static_cast<uint64_t>(size);
    ParseRun run = RunParse(element, source, 0, keepText, index, 0);
    // The parser can stop early, at a zero byte or after the outermost end tag. Reading the rest
    // still shows whether the file is readable to its end; if it is not, the elements already
    // built are dropped.
    source.Drain();
    if (source.failed) {
        Restore(element, snapshot);
        NanoXmlLog::Append("Parsed data length: 0\r\n");
        result = NotParsed(NanoXmlParseStatus::FileNotRead);
        return false;
    }
    // Needs the file still open: to find the line of a fault, Locate seeks back to the start and
    // reads again.
    result = ToParseResult(run, source);
    NanoXmlLog::Append("Parsed data length: " + std::to_string(result.offset) + "\r\n");
    // Data that ended early still counts as loaded. After a refusal the elements built so far stay
    // in element, whereas a read failure restores it.
    return !result.Refused();
}

}  // namespace

std::size_t NanoXML::Parse(const char* data, bool keepTextAsChildren, const std::size_t& length,
                           std::size_t position, uint32_t startState)
{
    NanoXmlParseResult result;
    return Parse(data, keepTextAsChildren, length, position, startState, result);
}

std::size_t NanoXML::Parse(const char* data, bool keepTextAsChildren, const std::size_t& length,
                           std::size_t position, uint32_t startState, NanoXmlParseResult& result)
{
    // Set first, so that each early return below reports NoData at the unchanged position, also
    // for a start state that is not valid.
    result = NotParsed(NanoXmlParseStatus::NoData);
    result.offset = position;
    if (!data || length == 0 || data[0] == 0 || position >= length || data[position] == 0)
        return position;
    if (!ValidStartState(startState))
        return position;
    ByteSource source;
    source.memory = data + position;
    source.remaining = length - position;
    // Data in memory has no path to register as LoadFile does, so its new elements take
    // LastIndex().
    ParseRun run = RunParse(*this, source, position, keepTextAsChildren, NanoXmlSourceFiles::LastIndex(), startState);
    // The run's offsets count from data, not from data + position, so lines must be counted from
    // data too. With position 100, a fault at the first byte parsed has offset 100.
    source.origin = data;
    result = ToParseResult(run, source);
    return static_cast<std::size_t>(result.offset);
}

bool NanoXML::LoadFile(const char* path)
{
    return LoadFile(path, false);
}

bool NanoXML::LoadFile(const char* path, bool keepTextAsChildren)
{
    NanoXmlParseResult result;
    return LoadFile(path, keepTextAsChildren, result);
}

bool NanoXML::LoadFile(const wchar_t* path)
{
    NanoXmlParseResult result;
    return LoadFile(path, false, result);
}

bool NanoXML::LoadFile(const char* path, bool keepTextAsChildren, NanoXmlParseResult& result)
{
    // A null path is reported as not opened but, unlike a file that fails to open, writes no log
    // line.
    if (!path) {
        result = NotParsed(NanoXmlParseStatus::FileNotOpened);
        return false;
    }
    return LoadOpenedFile(*this, platform::OpenFile(path, "rb"), path, keepTextAsChildren, result);
}

bool NanoXML::LoadFile(const wchar_t* path, bool keepTextAsChildren, NanoXmlParseResult& result)
{
    if (!path) {
        result = NotParsed(NanoXmlParseStatus::FileNotOpened);
        return false;
    }
    // The wide path opens the file; the narrow form serves only the log and the source-file list.
    return LoadOpenedFile(*this, platform::OpenFile(path, "rb"), ToNarrowString(path), keepTextAsChildren, result);
}

// Looks for "<?xml" in any letter case, anywhere in the first 1024 bytes, without parsing. Bytes
// before the declaration do no harm, but a document without one yields false.
bool NanoXML::IsXmlFile(const char* path)
{
    if (!path)
        return false;
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    int64_t size = SizeOfOpenFile(file);
    if (size <= 0) {
        std::fclose(file);
        return false;
    }
    std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(size, 1024));
    // One byte more than is ever read, for the terminating zero.
    char head[1025];
    std::size_t got = std::fread(head, 1, wanted, file);
    std::fclose(file);
    if (got < wanted)
        return false;
    head[got] = 0;
    // Up to the first zero byte.
    return ToLower(head).find("<?xml") != std::string::npos;
}
