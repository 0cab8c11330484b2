// NanoXML writer: the file form (Serialize, SaveFile, and NanoXmlStreamWriter,
// which writes it piece by piece) and the display form (ToXmlString and the
// operations beside it).
//
// Texts and attribute values are stored raw, so the file form writes them as
// they are. Where a stored byte would make the file malformed, the writer
// writes the nearest well-formed equivalent instead: '<' as "&lt;", an '&'
// that starts no valid reference as "&amp;" (an HTML name of a Latin-1
// character as its numeric reference), "]]>" in text as "]]&gt;", a '"' in an
// attribute value by quoting the value with apostrophes (or as "&quot;"),
// bytes 0x80-0xFF that are not UTF-8 as "&#xHH;", and it leaves out control
// characters that XML 1.0 cannot hold. Names that are not XML names get '_'
// for each offending byte. Texts and values read from a well-formed file never
// need any of this and are written back byte for byte.
#include "xml/NanoXML.h"
#include "xml/NanoXmlStreamWriter.h"

#include "util/AtomicFileWriter.h"
#include "util/TextUtil.h"
#include "xml/NanoXmlChars.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace {

using nanoxml::Has;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Output collected in a block of its own and handed on, whenever it is
// full and at the end, to a string or to a file.
class Sink {
public:
    explicit Sink(std::string& out) : out_(&out) { block_.reset(new char[kBlock]); }
    explicit Sink(AtomicFileWriter& file) : file_(&file) { block_.reset(new char[kBlock]); }

    void Append(const char* data, std::size_t size)
    {
        if (size > kBlock - used_) {
            Flush();
            if (size > kBlock) {
                Hand(data, size);
                return;
            }
        }
        std::memcpy(block_.get() + used_, data, size);
        used_ += size;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void Put(char c)
    {
        if (used_ == kBlock)
            Flush();
        block_[used_++] = c;
    }
    void Spaces(std::size_t count)
    {
        static const char kSpaces[] = "                                                                ";
        while (count > 0) {
            std::size_t piece = std::min(count, sizeof kSpaces - 1);
            Append(kSpaces, piece);
            count -= piece;
        }
    }
    // Hands on what is collected (a failed file write is reported by Commit).
    void Flush()
    {
        Hand(block_.get(), used_);
        used_ = 0;
    }

    std::size_t dropped = 0;  // control characters left out

private:
    static constexpr std::size_t kBlock = std::size_t(1) << 16;

    void Hand(const char* data, std::size_t size)
    {
        if (size == 0)
            return;
        if (file_)
            file_->Write(data, size);
        else
            out_->append(data, size);
    }

    std::string* out_ = nullptr;        // not owned
    AtomicFileWriter* file_ = nullptr;  // not owned
    std::unique_ptr<char[]> block_;     // owned
    std::size_t used_ = 0;
};

// ---- Characters ----------------------------------------------------------------

bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStartCodePoint(uint32_t c)
{
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameCodePoint(uint32_t c)
{
    return IsNameStartCodePoint(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Length of the name character at text[i] (0 when it is none); start: as the
// first character of a name.
std::size_t NameCharLength(std::string_view text, std::size_t i, bool start)
{
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return Has(c, start ? nanoxml::NameStart : nanoxml::NameChar) ? 1 : 0;
    uint32_t codePoint = 0;
    std::size_t length = Utf8CharacterLength(text, i, &codePoint);
    if (length == 0)
        return 0;
    return (start ? IsNameStartCodePoint(codePoint) : IsNameCodePoint(codePoint)) ? length : 0;
}

bool IsXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    // Plain ASCII names, the usual case, by table.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.data());
    if (Has(bytes[0], nanoxml::NameStart)) {
        std::size_t i = 1;
        while (i < name.size() && Has(bytes[i], nanoxml::NameChar))
            ++i;
        if (i == name.size())
            return true;
    }
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t length = NameCharLength(name, i, i == 0);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A name made valid: '_' for every byte that cannot stand where it is, and a
// leading '_' before a name that starts with a digit, '-' or '.'.
std::string RepairName(std::string_view name)
{
    std::string repaired;
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t length = NameCharLength(name, i, repaired.empty());
        if (length > 0) {
            repaired.append(name.substr(i, length));
            i += length;
            continue;
        }
        if (repaired.empty() && NameCharLength(name, i, false) > 0) {
            repaired.push_back('_');
            continue;
        }
        repaired.push_back('_');
        ++i;
    }
    return repaired;
}

void PutHexReference(Sink& out, unsigned value)
{
    char reference[16];
    int length = std::snprintf(reference, sizeof reference, "&#x%X;", value);
    out.Append(reference, static_cast<std::size_t>(length));
}

// Writes the reference that starts with the '&' at text[i] and returns its
// length in text, or writes "&amp;" and returns 1 when none starts there.
std::size_t WriteReference(Sink& out, std::string_view text, std::size_t i)
{
    std::size_t semicolon = text.find(';', i + 1);
    if (semicolon != std::string_view::npos && semicolon - i <= 64) {
        std::string_view body = text.substr(i + 1, semicolon - i - 1);
        if (!body.empty() && body[0] == '#') {
            std::string_view digits = body.substr(1);
            int base = 10;
            if (!digits.empty() && digits[0] == 'x') {
                base = 16;
                digits.remove_prefix(1);
            }
            uint32_t value = 0;
            bool valid = !digits.empty() && digits.size() <= 8;
            for (char c : digits) {
                int digit = HexDigitValue(c);
                if (digit < 0 || digit >= base) {
                    valid = false;
                    break;
                }
                value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
            }
            if (valid && IsXmlChar(value)) {
                out.Append(text.substr(i, semicolon + 1 - i));
                return semicolon + 1 - i;
            }
        } else if (IsXmlName(body)) {
            if (body == "lt" || body == "gt" || body == "amp" || body == "quot" || body == "apos") {
                out.Append(text.substr(i, semicolon + 1 - i));
                return semicolon + 1 - i;
            }
            int code = Latin1EntityByte(body);
            if (code >= 0) {
                PutHexReference(out, static_cast<unsigned>(code));
                return semicolon + 1 - i;
            }
        }
    }
    out.Append("&amp;", 5);
    return 1;
}

// The number of ']' at the end of what was written, counting on from before.
std::size_t TrailingBrackets(const char* data, std::size_t size, std::size_t before)
{
    std::size_t count = 0;
    while (count < size && data[size - 1 - count] == ']')
        ++count;
    return count == size ? before + count : count;
}

// Writes text: runs of bytes without attention and valid UTF-8 sequences as
// they are, control characters left out (counted); every other byte with
// attention goes to special(i, brackets), which writes it and returns how many
// bytes it took. brackets counts the ']' written just before.
template <typename Special>
void WriteChecked(Sink& out, std::string_view text, uint16_t attention, Special special)
{
    std::size_t brackets = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        std::size_t run = i;
        while (i < size && !Has(static_cast<unsigned char>(text[i]), attention))
            ++i;
        if (i > run) {
            out.Append(text.data() + run, i - run);
            brackets = TrailingBrackets(text.data() + run, i - run, brackets);
        }
        if (i == size)
            break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) {
            ++out.dropped;  // leaves the bracket count as it is
            ++i;
            continue;
        }
        std::size_t length = c >= 0x80 ? Utf8CharacterLength(text, i) : 0;
        if (length > 0)
            out.Append(text.data() + i, length);
        else
            length = special(i, brackets);
        i += length;
        brackets = 0;
    }
}

// Text content (quote 0) or an attribute value quoted with quote.
void WriteEscaped(Sink& out, std::string_view text, char quote)
{
    uint16_t attention = quote ? nanoxml::ValueAttention : nanoxml::TextAttention;
    WriteChecked(out, text, attention, [&](std::size_t i, std::size_t brackets) -> std::size_t {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            PutHexReference(out, c);
        else if (c == '<')
            out.Append("&lt;", 4);
        else if (c == '&')
            return WriteReference(out, text, i);
        else if (c == '"' && quote == '"')
            out.Append("&quot;", 6);
        else if (c == '>' && brackets >= 2 && !quote)
            out.Append("&gt;", 4);  // "]]>" would read as the end of a CDATA section
        else
            out.Put(static_cast<char>(c));
        return 1;
    });
}

void WriteCData(Sink& out, std::string_view text)
{
    out.Append("<![CDATA[", 9);
    WriteChecked(out, text, nanoxml::TextAttention, [&](std::size_t i, std::size_t brackets) -> std::size_t {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '>' && brackets >= 2) {
            // "]]>" ends a section: end it after "]]" and start a new one with the '>'.
            out.Append("]]><![CDATA[>", 13);
        } else if (c >= 0x80) {
            out.Append("]]>", 3);
            PutHexReference(out, c);
            out.Append("<![CDATA[", 9);
        } else {
            out.Put(static_cast<char>(c));  // '<', '&' and '>' stand as they are
        }
        return 1;
    });
    out.Append("]]>", 3);
}

// The name as written: itself when it is an XML name, else repaired into repaired.
std::string_view WrittenName(std::string_view name, std::string& repaired)
{
    if (IsXmlName(name))
        return name;
    repaired = RepairName(name);
    return repaired;
}

void WriteName(Sink& out, std::string_view name)
{
    if (IsXmlName(name))
        out.Append(name);
    else
        out.Append(RepairName(name));
}

// True when the value, as written (control characters left out), ends with a
// backslash: an apostrophe after it would not end the quoted value for the reader.
bool EndsWithBackslash(std::string_view value)
{
    for (std::size_t i = value.size(); i > 0; --i) {
        unsigned char c = static_cast<unsigned char>(value[i - 1]);
        if (c < 0x20 && !Has(c, nanoxml::Blank))
            continue;
        return c == '\\';
    }
    return false;
}

// One attribute, its name valid: the value quoted with apostrophes when it
// holds a '"' but no apostrophe (and no backslash before the closing quote).
void WriteAttribute(Sink& out, std::string_view name, std::string_view value)
{
    char quote = '"';
    if (value.find('"') != std::string_view::npos && value.find('\'') == std::string_view::npos &&
        !EndsWithBackslash(value))
        quote = '\'';
    out.Put(' ');
    out.Append(name);
    out.Put('=');
    out.Put(quote);
    WriteEscaped(out, value, quote);
    out.Put(quote);
}

void WriteAttributes(Sink& out, const NanoXML& element)
{
    const auto& attributes = element.attributes;
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        const NanoXmlAttribute* attribute = attributes[index];
        std::string repaired;
        std::string_view name = attribute->name;
        if (!IsXmlName(name)) {
            if (name.empty())
                continue;
            repaired = RepairName(name);
            name = repaired;
        }
        // A name may stand once in a start tag: the first record is the one
        // GetAttribute reads, so later ones are left out.
        bool duplicate = false;
        for (std::size_t earlier = 0; earlier < index && !duplicate; ++earlier) {
            const NanoXmlString& other = attributes[earlier]->name;
            duplicate = other == name || (!other.empty() && !IsXmlName(other) && RepairName(other) == name);
        }
        if (duplicate)
            continue;
        WriteAttribute(out, name, attribute->value);
    }
}

// The file form of element, without recursion.
void SerializeTo(Sink& out, const NanoXML& root, uint32_t depth, uint8_t newlineFirst)
{
    struct Frame {
        const NanoXML* element;
        std::size_t next;
        uint32_t depth;
        bool hasNamedChild;
        bool selfClose;
        bool namedWritten;   // a named child of the element is written
        bool plainTextLast;  // since then, the last text child written was plain text
    };
    std::vector<Frame> frames;
    // boundary: an empty CDATA section goes before the text, so that it is
    // read back as a text child of its own and not as part of the one before.
    auto open = [&](const NanoXML& element, uint32_t indent, bool newline, bool boundary) {
        bool hasNamedChild = false;
        bool hasChildText = false;
        for (const NanoXML* child : element.children) {
            if (!child->name.empty())
                hasNamedChild = true;
            else if (!child->text.empty())
                hasChildText = true;
        }
        bool selfClose = element.text.empty() && !hasChildText && !hasNamedChild;
        if (newline) {
            out.Append("\r\n", 2);
            out.Spaces(indent);
        }
        bool named = !element.name.empty();
        if (named) {
            out.Put('<');
            WriteName(out, element.name);
            WriteAttributes(out, element);
            if (selfClose)
                out.Put('/');
            out.Put('>');
        }
        if (!element.text.empty()) {
            if (hasNamedChild)
                out.Spaces(indent);
            if (boundary)
                out.Append("<![CDATA[]]>", 12);
            if (element.IsCData())
                WriteCData(out, element.text);
            else
                WriteEscaped(out, element.text, 0);
            if (hasNamedChild)
                out.Append("\r\n", 2);
        }
        frames.push_back({&element, 0, indent, hasNamedChild, selfClose, false, false});
    };
    open(root, depth, newlineFirst == 1, false);
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next < frame.element->children.size()) {
            const NanoXML* child = frame.element->children[frame.next++];
            // After a named child, a reader makes a text child of each run of
            // text between markup: two text children written as plain text one
            // after the other (read from text around a comment, say) would be
            // read back as one, with the line break between them.
            bool boundary = false;
            if (!child->name.empty()) {
                frame.namedWritten = true;
                frame.plainTextLast = false;
            } else if (!child->text.empty() && frame.namedWritten) {
                const bool plain = !child->IsCData();
                boundary = plain && frame.plainTextLast;
                frame.plainTextLast = plain;
            }
            open(*child, frame.depth + 3, frame.hasNamedChild, boundary);
            continue;
        }
        if (!frame.element->name.empty() && !frame.selfClose) {
            if (frame.hasNamedChild) {
                out.Append("\r\n", 2);
                out.Spaces(frame.depth);
            }
            out.Append("</", 2);
            WriteName(out, frame.element->name);
            out.Put('>');
        }
        frames.pop_back();
    }
}

bool IsBlankText(std::string_view text)
{
    return TrimmedView(text).empty();
}

// A document needs exactly one document element: the root itself when it is
// named, else its one named child with nothing but blanks around it.
bool HasSingleDocumentElement(const NanoXML& root)
{
    if (!root.name.empty())
        return true;
    if (!IsBlankText(root.text))
        return false;
    std::size_t named = 0;
    for (const NanoXML* child : root.children) {
        if (!child->name.empty())
            ++named;
        else if (!IsBlankText(child->text))
            return false;
    }
    return named == 1;
}

void LogDropped(std::size_t dropped)
{
    if (dropped > 0)
        NanoXmlLog::Append("NanoXML::SaveFile warning: " + std::to_string(dropped) +
                           " control characters that XML cannot hold were left out\r\n");
}

// "NanoXML::SaveFile error nr " with the error number and the writer's
// reason (the platform's text for the number where it has one; at most 1024
// bytes).
void LogError(const AtomicFileWriter& file)
{
    int error = file.GetErrorNumber();
    std::string message = file.GetReason().empty() ? file.GetError() : file.GetReason();
    if (message.size() > 1024)
        message.resize(1024);
    NanoXmlLog::Append("NanoXML::SaveFile error nr " + std::to_string(error) + ": " + message + "\r\n");
}

}  // namespace

std::string NanoXML::Serialize(uint32_t depth, int unused, uint8_t newlineFirst) const
{
    std::string result;
    Sink sink(result);
    SerializeTo(sink, *this, depth, newlineFirst);
    sink.Flush();
    LogDropped(sink.dropped);
    return result;
}

bool NanoXML::SaveFile(const char* path) const
{
    return SaveFile(path, nullptr);
}

bool NanoXML::SaveFile(const char* path, const char* header) const
{
    return SaveFile(path, header, nullptr);
}

bool NanoXML::SaveFile(const char* path, const char* header, std::string* reason) const
{
    if (!path) {
        if (reason)
            *reason = "empty path";
        return false;
    }
    if (!HasSingleDocumentElement(*this)) {
        NanoXmlLog::Append(std::string("NanoXML::SaveFile error: no single document element to write to ") + path +
                           "\r\n");
        if (reason)
            *reason = "no single document element to write";
        return false;
    }
    // Written to a new file beside the target and renamed over it once
    // complete, so that a failure leaves the old file as it was.
    AtomicFileWriter file;
    if (!file.Open(path)) {
        LogError(file);
        if (reason)
            *reason = file.GetReason();
        return false;
    }
    Sink sink(file);
    if (header)
        sink.Append(header, std::strlen(header));
    else
        sink.Append(kDeclaration, sizeof kDeclaration - 1);
    SerializeTo(sink, *this, 0, 0);
    sink.Flush();
    if (!file.Commit()) {
        LogError(file);
        if (reason)
            *reason = file.GetReason();
        return false;
    }
    LogDropped(sink.dropped);
    return true;
}

// ---- Display form ------------------------------------------------------------------

std::string NanoXML::MakeIndent(uint32_t depth)
{
    return std::string(static_cast<std::size_t>(depth) * 4, ' ');
}

std::string NanoXML::ToXmlString() const
{
    std::string out;
    AppendXmlString(this, out, 0);
    return out;
}

void NanoXML::AppendXmlString(const NanoXML* element, std::string& out, uint32_t depth)
{
    if (element)
        WriteXmlString(element, out, depth);
}

void NanoXML::WriteXmlString(const NanoXML* element, std::string& out, uint32_t depth)
{
    if (!element)
        return;
    // Without recursion. A link that leads back to an element being written
    // (a reference to an ancestor) is shown as the reference element itself,
    // so that the output ends.
    struct Frame {
        const NanoXML* element;
        std::size_t next;
        uint32_t depth;
    };
    std::vector<Frame> frames;
    std::unordered_set<const NanoXML*> open;
    auto start = [&](const NanoXML* e, uint32_t level) {
        out.append(static_cast<std::size_t>(level) * 4, ' ');
        out.push_back('<');
        out.append(e->name);
        for (const NanoXmlAttribute* attribute : e->attributes) {
            out.push_back(' ');
            out.append(attribute->name);
            out.append("=\"");
            out.append(attribute->value);
            out.push_back('"');
        }
        out.push_back('>');
        if (e->children.empty()) {
            out.append(e->GetText());
            out.append("</");
            out.append(e->name);
            out.append(">\r\n");
            return;
        }
        out.append("\r\n");
        frames.push_back({e, 0, level});
        open.insert(e);
    };
    start(element, depth);
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next < frame.element->children.size()) {
            const NanoXML* child = frame.element->children[frame.next++];
            const NanoXML* shown = child->GetLinkEnd();
            if (open.count(shown))
                shown = child;
            start(shown, frame.depth + 1);
            continue;
        }
        const NanoXML* e = frame.element;
        out.append(static_cast<std::size_t>(frame.depth) * 4, ' ');
        out.append("</");
        out.append(e->name);
        out.append(">\r\n");
        open.erase(e);
        frames.pop_back();
    }
}

// ---- Streamed file form --------------------------------------------------------------

struct NanoXmlStreamWriter::Output {
    explicit Output(AtomicFileWriter& file) : sink(file) {}
    Sink sink;
};

struct NanoXmlStreamWriter::OpenElement {
    std::size_t nameSize;  // its name, as written, stands at the end of names_
    uint32_t depth;
    bool hasChild;
    bool hasText;
};

NanoXmlStreamWriter::NanoXmlStreamWriter() = default;

NanoXmlStreamWriter::~NanoXmlStreamWriter() = default;

bool NanoXmlStreamWriter::Open(const char* path)
{
    out_.reset();
    open_.clear();
    names_.clear();
    documentElement_ = false;
    reason_.clear();
    file_ = std::make_unique<AtomicFileWriter>();
    if (!path || !file_->Open(path)) {
        LogError(*file_);
        reason_ = path ? file_->GetReason() : std::string("empty path");
        file_.reset();
        return false;
    }
    out_ = std::make_unique<Output>(*file_);
    out_->sink.Append(kDeclaration, sizeof kDeclaration - 1);
    return true;
}

bool NanoXmlStreamWriter::BeforeChild()
{
    if (!out_)
        return false;
    if (open_.empty())
        return !documentElement_;
    OpenElement& parent = open_.back();
    if (!parent.hasChild) {
        if (!parent.hasText)
            out_->sink.Put('>');
        parent.hasChild = true;
    }
    return true;
}

uint32_t NanoXmlStreamWriter::OpenTag(std::string_view name)
{
    uint32_t depth = 0;
    if (!open_.empty()) {
        depth = open_.back().depth + 3;
        out_->sink.Append("\r\n", 2);
        out_->sink.Spaces(depth);
    }
    documentElement_ = true;
    out_->sink.Put('<');
    out_->sink.Append(name);
    return depth;
}

bool NanoXmlStreamWriter::StartTag(std::string_view name)
{
    if (name.empty() || !BeforeChild())
        return false;
    std::string repaired;
    const std::string_view written = WrittenName(name, repaired);
    const uint32_t depth = OpenTag(written);
    names_.append(written);
    open_.push_back({written.size(), depth, false, false});
    return true;
}

void NanoXmlStreamWriter::Start(const NanoXML& shell)
{
    if (StartTag(shell.name))
        WriteAttributes(out_->sink, shell);
}

void NanoXmlStreamWriter::Start(std::string_view name)
{
    StartTag(name);
}

void NanoXmlStreamWriter::Attribute(std::string_view name, std::string_view value)
{
    if (!out_ || open_.empty() || open_.back().hasChild || open_.back().hasText || name.empty())
        return;
    std::string repaired;
    WriteAttribute(out_->sink, WrittenName(name, repaired), value);
}

void NanoXmlStreamWriter::Text(std::string_view text)
{
    if (!out_ || open_.empty() || open_.back().hasChild || text.empty())
        return;
    OpenElement& element = open_.back();
    if (!element.hasText) {
        out_->sink.Put('>');
        element.hasText = true;
    }
    WriteEscaped(out_->sink, text, 0);
}

void NanoXmlStreamWriter::TextElement(std::string_view name, std::string_view text)
{
    if (name.empty() || !BeforeChild())
        return;
    std::string repaired;
    const std::string_view written = WrittenName(name, repaired);
    OpenTag(written);
    Sink& sink = out_->sink;
    if (text.empty()) {
        sink.Append("/>", 2);
        return;
    }
    sink.Put('>');
    WriteEscaped(sink, text, 0);
    sink.Append("</", 2);
    sink.Append(written);
    sink.Put('>');
}

void NanoXmlStreamWriter::Element(const NanoXML& element)
{
    if (element.name.empty() || !BeforeChild())
        return;
    if (open_.empty()) {
        documentElement_ = true;
        SerializeTo(out_->sink, element, 0, 0);
        return;
    }
    SerializeTo(out_->sink, element, open_.back().depth + 3, 1);
}

void NanoXmlStreamWriter::End()
{
    if (!out_ || open_.empty())
        return;
    const OpenElement& element = open_.back();
    // The name as its start tag has it.
    const std::string_view name = std::string_view(names_).substr(names_.size() - element.nameSize);
    Sink& sink = out_->sink;
    if (element.hasChild) {
        sink.Append("\r\n", 2);
        sink.Spaces(element.depth);
        sink.Append("</", 2);
        sink.Append(name);
        sink.Put('>');
    } else if (element.hasText) {
        sink.Append("</", 2);
        sink.Append(name);
        sink.Put('>');
    } else {
        sink.Append("/>", 2);
    }
    names_.resize(names_.size() - element.nameSize);
    open_.pop_back();
}

bool NanoXmlStreamWriter::Commit()
{
    if (!out_)
        return false;
    while (!open_.empty())
        End();
    out_->sink.Flush();
    const std::size_t dropped = out_->sink.dropped;
    out_.reset();
    if (!documentElement_) {
        NanoXmlLog::Append("NanoXML::SaveFile error: no single document element to write\r\n");
        reason_ = "no single document element to write";
        file_->Discard();
        file_.reset();
        return false;
    }
    const bool committed = file_->Commit();
    if (!committed) {
        LogError(*file_);
        reason_ = file_->GetReason();
    } else {
        LogDropped(dropped);
    }
    file_.reset();
    return committed;
}
