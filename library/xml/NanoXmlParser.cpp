// NanoXML parser: the tokenizer and state machine that read XML text into a
// tree of elements (the entry points LoadFile, Parse and IsXmlFile are in
// NanoXmlLoad.cpp).
//
// The tokenizer's rules decide how foreign (also malformed) files are read,
// so they are reproduced exactly: a run of text characters is one token,
// every whitespace character and every markup character ('/', '=', '<', '>')
// is a token of its own, inside a tag a quoted run is one token, and a token
// is handed out when the byte after it arrives. The implementation scans the
// input in place with a 256-entry character table and takes whole runs at a
// time where the token sequence cannot change the result (content text up to
// the next '<', the body of comments and declarations); the parse levels are
// kept on an explicit stack, so nesting depth costs no machine stack.
//
// Text after a child element is kept in its position as an unnamed text
// child (mixed content such as "<P>one <B>two</B> three</P>"); an element
// without such text reads exactly as an element whose text segments are
// joined, so a document without mixed content is written back unchanged.
//
// The input is read in chunks into one buffer with a zero sentinel after the
// data; a zero byte in the data ends it like the end of the data.
//
// The parser is not silent about what it cannot hold as written: the first
// end tag that does not close its element is reported with its position, and
// a document that asks for far more elements and attributes than its size
// warrants (see kElementCost) is refused where its budget runs out.
#include "xml/NanoXML.h"

#include "util/TextUtil.h"
#include "xml/NanoXmlArena.h"
#include "xml/NanoXmlAttributeIndex.h"
#include "xml/NanoXmlParseRun.h"
#include "xml/NanoXmlChars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

// The scans take sixteen bytes at a time where the processor has vector
// instructions. NANOXML_SCALAR_SCAN builds them byte by byte, as for a
// processor without; the tests build the parser so once more.
#if defined(__SSE2__) && !defined(NANOXML_SCALAR_SCAN)
#define NANOXML_VECTOR_SCAN 1
#include <emmintrin.h>
#endif

namespace {

using nanoxml::ByteSource;
using nanoxml::Has;

// Whether the count bytes at a and b are the same; the common lengths of
// element names are compared as two machine words without a library call.
inline bool SameBytes(const void* a, const void* b, std::size_t count)
{
    const char* x = static_cast<const char*>(a);
    const char* y = static_cast<const char*>(b);
    if (count >= 8 && count <= 32) {
        uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, x, 8);
        std::memcpy(&b0, y, 8);
        std::memcpy(&a1, x + count - 8, 8);
        std::memcpy(&b1, y + count - 8, 8);
        if (a0 != b0 || a1 != b1)
            return false;
        if (count <= 16)
            return true;
        std::memcpy(&a0, x + 8, 8);
        std::memcpy(&b0, y + 8, 8);
        std::memcpy(&a1, x + count - 16, 8);
        std::memcpy(&b1, y + count - 16, 8);
        return a0 == b0 && a1 == b1;
    }
    return std::memcmp(a, b, count) == 0;
}

// As SameBytes, where eight bytes may be read at a and at b whatever count
// is (the parser's padded buffer, the texts of names: a text keeps sixteen
// bytes in place and at least eight in storage of its own): a short name is
// compared as one masked word.
[[gnu::always_inline]] inline bool SameBytesInWords(const void* a, const void* b, std::size_t count)
{
    if (count >= 8)
        return SameBytes(a, b, count);
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    const uint64_t mask = (uint64_t(1) << (8 * count)) - 1;  // count is below 8
    return ((x ^ y) & mask) == 0;
}

constexpr std::size_t kChunkSize = std::size_t(1) << 20;
// Input size from which a parse cuts its elements from blocks of its own
// instead of the shared, locked cursor.
constexpr uint64_t kOwnCursorSize = 1 << 16;
// The first and the largest chunk of such a parse's storage.
constexpr uint64_t kLargestFirstChunk = uint64_t(16) << 20;
constexpr std::size_t kLargestChunk = std::size_t(64) << 20;
// Bytes after the data that may be read: the zero sentinel and room for
// reading 16 bytes at once from any data position.
constexpr std::size_t kPadding = 16;

// What a parse may build, relative to its input. Real documents need two to
// five bytes of elements and attributes per byte of XML (an element costs
// about 120 bytes with its place in its parent's list, an attribute about 64;
// names and texts are copies of input bytes and add at most the input's size).
// A document that asks for far more (millions of "<a/>" in a few megabytes,
// as a deflated archive entry can hold) is refused before it exhausts memory.
constexpr uint64_t kElementCost = 120;
constexpr uint64_t kAttributeCost = 64;
// Any input may use kBudgetBase; then eight bytes per byte of its first
// kGenerousInput bytes and five per byte of the rest, so that a 256 MiB
// document is held in about 1.5 GiB at most.
constexpr uint64_t kBudgetBase = uint64_t(4) << 20;
constexpr uint64_t kGenerousInput = uint64_t(64) << 20;

uint64_t BudgetFor(uint64_t inputBytes)
{
    uint64_t generous = std::min(inputBytes, kGenerousInput);
    return kBudgetBase + 8 * generous + 5 * (inputBytes - generous);
}

#ifndef NANOXML_VECTOR_SCAN
// Eight blanks, read as one 64-bit word.
constexpr uint64_t kEightSpaces = 0x2020202020202020ull;

inline uint64_t LoadWord(const unsigned char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
#endif

// Index of the first byte at or after i that is not a blank. Indentation is
// mostly a line end and a run of spaces: sixteen bytes are looked at in one
// step where the processor has vector instructions, else spaces go eight at a
// time. The zero after the data stops the scan before the padding ends.
inline std::size_t SkipBlanks(const unsigned char* bytes, std::size_t i)
{
#ifdef NANOXML_VECTOR_SCAN
    // Inside tags there is mostly no blank or a single space: no vector for those.
    if (!Has(bytes[i], nanoxml::Blank))
        return i;
    if (bytes[i] == ' ' && !Has(bytes[i + 1], nanoxml::Blank))
        return i + 1;
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i tab = _mm_set1_epi8('\t');
    for (;;) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, space), _mm_cmpeq_epi8(block, lineFeed)),
                                     _mm_or_si128(_mm_cmpeq_epi8(block, carriageReturn), _mm_cmpeq_epi8(block, tab)));
        unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
        if (other)
            return i + static_cast<std::size_t>(__builtin_ctz(other));
        i += 16;
    }
#else
    while (bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')
        ++i;
    while (LoadWord(bytes + i) == kEightSpaces)
        i += 8;
    while (Has(bytes[i], nanoxml::Blank))
        ++i;
    return i;
#endif
}

// The end of the text that ends at last, less its blanks at the end; a byte
// before them is not blank.
inline std::size_t TrimBlankEnd(const unsigned char* bytes, std::size_t last)
{
    while (Has(bytes[last - 1], nanoxml::Blank))
        --last;
    return last;
}

// Index of the first byte at or after i that does not continue a text token
// inside a tag (a name's end); with PlainTagName, a trimmed blank ends it too.
// Sixteen bytes at a time where the processor has vector instructions: bytes
// up to the blank, quotes, '/', '<', '=' and '>' are the candidates, and a
// candidate that continues the text (a control byte) is passed over. The zero
// after the data stops the scan.
inline std::size_t SkipTagText(const unsigned char* bytes, std::size_t i,
                               uint16_t continues = nanoxml::TextInTag)
{
#ifdef NANOXML_VECTOR_SCAN
    const __m128i signBit = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i aboveBlank = _mm_set1_epi8(static_cast<char>(0x21 ^ 0x80));
    const __m128i doubleQuote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i two = _mm_set1_epi8(2);
    const __m128i zero = _mm_setzero_si128();
    for (;; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Unsigned "below 0x21" as a signed comparison of the bytes with their top bit flipped.
        __m128i low = _mm_cmplt_epi8(_mm_xor_si128(block, signBit), aboveBlank);
        __m128i quotes = _mm_or_si128(_mm_cmpeq_epi8(block, doubleQuote), _mm_cmpeq_epi8(block, apostrophe));
        // '<', '=' and '>' are the three bytes from '<' on.
        __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(block, slash),
                                      _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(block, less), two), zero));
        unsigned candidates =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(quotes, markup))));
        for (; candidates; candidates &= candidates - 1) {
            std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (!Has(bytes[at], continues))
                return at;
        }
    }
#else
    while (Has(bytes[i], continues))
        ++i;
    return i;
#endif
}

// Index of the first byte at or after i that plain content text ends at ('<',
// '>', VT, FF or the zero after the data); ampersand is set when one comes
// before it (the text may hold references to read back). Sixteen bytes at a
// time where the processor has vector instructions.
inline std::size_t SkipPlainContent(const unsigned char* bytes, std::size_t i, bool& ampersand)
{
#ifdef NANOXML_VECTOR_SCAN
    const __m128i less = _mm_set1_epi8('<');
    const __m128i greater = _mm_set1_epi8('>');
    const __m128i verticalTab = _mm_set1_epi8('\v');
    const __m128i formFeed = _mm_set1_epi8('\f');
    const __m128i zero = _mm_setzero_si128();
    const __m128i ampersands = _mm_set1_epi8('&');
    for (;; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, less), _mm_cmpeq_epi8(block, greater)),
                                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, verticalTab),
                                                              _mm_cmpeq_epi8(block, formFeed)),
                                                 _mm_cmpeq_epi8(block, zero)));
        unsigned stopBits = static_cast<unsigned>(_mm_movemask_epi8(stop));
        unsigned ampersandBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, ampersands)));
        if (stopBits) {
            unsigned at = static_cast<unsigned>(__builtin_ctz(stopBits));
            if (ampersandBits & ((1u << at) - 1))
                ampersand = true;
            return i + at;
        }
        if (ampersandBits)
            ampersand = true;
    }
#else
    for (;;) {
        while (Has(bytes[i], nanoxml::ContentPlain))
            ++i;
        if (bytes[i] != '&')
            return i;
        ampersand = true;
        ++i;
    }
#endif
}

// Index of the quote that closes a quoted token, searched in bytes[from, end)
// (an apostrophe after a backslash does not close); end when there is none.
inline std::size_t FindClosingQuote(const unsigned char* bytes, std::size_t from, std::size_t end,
                                    unsigned char quote)
{
    for (std::size_t i = from;;) {
        const void* found = std::memchr(bytes + i, quote, end - i);
        if (!found)
            return end;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
        if (quote == '"' || bytes[i - 1] != '\\')
            return i;
        ++i;
    }
}

// As above, and whether an ampersand comes before the quote found (the value
// may then hold references to read back); end is the end of the data. Sixteen
// bytes are looked at in one step where the processor has vector
// instructions: the zeros after the data match neither.
inline std::size_t FindClosingQuote(const unsigned char* bytes, std::size_t from, std::size_t end,
                                    unsigned char quote, bool& ampersand)
{
#ifdef NANOXML_VECTOR_SCAN
    const __m128i quotes = _mm_set1_epi8(static_cast<char>(quote));
    const __m128i ampersands = _mm_set1_epi8('&');
    for (std::size_t i = from; i < end; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        unsigned quoteBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotes)));
        unsigned ampersandBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, ampersands)));
        for (; quoteBits; quoteBits &= quoteBits - 1) {
            std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(quoteBits));
            if (quote == '"' || bytes[at - 1] != '\\') {
                if (ampersandBits & ((1u << (at - i)) - 1))
                    ampersand = true;
                return at;
            }
        }
        if (ampersandBits)
            ampersand = true;
    }
    return end;
#else
    std::size_t close = FindClosingQuote(bytes, from, end, quote);
    if (std::memchr(bytes + from, '&', close - from))
        ampersand = true;
    return close;
#endif
}

// Classes of the pending token (the tokenizer's "state").
enum TokenClass : uint8_t {
    kEmpty = 0,   // nothing collected (text class, empty token)
    kText = 1,    // a run of text characters
    kDouble = 2,  // inside a double-quoted token
    kSingle = 6,  // inside a single-quoted token
    kMarkup = 8,  // one of / = < >
    kBlank = 9,   // one whitespace character
};

// The class a byte starts a token with and the inside-a-tag flag after it
// ('<' sets it, '>' clears it), looked up by that flag before the byte.
struct TokenStart {
    uint8_t tokenClass;
    bool inTag;
};

struct TokenStartTable {
    TokenStart entries[2][256];
};

constexpr TokenStartTable MakeTokenStarts()
{
    TokenStartTable table{};
    for (int inTag = 0; inTag < 2; ++inTag) {
        for (int c = 0; c < 256; ++c) {
            TokenStart entry{kText, inTag != 0};
            if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
                entry.tokenClass = kBlank;
            else if (c == '"' && inTag)
                entry.tokenClass = kDouble;
            else if (c == '\'' && inTag)
                entry.tokenClass = kSingle;
            else if (c == '/' || c == '=')
                entry.tokenClass = kMarkup;
            else if (c == '<')
                entry = {kMarkup, true};
            else if (c == '>')
                entry = {kMarkup, false};
            table.entries[inTag][c] = entry;
        }
    }
    return table;
}

constexpr TokenStartTable kTokenStarts = MakeTokenStarts();

struct Token {
    std::size_t begin;  // buffer index of the first byte
    std::size_t end;    // buffer index after the last byte
    std::size_t emit;   // buffer index of the byte whose arrival handed the token out
};

enum class Fast { No, Done, End };

// The pooled long names (16 bytes and more) a parse has met, by their text:
// open addressing over a hash of the first, middle and last eight bytes, so
// that a name met again costs a few word operations and one comparison.
class PooledNameTable {
public:
    static uint64_t Hash(std::string_view text)
    {
        const std::size_t size = text.size();
        uint64_t first, middle, last;
        std::memcpy(&first, text.data(), 8);
        std::memcpy(&middle, text.data() + size / 2 - 4, 8);
        std::memcpy(&last, text.data() + size - 8, 8);
        uint64_t hash = (first ^ (uint64_t(size) << 56)) * 0x9E3779B97F4A7C15ull;
        hash = (hash ^ (hash >> 29) ^ middle) * 0xBF58476D1CE4E5B9ull;
        hash = (hash ^ (hash >> 31) ^ last) * 0x94D049BB133111EBull;
        return hash ^ (hash >> 32);
    }

    // The pooled copy of text; null when it is not in the table.
    const char* Find(std::string_view text, uint64_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& entry = slots_[slot];
            if (!entry.name)
                return nullptr;
            if (entry.hash == hash && entry.size == text.size() && SameBytes(entry.name, text.data(), text.size()))
                return entry.name;
        }
    }

    // Adds a pooled name that Find did not find.
    void Insert(std::string_view pooled, uint64_t hash)
    {
        if (2 * (used_ + 1) > slots_.size()) {
            std::vector<Slot> old;
            old.swap(slots_);
            slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
            for (const Slot& entry : old)
                if (entry.name)
                    Place(entry);
        }
        Place(Slot{pooled.data(), pooled.size(), hash});
        ++used_;
    }

private:
    struct Slot {
        const char* name = nullptr;  // the pooled copy; not owned
        std::size_t size = 0;
        uint64_t hash = 0;
    };
    void Place(const Slot& entry)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = entry.hash & mask;
        while (slots_[slot].name)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }

    std::vector<Slot> slots_;  // a power of two, at most half used
    std::size_t used_ = 0;
};

class ParseEngine {
public:
    using Result = nanoxml::ParseRun;

    ~ParseEngine()
    {
        // Only when a failed allocation ended the parse: what was not linked yet goes.
        for (NanoXmlAttribute* attribute : pendingAttributes_)
            delete attribute;
        for (NanoXML* child : pendingChildren_)
            delete child;
    }
    ParseEngine(const ParseEngine&) = delete;
    ParseEngine& operator=(const ParseEngine&) = delete;

    ParseEngine(ByteSource& source, uint64_t baseOffset, bool keepText, uint16_t sourceIndex)
        : source_(source), base_(baseOffset), keep_(keepText), sourceIndex_(sourceIndex)
    {
        uint64_t wanted = std::min<uint64_t>(source.remaining, kChunkSize);
        capacity_ = static_cast<std::size_t>(std::max<uint64_t>(wanted, 64));
        buffer_.reset(new char[capacity_ + kPadding]);  // filled by Refill
        result_.inputBytes = source.remaining;
        result_.budget = BudgetFor(source.remaining);
        if (source.remaining >= kOwnCursorSize) {
            // A parse needs a few times its input in elements: chunks start
            // near that size and grow from there.
            std::size_t first = static_cast<std::size_t>(std::min<uint64_t>(source.remaining, kLargestFirstChunk));
            ownCursor_ = std::make_unique<nanoxml::ArenaCursor>(first, kLargestChunk, true);
            cursorScope_ = std::make_unique<nanoxml::ScopedParseCursor>(*ownCursor_);
        }
    }

    Result Run(NanoXML* root, uint32_t startState);

private:
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(buffer_.get()); }
    std::string_view View(std::size_t begin, std::size_t end) const
    {
        return std::string_view(buffer_.get() + begin, end - begin);
    }

    bool Refill();
    // Refills while keeping index valid; returns the moved index.
    std::size_t RefillKeeping(std::size_t index, bool* more = nullptr);
    void Classify(std::size_t index);
    // Classify for a byte not fed yet; the first byte of the pending token
    // was fed already (and the parser may have overridden its effect on inTag_).
    void ClassifyOnce(std::size_t index)
    {
        if (index >= next_)
            Classify(index);
    }
    bool NextToken(Token& token);
    Fast ContentFast();
    Fast SkipFast();
    Fast TagFast();
    Fast CloseAfterEndTagName(std::size_t i);
    Fast RunFast();
    Fast AttributesFast();
    [[gnu::noinline]] Fast StreamFast();
    // Where the tokenizer stands at a piece's start in StreamFast: as on
    // entry, or as after an end or a start tag the loop made.
    enum class At : uint8_t { Entry, AfterEndTag, AfterStartTag };
    // A piece's start in StreamFast.
    struct Place {
        std::size_t p;
        At at;
    };
    [[gnu::always_inline]] bool StreamPiece(std::size_t& p, At& at, Fast& out);
    [[gnu::noinline]] bool StreamGeneral(Place& place, Fast& out);
    [[gnu::noinline]] Place StreamCollected(Place from);
    // Content can be read in one step from the pending token: no '>' is to
    // be dropped, no quoted token is pending, and the tokenizer is outside a
    // tag unless the pending token is the '<' that ends the content.
    bool AtContent() const
    {
        if (dropGreater_ || class_ == kDouble || class_ == kSingle)
            return false;
        return !inTag_ || (class_ == kMarkup && Bytes()[pending_] == '<');
    }
    // An attribute of a start tag StreamFast read whole: its name is
    // [nameBegin, nameEnd), its value lies between the quotes at open and close.
    struct AttributeSpan {
        std::size_t nameBegin, nameEnd, open, close;
        bool ampersand;
    };
    static constexpr std::size_t kMaxSpans = 32;
    [[gnu::noinline]] bool MakeAttributes(const AttributeSpan* spans, std::size_t count);
    // The record of a span; freed again when making it fails.
    [[gnu::always_inline]] NanoXmlAttribute* NewAttribute(const AttributeSpan& span)
    {
        NanoXmlAttribute* attribute = new (Allocate(sizeof(NanoXmlAttribute))) NanoXmlAttribute();
        try {
            const std::string_view name = View(span.nameBegin, span.nameEnd);
            attribute->name.AssignPadded(name.data(), name.size());
            AssignValue(attribute->value, name, View(span.open + 1, span.close), span.ampersand);
        } catch (...) {
            delete attribute;
            throw;
        }
        return attribute;
    }
    // Start tags of up to this many attributes whose names all differ have
    // their records made in line (each is kept).
    static constexpr std::size_t kFewSpans = 4;
    static_assert(kFewSpans + 1 < nanoxml::AttributeIndex::kIndexedAttributes, "a few records are not indexed");
    // Whether the names of count spans (at most kFewSpans) all differ.
    [[gnu::always_inline]] bool NamesDiffer(const AttributeSpan* spans, std::size_t count) const
    {
        const unsigned char* bytes = Bytes();
        for (std::size_t s = 1; s < count; ++s) {
            const std::size_t length = spans[s].nameEnd - spans[s].nameBegin;
            for (std::size_t k = 0; k < s; ++k)
                if (spans[k].nameEnd - spans[k].nameBegin == length &&
                    SameBytesInWords(bytes + spans[k].nameBegin, bytes + spans[s].nameBegin, length))
                    return false;
        }
        return true;
    }
    // The records of count spans (spanAt(i) the i-th) as the list of an
    // element that has none, made at its size; the budget holds them.
    template <typename SpanAt>
    [[gnu::always_inline]] void MakeRecords(NanoXML& element, std::size_t count, SpanAt spanAt)
    {
        charged_ += count * kAttributeCost;
        NanoXmlAttribute* records[kMaxSpans];
        std::size_t made = 0;
        try {
            for (; made < count; ++made)
                records[made] = NewAttribute(spanAt(made));
            element.attributes.AssignExactWith(records, count,
                                               [this](std::size_t bytes) { return AllocateList(bytes); });
        } catch (...) {
            for (std::size_t i = 0; i < made; ++i)
                delete records[i];
            throw;
        }
    }
    // A start tag of the common form read to its end: the name ends at
    // nameEnd, the attributes are the first spanCount spans, and the tag's
    // '>' is at close ("/>" there when empty).
    struct StartTag {
        std::size_t nameEnd;
        std::size_t close;
        std::size_t spanCount;
        bool empty;
    };
    [[gnu::always_inline]] bool ReadStartTag(std::size_t less, StartTag& tag, AttributeSpan* spans) const;
    [[gnu::always_inline]] bool ReadEndTag(std::size_t less, const NanoXML& open, bool simpleName,
                                           std::size_t& nameEnd) const;
    // The content from p up to the '<' that ends it (the index returned);
    // first is its first byte that is not blank, ampersand tells whether it
    // holds one.
    [[gnu::always_inline]] std::size_t ReadContent(std::size_t p, std::size_t& first, bool& ampersand) const
    {
        const unsigned char* bytes = Bytes();
        first = p;
        if (bytes[p] == '<')  // mostly a tag right after the one before
            return p;
        std::size_t i = SkipBlanks(bytes, p);
        first = i;
        if (bytes[i] != '<')
            i = SkipPlainContent(bytes, i, ampersand);
        return i;
    }
    // The content [first, last) as an empty text, its references read when
    // it holds an ampersand.
    [[gnu::always_inline]] void AssignContent(NanoXmlString& text, std::size_t first, std::size_t last, bool ampersand)
    {
        text.AssignPadded(buffer_.get() + first, last - first);
        if (ampersand)
            DecodeBytes(text, 0);
    }
    // The tokenizer as the fast paths leave it where content starts at p:
    // after an end tag (nothing fed yet) or after a start tag's '>' (the
    // byte at p fed, the '>' having cleared the inside-a-tag flag since).
    void StartContentAfterEndTag(std::size_t p)
    {
        pending_ = next_ = p;
        class_ = kEmpty;
        inTag_ = false;
        state_ = 10;
    }
    void StartContentAfterStartTag(std::size_t p)
    {
        inTag_ = false;
        Classify(p);
        inTag_ = false;
        state_ = 10;
    }
    [[gnu::always_inline]] bool SkipBlankTokens();
    bool Process(std::string_view token, std::size_t emit);
    void ApplyText();
    // Holds the content text [begin, less) for the trim at the tag that
    // follows it; first is its first byte that is not blank (at or after
    // less when it is blank only).
    void HoldSegment(std::size_t begin, std::size_t first, std::size_t less, bool ampersand)
    {
        std::size_t last = less;
        if (first >= less)
            first = last = begin;
        else
            last = TrimBlankEnd(Bytes(), less);
        segmentActive_ = less > begin;
        segmentAmpersand_ = ampersand;
        segmentBegin_ = begin;
        segmentFirst_ = first;
        segmentLast_ = last;
        segmentEnd_ = less;
    }
    // ApplyText without the call when there is nothing to do (blank content, no text).
    void ApplyTextIfAny()
    {
        if (segmentActive_ && segmentFirst_ < segmentLast_ && !segmentAmpersand_ && tailFrom_ == kNoTail && !keep_ &&
            element_->text.empty()) {
            // The text of a leaf, as ApplyText takes it, in line.
            segmentActive_ = false;
            AssignContent(element_->text, segmentFirst_, segmentLast_, false);
            return;
        }
        if (!segmentActive_ || segmentFirst_ >= segmentLast_) {
            segmentActive_ = false;
            if (element_->text.size() == (tailFrom_ == kNoTail ? 0 : tailFrom_) && !keep_)
                return;
        }
        ApplyText();
    }
    // The text collected after the last child (element_->text from tailFrom_
    // on) becomes a text child in that position; element_->text is left with
    // the text before the first child.
    void MoveTailToChild(bool trim);
    // simpleName: every byte of the name continues a text token inside a
    // tag, and it neither starts with '!', '?' or trimmed whitespace nor ends
    // with the latter (as the fast path reads names).
    [[gnu::always_inline]] bool OpenChild(std::string_view name, std::size_t emit, bool simpleName = false);
    void ReadCData(std::size_t start);
    bool EndLevel(uint32_t state, std::size_t emit);
    [[gnu::always_inline]] bool CloseLevel(uint32_t state, std::size_t emit);
    [[gnu::noinline]] void NoteBrokenEndTag(uint32_t state, std::size_t emit);
    void FinishAtEnd();
    void StopForDepth(std::size_t emit);
    void StopForBudget(std::size_t emit);
    // Marks the parse as ended by an error at emit, inside the open element.
    void NoteStop(std::size_t emit);
    // Ends every open level as at the end of the data; innermostClosed: the
    // innermost element's end tag (or "/>") was read whole, its '>' the last byte.
    void Unwind(bool innermostClosed = false);

    // Counts cost against the budget; false, with the parse stopped, once it is spent.
    bool Charge(uint64_t cost, std::size_t emit)
    {
        charged_ += cost;
        if (charged_ <= result_.budget)
            return true;
        StopForBudget(emit);
        return false;
    }
    // A new text child of the innermost element (counted against the budget,
    // which the next element, attribute or markup in content checks).
    NanoXML* NewTextChild()
    {
        charged_ += kElementCost;
        NanoXML* child = AppendChild(new NanoXML);
        child->parent = element_;  // as AddChild does
        child->callback = element_->callback;
        return child;
    }
    // Appends an object just made to its list; when the list cannot grow,
    // the object is freed again, so a failed allocation leaves nothing unlinked.
    template <typename T>
    [[gnu::always_inline]] T* Link(NanoXmlPtrList<T>& list, T* item)
    {
        try {
            list.push_back(item);
        } catch (...) {
            delete item;
            throw;
        }
        return item;
    }
    // Appends a child just made to the innermost element: collected while
    // the element is open, or straight into its list (see collectChildren_).
    NanoXML* AppendChild(NanoXML* child)
    {
        if (!collectChildren_)
            return Link(element_->children, child);
        try {
            pendingChildren_.push_back(child);
        } catch (...) {
            delete child;
            throw;
        }
        return child;
    }
    // The collected children and attribute records of the innermost element
    // go into its lists (each list made once, of its exact size).
    [[gnu::always_inline]] void FlushChildren()
    {
        if (collectChildren_ && pendingChildren_.size() != childrenFrom_)
            MoveChildrenToList();
    }
    [[gnu::always_inline]] void FlushAttributes() { FlushAttributes(*element_); }
    // The collected records of element's start tag go into its list.
    [[gnu::always_inline]] void FlushAttributes(NanoXML& element)
    {
        if (!pendingAttributes_.empty())
            MoveAttributesToList(element);
    }
    void MoveChildrenToList() { MoveChildrenToList(*element_, childrenFrom_); }
    [[gnu::noinline]] void MoveChildrenToList(NanoXML& element, std::size_t from)
    {
        NanoXML** first = pendingChildren_.data() + from;
        element.children.AssignExactWith(first, pendingChildren_.size() - from,
                                         [this](std::size_t bytes) { return AllocateList(bytes); });
        pendingChildren_.erase(pendingChildren_.begin() + static_cast<std::ptrdiff_t>(from), pendingChildren_.end());
    }
    [[gnu::noinline]] void MoveAttributesToList(NanoXML& element)
    {
        element.attributes.AssignExactWith(pendingAttributes_.data(), pendingAttributes_.size(),
                                           [this](std::size_t bytes) { return AllocateList(bytes); });
        pendingAttributes_.clear();
    }
    [[gnu::always_inline]] void FlushLists()
    {
        FlushAttributes();
        FlushChildren();
    }
    // The first attribute record named name of the innermost element's start
    // tag; null when there is none.
    [[gnu::always_inline]] const NanoXmlString* FindOpenAttribute(std::string_view name)
    {
        if (pendingAttributes_.empty() && element_->attributes.empty())
            return nullptr;  // the first attribute of a start tag
        return FindOpenAttributeIn(name);
    }
    const NanoXmlString* FindOpenAttributeIn(std::string_view name)
    {
        const NanoXmlPtrList<NanoXmlAttribute>& attributes = element_->attributes;
        std::size_t count = attributes.size();
        if (count >= nanoxml::AttributeIndex::kIndexedAttributes)
            return attributeIndex_.Find(*element_, name);
        const NanoXmlAttribute* const* records = attributes.begin();
        if (count == 0) {
            records = pendingAttributes_.data();
            count = pendingAttributes_.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            const NanoXmlString& recordName = records[i]->name;
            if (recordName.size() == name.size() && SameBytesInWords(recordName.data(), name.data(), name.size()))
                return &records[i]->value;
        }
        return nullptr;
    }

    void* Allocate(std::size_t size)
    {
        return ownCursor_ ? ownCursor_->Allocate(size) : nanoxml::AllocateSmall(size);
    }
    // Storage of a list block, as nanoxml::AllocateStorage gives it.
    void* AllocateList(std::size_t bytes)
    {
        return ownCursor_ && bytes <= nanoxml::kSmallObjectMax ? ownCursor_->Allocate(bytes)
                                                                : nanoxml::AllocateStorage(bytes);
    }

    // Points target at the pooled copy of a long text of the document's
    // vocabulary; false when the text is short, too long or the pool is full.
    [[gnu::noinline]] bool AssignPooled(NanoXmlString& target, std::string_view text)
    {
        if (text.size() <= 15 || poolFull_)
            return false;
        const uint64_t hash = PooledNameTable::Hash(text);
        const char* pooled = pooledNames_.Find(text, hash);
        if (!pooled) {
            pooled = nanoxml::PooledName(text);
            if (!pooled) {
                poolFull_ = text.size() <= 255;  // else only this text was too long
                return false;
            }
            pooledNames_.Insert(std::string_view(pooled, text.size()), hash);
        }
        target.AssignPooled(pooled, text.size());
        return true;
    }

    // Names an element: a long name points at its pooled copy where it can.
    void AssignName(NanoXmlString& target, std::string_view name)
    {
        // Most names are short: kept in place without a look at the pool.
        if (name.size() <= 15 || !AssignPooled(target, name))
            target.AssignPadded(name.data(), name.size());
    }

    // Appends an attribute record to the innermost element. The name and
    // value lie in the buffer (or the name in attributeName_); a value known
    // to hold no ampersand is taken as it is.
    void AppendAttribute(std::string_view name, std::string_view value, bool ampersand)
    {
        void* place = Allocate(sizeof(NanoXmlAttribute));
        NanoXmlAttribute* attribute = new (place) NanoXmlAttribute();
        if (element_->attributes.empty() && pendingAttributes_.size() + 1 < nanoxml::AttributeIndex::kIndexedAttributes) {
            try {
                pendingAttributes_.push_back(attribute);
            } catch (...) {
                delete attribute;
                throw;
            }
        } else {
            // A long list is indexed in the element (see FindOpenAttribute).
            FlushAttributes();
            Link(element_->attributes, attribute);
        }
        if (name.data() == attributeName_.data())
            attribute->name.assign(name);
        else
            attribute->name.AssignPadded(name.data(), name.size());
        AssignValue(attribute->value, name, value, ampersand);
    }

    // Appends the record unless the start tag has one of that name already
    // whose value is not empty (the first record of a name is the one read);
    // false, with the parse stopped, once the budget is spent.
    bool AddAttribute(std::string_view name, std::string_view value, bool ampersand, std::size_t emit)
    {
        const NanoXmlString* existing = FindOpenAttribute(name);
        if (existing && !existing->empty())
            return true;
        if (!Charge(kAttributeCost, emit))
            return false;
        AppendAttribute(name, value, ampersand);
        return true;
    }

    // An attribute record's value, from the buffer; one known to hold no
    // ampersand is taken as it is.
    void AssignValue(NanoXmlString& target, std::string_view name, std::string_view value, bool ampersand)
    {
        // A type name ("xsi:type") is vocabulary as element names are.
        if (value.size() > 15 && name == std::string_view("xsi:type") &&
            !std::memchr(value.data(), '&', value.size()) && AssignPooled(target, value))
            return;
        target.AssignPadded(value.data(), value.size());
        if (ampersand)
            nanoxml::DecodeByteReferences(target, 0);
    }

    ByteSource& source_;
    // A large parse cuts its elements from blocks of its own.
    std::unique_ptr<nanoxml::ArenaCursor> ownCursor_;
    std::unique_ptr<nanoxml::ScopedParseCursor> cursorScope_;
    std::unique_ptr<char[]> buffer_;  // owned; data in [0, end_), kPadding zeros from end_
    std::size_t capacity_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    uint64_t base_;  // input offset of buffer_[0]

    // Tokenizer: the pending token is [pending_, next_) of class class_.
    std::size_t pending_ = 0;
    std::size_t next_ = 0;
    std::size_t scan_ = 0;  // a scan position kept valid across refills (while scanActive_)
    bool scanActive_ = false;
    uint8_t class_ = kEmpty;
    bool inTag_ = true;

    // Parser.
    struct Level {
        NanoXML* element;  // not owned
        bool simpleName;
        bool collectChildren;
        std::size_t childrenFrom;
    };
    NanoXML* element_ = nullptr;     // the element of the innermost level; not owned
    // element_'s name is simple (see OpenChild), so an end tag that repeats
    // it can be recognised by comparing the bytes alone. Not trusted once a
    // callback has run: it may have renamed any element of the tree.
    bool simpleName_ = false;
    bool callbackRan_ = false;
    // The stack of enclosing levels: pushed and popped once per element, so
    // both stay in line; room grows by doubling (MaxDepth bounds it).
    class LevelStack {
    public:
        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        Level& back() { return data_[size_ - 1]; }
        void pop_back() { --size_; }
        void push_back(const Level& level)
        {
            if (size_ == capacity_)
                Grow();
            data_[size_++] = level;
        }

    private:
        [[gnu::noinline]] void Grow()
        {
            const std::size_t grown = capacity_ == 0 ? 64 : 2 * capacity_;
            std::unique_ptr<Level[]> larger(new Level[grown]);
            std::copy(data_.get(), data_.get() + size_, larger.get());
            data_.swap(larger);
            capacity_ = grown;
        }
        std::unique_ptr<Level[]> data_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };
    LevelStack levels_;  // the enclosing levels
    // The children of open elements without a callback are collected here,
    // each element's from its childrenFrom_ on, and put into its list when
    // it ends, so that a list is made once at its size instead of growing
    // and shrinking. An element with a callback (and the document root when
    // it has children already) takes each child into its list at once: the
    // callback sees the child in its parent's list.
    std::vector<NanoXML*> pendingChildren_;  // owned until flushed
    std::size_t childrenFrom_ = 0;
    bool collectChildren_ = false;
    // The attribute records of the open start tag, likewise, while fewer than
    // kIndexedAttributes (a longer list goes into the element for its index).
    std::vector<NanoXmlAttribute*> pendingAttributes_;  // owned until flushed
    uint32_t state_ = 0;
    std::string attributeName_;
    bool previousEndsDashes_ = false;  // the preceding token ends with "--" (comment end test)
    // Input offsets of SkipFast's last scan that met no '>' before the '<'
    // it stopped at (in a declaration, processing instruction or comment).
    uint64_t skipScanFrom_ = 0;
    uint64_t skipLessAt_ = 0;
    bool dropGreater_ = false;         // a ">" right after a broken end tag is dropped
    // Content text [segmentBegin_, segmentEnd_) that waits for the trim at
    // the next token after '<'; its blanks end where segmentLast_ starts.
    bool segmentActive_ = false;
    std::size_t segmentBegin_ = 0;
    std::size_t segmentFirst_ = 0;  // first non-blank byte
    std::size_t segmentLast_ = 0;   // after the last non-blank byte (segmentBegin_ when blank only)
    std::size_t segmentEnd_ = 0;
    bool segmentAmpersand_ = false;  // the segment holds an ampersand
    bool keep_;
    uint16_t sourceIndex_;
    // Our writer stores a byte that is no UTF-8 as "&#xHH;" (HH 80-FF), and
    // texts of our own files get the byte back. In another tool's file (the
    // root marked NanoXmlFlags::XmlText before the parse) the reference is
    // the character U+00HH, which GetText decodes: it stays as written.
    bool byteReferences_ = true;

    template <typename Text>
    void DecodeBytes(Text& text, std::size_t from)
    {
        if (byteReferences_)
            nanoxml::DecodeByteReferences(text, from);
    }

    // Once the innermost element has a child, the text after each child is
    // kept in that position: element_->text up to tailFrom_ is the text
    // before the first child, what follows is the text after the last child
    // so far. kNoTail while the element has no child (and in keep-text mode,
    // where every text segment becomes a text child anyway).
    static constexpr std::size_t kNoTail = ~std::size_t(0);
    std::size_t tailFrom_ = kNoTail;

    // Estimated bytes of the elements and attributes made so far (see kElementCost).
    uint64_t charged_ = 0;
    nanoxml::AttributeIndex attributeIndex_;  // the names of the open start tag
    // The pooled long element and type names this parse has met (keys view
    // the pool), so that a name met again takes no lock of the shared pool;
    // poolFull_ once the pool took no more.
    PooledNameTable pooledNames_;
    bool poolFull_ = false;

    bool finished_ = false;
    Result result_;
};

// Moves the live part of the buffer to its front and reads more behind it.
// Returns false when nothing more can come.
bool ParseEngine::Refill()
{
    if (eof_)
        return false;
    std::size_t keep = std::min(pending_, next_ >= 2 ? next_ - 2 : 0);
    if (scanActive_)
        keep = std::min(keep, scan_);
    if (segmentActive_)
        keep = std::min(keep, segmentBegin_);
    std::size_t live = end_ - keep;
    if (keep > 0) {
        std::memmove(buffer_.get(), buffer_.get() + keep, live);
        base_ += keep;
        pending_ -= keep;
        next_ -= keep;
        if (scanActive_)
            scan_ -= keep;
        if (segmentActive_) {
            segmentBegin_ -= keep;
            segmentFirst_ -= keep;
            segmentLast_ -= keep;
            segmentEnd_ -= keep;
        }
    }
    if (capacity_ - live < capacity_ / 2) {
        std::size_t grown = capacity_ * 2;
        std::unique_ptr<char[]> larger(new char[grown + kPadding]);
        std::memcpy(larger.get(), buffer_.get(), live);
        buffer_.swap(larger);
        capacity_ = grown;
    }
    std::size_t got = source_.Read(buffer_.get() + live, capacity_ - live);
    if (got > 0) {
        const void* zero = std::memchr(buffer_.get() + live, 0, got);
        if (zero) {
            got = static_cast<std::size_t>(static_cast<const char*>(zero) - (buffer_.get() + live));
            eof_ = true;
        }
    }
    if (got == 0 || source_.remaining == 0)
        eof_ = true;
    end_ = live + got;
    std::memset(buffer_.get() + end_, 0, kPadding);
    return got > 0;
}

std::size_t ParseEngine::RefillKeeping(std::size_t index, bool* more)
{
    scan_ = index;
    scanActive_ = true;
    bool got = Refill();
    scanActive_ = false;
    if (more)
        *more = got;
    return scan_;
}

// Feeds the byte at index as the first byte of a new pending token.
inline void ParseEngine::Classify(std::size_t index)
{
    const TokenStart& start = kTokenStarts.entries[inTag_][Bytes()[index]];
    pending_ = index;
    next_ = index + 1;
    class_ = start.tokenClass;
    inTag_ = start.inTag;
}

// Feeds bytes until a token is handed out; false at the end of the data
// (the unfinished token is then [pending_, end_)).
bool ParseEngine::NextToken(Token& token)
{
    for (;;) {
        const unsigned char* bytes = Bytes();
        switch (class_) {
        case kEmpty:
        case kText: {
            uint16_t textBits = inTag_ ? nanoxml::TextInTag : nanoxml::TextInContent;
            std::size_t i = next_;
            while (Has(bytes[i], textBits))
                ++i;
            if (i == end_ && !eof_) {
                next_ = i;
                if (Refill())
                    continue;
                // Nothing came, but the buffer may have moved or grown.
                bytes = Bytes();
                i = next_;
            }
            // A token that is exactly "![CDATA[" ends there.
            if (i - pending_ > 8 && bytes[pending_] == '!' &&
                std::memcmp(bytes + pending_, "![CDATA[", 8) == 0) {
                token = {pending_, pending_ + 8, pending_ + 8};
                pending_ += 8;
                next_ = pending_ + 1;
                class_ = kText;
                return true;
            }
            if (i >= end_) {
                next_ = end_;
                return false;
            }
            token = {pending_, i, i};
            Classify(i);
            return true;
        }
        case kMarkup:
        case kBlank:
            if (next_ >= end_) {
                if (!eof_ && Refill())
                    continue;
                return false;
            }
            token = {pending_, next_, next_};
            Classify(next_);
            return true;
        case kDouble:
        case kSingle: {
            std::size_t i = FindClosingQuote(bytes, next_, end_, class_ == kDouble ? '"' : '\'');
            if (i >= end_) {
                next_ = end_;
                if (!eof_ && Refill())
                    continue;
                return false;
            }
            token = {pending_, i + 1, i};
            pending_ = next_ = i + 1;
            class_ = kEmpty;
            return true;
        }
        default:
            return false;
        }
    }
}

// Element content up to the next '<' in one step, when no byte in it needs
// the token-level rules (a '>', VT or FF does).
Fast ParseEngine::ContentFast()
{
    if (!AtContent())
        return Fast::No;
    std::size_t first = pending_;
    std::size_t i = pending_;
    bool blankOnly = true;
    bool ampersand = false;
    for (;;) {
        const unsigned char* bytes = Bytes();
        if (blankOnly) {
            i = SkipBlanks(bytes, i);
            first = i;
            if (bytes[i] != 0)
                blankOnly = false;
        }
        if (!blankOnly && bytes[i] != '<')  // mostly the next tag after indentation
            i = SkipPlainContent(bytes, i, ampersand);
        if (i == end_ && !eof_) {
            std::size_t before = i;
            bool more = false;
            i = RefillKeeping(i, &more);
            first -= before - i;
            if (more)
                continue;
        }
        break;
    }
    if (i >= end_)
        return Fast::End;
    const unsigned char* bytes = Bytes();
    if (bytes[i] != '<')
        return Fast::No;
    if (i + 1 == end_ && !eof_) {
        std::size_t before = i;
        i = RefillKeeping(i);
        first -= before - i;
    }
    if (i + 1 >= end_)
        return Fast::End;  // the "<" is the unfinished token: appended with the rest
    HoldSegment(pending_, first, i, ampersand);
    if (i >= next_)
        inTag_ = true;  // '<' fed now (a pending '<' was fed before, and its effect may be overridden)
    Classify(i + 1);
    state_ = 11;
    return Fast::Done;
}

// Whitespace tokens where the state ignores them (2, 3, 4, 13): the blanks
// from the pending token on are passed over and the next byte becomes the
// pending token. False, with nothing changed, when the data may end first.
inline bool ParseEngine::SkipBlankTokens()
{
    std::size_t i;
    if (class_ == kBlank)
        i = next_;
    else if (class_ == kEmpty)
        i = next_;
    else
        return true;
    i = SkipBlanks(Bytes(), i);
    if (i >= end_)
        return false;
    Classify(i);
    return true;
}

// A start tag's attributes and its end ("name=\"value\"" pairs, '>' or "/>").
Fast ParseEngine::AttributesFast()
{
    if (!inTag_)
        return Fast::No;
    for (;;) {
        if (!SkipBlankTokens())
            return Fast::No;
        const unsigned char* bytes = Bytes();
        unsigned char c = bytes[pending_];
        if (class_ == kMarkup && c == '>') {
            if (next_ >= end_)
                return Fast::No;
            Classify(next_);
            inTag_ = false;
            state_ = 10;
            return Fast::Done;
        }
        if (class_ == kMarkup && c == '/') {
            if (next_ >= end_)
                return Fast::No;
            Classify(next_);
            inTag_ = false;
            state_ = 13;
            if (class_ != kMarkup || bytes[pending_] != '>' || next_ >= end_)
                return Fast::No;
            std::size_t emit = next_;
            Classify(emit);
            return EndLevel(200, emit) ? Fast::Done : Fast::End;
        }
        if (class_ != kText || c == '!')
            return Fast::No;
        // Attribute name: a run of text bytes ended inside the buffer.
        std::size_t i = SkipTagText(bytes, next_);
        if (i >= end_ || Has(c, nanoxml::TrimBlank) || Has(bytes[i - 1], nanoxml::TrimBlank) ||
            (c == '?' && i == pending_ + 1))
            return Fast::No;
        // The name stays a view into the buffer unless the token-level rules
        // take over; they find it in attributeName_.
        std::string_view name = View(pending_, i);
        auto slow = [this, name] {
            attributeName_.assign(name);
            return Fast::No;
        };
        Classify(i);
        state_ = 3;
        if (!SkipBlankTokens())
            return slow();
        if (class_ != kMarkup || bytes[pending_] != '=' || next_ >= end_)
            return slow();
        Classify(next_);
        state_ = 4;
        if (!SkipBlankTokens())
            return slow();
        // Quoted value.
        if (class_ != kDouble && class_ != kSingle)
            return slow();
        std::size_t open = pending_;
        bool ampersand = false;
        std::size_t close = FindClosingQuote(bytes, next_, end_, class_ == kDouble ? '"' : '\'', ampersand);
        if (close >= end_)
            return slow();
        pending_ = next_ = close + 1;
        class_ = kEmpty;
        if (!AddAttribute(name, View(open + 1, close), ampersand, open))
            return Fast::End;
        state_ = 2;
    }
}

// The name of the open element's end tag ended at i: a '>' there closes the
// level (handed out by the next byte, where the enclosing level starts over).
inline Fast ParseEngine::CloseAfterEndTagName(std::size_t i)
{
    state_ = 13;
    if (Bytes()[i] != '>' || i + 1 >= end_) {
        Classify(i);
        return Fast::No;
    }
    return EndLevel(200, i + 1) ? Fast::Done : Fast::End;
}

// The token after '<' in content: an end tag of the element, or the name of
// a child (whose attributes follow).
Fast ParseEngine::TagFast()
{
    const unsigned char* bytes = Bytes();
    unsigned char c = bytes[pending_];
    if (class_ == kMarkup && c == '/') {
        // "/" is handed out by the first byte of the name; the name runs up
        // to the first byte that is not text inside a tag.
        std::size_t first = next_;
        if (first >= end_)
            return Fast::No;
        const NanoXmlString& open = element_->name;
        std::size_t length = open.size();
        if (simpleName_ && !callbackRan_ && first + length < end_ &&
            SameBytesInWords(bytes + first, open.data(), length) &&
            !Has(bytes[first + length], nanoxml::TextInTag)) {
            // The open element's simple name, which would be read up to
            // exactly the byte after it (see below).
            Classify(first);
            inTag_ = true;
            ApplyTextIfAny();
            return CloseAfterEndTagName(first + length);
        }
        unsigned char head = bytes[first];
        bool simple = kTokenStarts.entries[inTag_][head].tokenClass == kText && head != '!' &&
                      !Has(head, nanoxml::TrimBlank);
        std::size_t i = first + 1;
        if (simple) {
            i = SkipTagText(bytes, i);
            simple = i < end_ && !Has(bytes[i - 1], nanoxml::TrimBlank);
        }
        Classify(first);
        inTag_ = true;
        ApplyTextIfAny();
        state_ = 12;
        if (!simple)
            return Fast::No;
        if (i - first != length || !SameBytesInWords(bytes + first, open.data(), length))
            return EndLevel(201, i) ? Fast::Done : Fast::End;
        // The text was trimmed (and moved) at the "/" just before.
        return CloseAfterEndTagName(i);
    }
    if (class_ != kText || c == '!' || c == '?')
        return Fast::No;
    // The name: text bytes inside a tag, and in content (a name right after
    // a '>') quotes as well.
    bool simpleName = Has(c, nanoxml::TextInTag);
    std::size_t i = SkipTagText(bytes, next_);
    if (!inTag_ && (bytes[i] == '"' || bytes[i] == '\'')) {
        simpleName = false;
        while (Has(bytes[i], nanoxml::TextInContent))
            ++i;
    }
    if (i >= end_ || Has(c, nanoxml::TrimBlank) || Has(bytes[i - 1], nanoxml::TrimBlank))
        return Fast::No;
    // The byte that ended the name is not classified here: the child's level
    // starts over with it.
    inTag_ = true;
    ApplyTextIfAny();
    if (!OpenChild(View(pending_, i), i, simpleName))
        return Fast::End;
    if (bytes[i] == '>' && i + 1 < end_) {
        // "<name>": the fresh tokenizer hands out an empty token at '>' (which
        // clears inTag_), then ">" at the next byte.
        inTag_ = false;
        Classify(i + 1);
        inTag_ = false;
        state_ = 10;
        return Fast::Done;
    }
    return AttributesFast();
}

// The attribute records of the element just opened (which has none yet),
// from its start tag's spans, as the token paths make them one by one: a
// name is kept the first time it comes, and again only while its first
// record has an empty value. When they are few and the budget holds them
// all, the records are made in one step and the list at its size; else one
// by one. False once the budget is spent (the parse stopped).
bool ParseEngine::MakeAttributes(const AttributeSpan* spans, std::size_t count)
{
    std::size_t kept[kMaxSpans];
    std::size_t keptCount = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const std::size_t length = spans[s].nameEnd - spans[s].nameBegin;
        const unsigned char* name = Bytes() + spans[s].nameBegin;
        bool keep = true;
        for (std::size_t k = 0; k < keptCount; ++k) {
            const AttributeSpan& earlier = spans[kept[k]];
            if (earlier.nameEnd - earlier.nameBegin == length &&
                std::memcmp(Bytes() + earlier.nameBegin, name, length) == 0) {
                keep = earlier.close == earlier.open + 1;  // the first record's value is empty
                break;
            }
        }
        if (keep)
            kept[keptCount++] = s;
    }
    if (keptCount + 1 >= nanoxml::AttributeIndex::kIndexedAttributes ||
        charged_ + keptCount * kAttributeCost > result_.budget) {
        for (std::size_t s = 0; s < count; ++s) {
            const AttributeSpan& span = spans[s];
            if (!AddAttribute(View(span.nameBegin, span.nameEnd), View(span.open + 1, span.close), span.ampersand,
                              span.open))
                return false;
        }
        return true;
    }
    MakeRecords(*element_, keptCount, [spans, &kept](std::size_t i) -> const AttributeSpan& { return spans[kept[i]]; });
    return true;
}

// The end tag of the open element at less, its name read as TagFast reads
// it; nameEnd is then at its '>'. False for an end tag of another form.
inline bool ParseEngine::ReadEndTag(std::size_t less, const NanoXML& open, bool simpleName,
                                    std::size_t& nameEnd) const
{
    const unsigned char* bytes = Bytes();
    const std::size_t end = end_;
    const std::size_t nameBegin = less + 2;
    const NanoXmlString& name = open.name;
    const std::size_t length = name.size();
    if (simpleName && !callbackRan_) {
        nameEnd = nameBegin + length;
        return nameEnd + 1 < end && bytes[nameEnd] == '>' && SameBytesInWords(bytes + nameBegin, name.data(), length);
    }
    const unsigned char head = bytes[nameBegin];
    if (!Has(head, nanoxml::TextInTag) || head == '!' || Has(head, nanoxml::TrimBlank))
        return false;
    nameEnd = SkipTagText(bytes, nameBegin + 1);
    return nameEnd + 1 < end && bytes[nameEnd] == '>' && !Has(bytes[nameEnd - 1], nanoxml::TrimBlank) &&
           nameEnd - nameBegin == length && SameBytesInWords(bytes + nameBegin, name.data(), length);
}

// The start tag at less: its name, then its attributes to '>' or "/>".
// False for a tag of another form, or one the buffer does not hold whole.
inline bool ParseEngine::ReadStartTag(std::size_t less, StartTag& tag, AttributeSpan* spans) const
{
    const unsigned char* bytes = Bytes();
    const std::size_t end = end_;
    if (!Has(bytes[less + 1], nanoxml::TagNameHead))
        return false;
    // A name holding a trimmed blank, or ending in a quote, is left to the
    // general steps.
    const std::size_t nameEnd = SkipTagText(bytes, less + 2, nanoxml::PlainTagName);
    if (nameEnd >= end || !Has(bytes[nameEnd], nanoxml::TagNameEnd))
        return false;
    tag.nameEnd = nameEnd;
    std::size_t spanCount = 0;
    std::size_t j = nameEnd;
    for (;;) {
        j = SkipBlanks(bytes, j);
        if (j + 1 >= end)
            return false;
        const unsigned char b = bytes[j];
        if (b == '>') {
            tag.empty = false;
            break;
        }
        if (b == '/') {
            if (bytes[j + 1] != '>' || j + 2 >= end)
                return false;
            tag.empty = true;
            break;
        }
        if (!Has(b, nanoxml::TagNameHead) || spanCount == kMaxSpans)
            return false;
        const std::size_t k = SkipTagText(bytes, j + 1, nanoxml::PlainTagName);
        if (k >= end || !Has(bytes[k], nanoxml::TagNameEnd))
            return false;
        // Mostly "name=" and a quote at once, with no blank between them.
        const std::size_t equals = bytes[k] == '=' ? k : SkipBlanks(bytes, k);
        if (equals + 1 >= end || bytes[equals] != '=')
            return false;
        const unsigned char next = bytes[equals + 1];
        const std::size_t quote = next == '"' || next == '\'' ? equals + 1 : SkipBlanks(bytes, equals + 1);
        if (quote >= end || (bytes[quote] != '"' && bytes[quote] != '\''))
            return false;
        bool valueAmpersand = false;
        const std::size_t close = FindClosingQuote(bytes, quote + 1, end, bytes[quote], valueAmpersand);
        if (close >= end)
            return false;
        spans[spanCount++] = {j, k, quote, close, valueAmpersand};
        j = close + 1;
    }
    tag.close = j;
    tag.spanCount = spanCount;
    return true;
}

// Elements in a row, from content to content, while each piece is of the
// common form: text or blanks, then a start tag of plain attributes ending
// in '>' or "/>", or the end tag of the open element. A piece is read to its
// end before anything is made of it; a piece of any other form, or one the
// data in the buffer does not hold to its end, is left to the paths above,
// from where it starts (the tokenizer set as they would have left it there).
Fast ParseEngine::StreamFast()
{
    if (!AtContent())
        return Fast::No;
    Place place{pending_, At::Entry};
    Fast out = Fast::No;
    for (;;) {
        if (collectChildren_ && !keep_)
            place = StreamCollected(place);
        if (!StreamGeneral(place, out))
            return out;
    }
}

// Pieces from place on through StreamPiece, up to one after which the open
// level collects its children outside keep-text mode (place then stands
// there). False when the loop ends, with its outcome in out.
bool ParseEngine::StreamGeneral(Place& place, Fast& out)
{
    std::size_t p = place.p;
    At at = place.at;
    do {
        if (!StreamPiece(p, at, out))
            return false;
    } while (!collectChildren_ || keep_);
    place = {p, at};
    return true;
}

// The piece at p, made through the same steps as the paths above take; p
// and at then stand after it. False when the loop ends there, with its outcome in out.
inline bool ParseEngine::StreamPiece(std::size_t& p, At& at, Fast& out)
{
    auto leave = [this, &at, &p, &out] {
        if (at == At::AfterEndTag)
            StartContentAfterEndTag(p);
        else if (at == At::AfterStartTag)
            StartContentAfterStartTag(p);
        out = ContentFast();
        return false;
    };
    auto stop = [&out] {
        out = Fast::End;
        return false;
    };
    const unsigned char* bytes = Bytes();
    std::size_t first;
    bool ampersand = false;
    const std::size_t less = ReadContent(p, first, ampersand);
    if (less + 1 >= end_ || bytes[less] != '<')
        return leave();
    if (bytes[less + 1] == '/') {
        std::size_t nameEnd;
        if (!ReadEndTag(less, *element_, simpleName_, nameEnd))
            return leave();
        // A tag right after a piece this loop made (not one byte between
        // them) has no text to apply: outside keep-text mode the text is
        // then as that piece left it, empty in a child just opened and
        // ending at tailFrom_ after a child just closed.
        if (less != p || at == At::Entry || keep_) {
            HoldSegment(p, first, less, ampersand);
            ApplyTextIfAny();
        }
        if (!CloseLevel(200, nameEnd + 1))
            return stop();
        p = nameEnd + 1;
        at = At::AfterEndTag;
        return true;
    }
    StartTag tag;
    AttributeSpan spans[kMaxSpans];
    if (!ReadStartTag(less, tag, spans))
        return leave();
    // The piece is whole: it is made.
    state_ = 11;
    if (less != p || at == At::Entry || keep_) {  // as for an end tag
        HoldSegment(p, first, less, ampersand);
        ApplyTextIfAny();
    }
    if (!OpenChild(View(less + 1, tag.nameEnd), tag.nameEnd, true))
        return stop();
    if (tag.spanCount != 0) {
        state_ = 4;
        if (!MakeAttributes(spans, tag.spanCount))
            return stop();
    }
    if (tag.empty) {
        if (!CloseLevel(200, tag.close + 2))
            return stop();
        p = tag.close + 2;
        at = At::AfterEndTag;
    } else {
        p = tag.close + 1;
        at = At::AfterStartTag;
    }
    return true;
}

// The pieces from p on while the open level collects its children, outside
// keep-text mode: no element below it has a callback, as in most whole
// documents. The open element and its level's fields stay in locals, and
// each piece makes what StreamPiece would make of it, in fewer steps: an
// empty element or a leaf (text and its end tag) gets no level of its own,
// and nothing that only a callback or a stop could see is kept up to date.
// At the first piece the loop does not take (mixed content, a tag the depth
// or the budget would stop, or one of another form), every field is as
// StreamPiece would have left it there, and p and at stand at that piece.
// An end tag into a level that does not collect is made, and the loop ends
// after it.
ParseEngine::Place ParseEngine::StreamCollected(Place from)
{
    std::size_t p = from.p;
    At at = from.at;
    NanoXML* element = element_;
    std::size_t childrenFrom = childrenFrom_;
    // After a child closes, the tail of its parent's text starts where the
    // text ends: its size is taken when the loop hands over.
    constexpr std::size_t kTailAtTextEnd = kNoTail - 1;
    std::size_t tailFrom = tailFrom_;
    bool simpleName = simpleName_;
    auto handOver = [&] {
        element_ = element;
        childrenFrom_ = childrenFrom;
        tailFrom_ = tailFrom == kTailAtTextEnd ? element->text.size() : tailFrom;
        simpleName_ = simpleName;
        if (at != At::Entry)
            segmentActive_ = false;  // as the text of the last piece made left it
        return Place{p, at};
    };
    // The open element's start tag is over: records the general steps left
    // pending go into its list now, and the loop leaves none pending.
    FlushAttributes(*element);
    StartTag tag{};
    AttributeSpan spans[kMaxSpans];
    const unsigned char* bytes = Bytes();
    for (;;) {
        std::size_t first;
        bool ampersand = false;
        const std::size_t less = ReadContent(p, first, ampersand);
        if (less + 1 >= end_ || bytes[less] != '<')
            return handOver();
        const bool endTag = bytes[less + 1] == '/';
        std::size_t nameEnd = 0;
        if (endTag) {
            if (!ReadEndTag(less, *element, simpleName, nameEnd) || levels_.empty())
                return handOver();
        } else {
            if (!ReadStartTag(less, tag, spans) || levels_.size() + 2 > NanoXML::MaxDepth ||
                charged_ + kElementCost + tag.spanCount * kAttributeCost > result_.budget)
                return handOver();
        }
        // The text before the tag, as HoldSegment and ApplyTextIfAny take
        // it: nothing to do, or the first text of an element without children.
        // After the first piece, the open element's text is as the loop left
        // it (empty in a child just opened, ending at its tail after a child
        // closed); only the text the general steps left needs a look.
        bool leafText = false;
        if (less != p || at == At::Entry) {
            if (first >= less) {
                if (at == At::Entry && element->text.size() != (tailFrom == kNoTail ? 0 : tailFrom))
                    return handOver();
            } else {
                if (tailFrom != kNoTail || (at == At::Entry && !element->text.empty()))
                    return handOver();
                leafText = true;
            }
        }
        // The piece is taken: it is made.
        if (leafText)
            AssignContent(element->text, first, TrimBlankEnd(bytes, less), ampersand);
        if (endTag && !levels_.back().collectChildren) {
            // The enclosing level takes its children at once and may pass
            // them to a callback: the general close, and the loop ends there.
            handOver();
            segmentActive_ = false;
            CloseLevel(200, nameEnd + 1);  // an enclosing level is open: the parse goes on
            return {nameEnd + 1, At::AfterEndTag};
        }
        if (endTag) {
            // The element is complete (CloseLevel).
            if (pendingChildren_.size() != childrenFrom)
                MoveChildrenToList(*element, childrenFrom);
            element->attributes.ShrinkToFit();
            const Level& level = levels_.back();
            element = level.element;
            simpleName = level.simpleName;
            childrenFrom = level.childrenFrom;
            levels_.pop_back();
            tailFrom = kTailAtTextEnd;
            p = nameEnd + 1;
            at = At::AfterEndTag;
            continue;
        }
        // A child (OpenChild); the budget holds it and its attributes.
        charged_ += kElementCost;
        NanoXML* child = new (Allocate(sizeof(NanoXML))) NanoXML;
        try {
            pendingChildren_.push_back(child);
        } catch (...) {
            delete child;
            throw;
        }
        child->parent = element;
        AssignName(child->name, View(less + 1, tag.nameEnd));
        child->sourceFiles.AssignOne(sourceIndex_);
        if (tag.spanCount != 0) {
            // Each way makes the list at its size, with no record left pending.
            if (tag.spanCount <= kFewSpans && NamesDiffer(spans, tag.spanCount)) {
                MakeRecords(*child, tag.spanCount,
                            [&spans](std::size_t i) -> const AttributeSpan& { return spans[i]; });
            } else {
                element_ = child;
                attributeIndex_.Reset();               // the index belongs to one start tag
                MakeAttributes(spans, tag.spanCount);  // within the budget: it cannot stop
                FlushAttributes(*child);
                child->attributes.ShrinkToFit();
            }
        }
        if (tag.empty) {
            // Its level would end at once, with no child and no text.
            tailFrom = kTailAtTextEnd;
            p = tag.close + 2;
            at = At::AfterEndTag;
            continue;
        }
        // A leaf ("<name>text</name>", its end tag right after the text)
        // ends here too, as the next piece would end it, without a level.
        std::size_t textFirst;
        bool textAmpersand = false;
        const std::size_t textEnd = ReadContent(tag.close + 1, textFirst, textAmpersand);
        const std::size_t nameLength = tag.nameEnd - (less + 1);
        const std::size_t leafEnd = textEnd + 2 + nameLength;
        if (bytes[textEnd] == '<' && bytes[textEnd + 1] == '/' && leafEnd + 1 < end_ && bytes[leafEnd] == '>' &&
            SameBytesInWords(bytes + textEnd + 2, bytes + less + 1, nameLength)) {
            if (textFirst < textEnd)
                AssignContent(child->text, textFirst, TrimBlankEnd(bytes, textEnd), textAmpersand);
            tailFrom = kTailAtTextEnd;
            p = leafEnd + 1;
            at = At::AfterEndTag;
        } else {
            levels_.push_back({element, simpleName, true, childrenFrom});
            element = child;
            simpleName = true;
            childrenFrom = pendingChildren_.size();
            tailFrom = kNoTail;
            p = tag.close + 1;
            at = At::AfterStartTag;
        }
    }
}

// The fast paths in turn while one of them applies.
Fast ParseEngine::RunFast()
{
    for (;;) {
        Fast fast;
        switch (state_) {
        case 10:
            fast = StreamFast();
            break;
        case 11:
            fast = TagFast();
            break;
        case 2:
            fast = AttributesFast();
            break;
        case 0:
        case 20:
        case 21:
        case 22:
            fast = SkipFast();
            break;
        default:
            return Fast::No;
        }
        if (fast != Fast::Done || finished_)
            return fast;
    }
}

// The body of a declaration (state 20), processing instruction (21) or
// comment (22), and the bytes before the document element (0), in one step
// while no quote can start a quoted token.
Fast ParseEngine::SkipFast()
{
    if (inTag_ || class_ == kDouble || class_ == kSingle)
        return Fast::No;
    // Between a scan's start and the '<' it stopped at, with no '>' on the
    // way, a scan from any later token stops at the same '<' and leaves it
    // to the token rules again: it is not done again (a long comment of
    // quoted words would otherwise be read once per word).
    const uint64_t at = base_ + pending_;
    if (state_ != 0 && at >= skipScanFrom_ && at < skipLessAt_)
        return Fast::No;
    const uint64_t scanFrom = at;
    bool passedGreater = false;
    std::size_t start = pending_;
    std::size_t i = start;
    for (;;) {
        const unsigned char* bytes = Bytes();
        while (bytes[i] != '<' && bytes[i] != '>' && bytes[i] != 0)
            ++i;
        if (i == end_ && !eof_) {
            pending_ = start;
            bool more = false;
            i = RefillKeeping(i, &more);
            start = pending_;
            if (more)
                continue;
        }
        if (i >= end_)
            return Fast::End;
        bytes = Bytes();
        bool closes = false;
        if (bytes[i] == '<') {
            if (state_ != 0) {
                if (!passedGreater) {
                    skipScanFrom_ = scanFrom;
                    skipLessAt_ = base_ + i;
                }
                return Fast::No;  // markup inside: quotes count again
            }
            closes = true;
        } else if (state_ == 20 || state_ == 21) {
            closes = true;
        } else if (state_ == 22) {
            if (i == start)
                closes = previousEndsDashes_;
            else
                closes = i >= start + 2 && bytes[i - 1] == '-' && bytes[i - 2] == '-';
        }
        if (!closes) {
            // An ignored '>': it becomes the pending token and the scan goes on.
            passedGreater = true;
            ClassifyOnce(i);
            previousEndsDashes_ = false;
            start = i;
            ++i;
            continue;
        }
        if (i + 1 == end_ && !eof_) {
            pending_ = start;
            i = RefillKeeping(i);
            start = pending_;
        }
        if (i + 1 >= end_) {
            pending_ = start;
            return Fast::End;
        }
        ClassifyOnce(i);
        Classify(i + 1);
        if (state_ == 0) {
            state_ = 1;
        } else if (state_ == 20) {
            element_->name.clear();
            state_ = 0;
        } else {
            state_ = 10;
        }
        return Fast::Done;
    }
}

// Applies the content text collected before a '<' (trimmed at both ends)
// and, in keep-text mode, moves it into a text child.
void ParseEngine::MoveTailToChild(bool trim)
{
    NanoXmlString& text = element_->text;
    NanoXmlString tail(text.data() + tailFrom_, text.size() - tailFrom_);
    text.resize(tailFrom_);
    if (trim)
        Trim(tail);
    if (tail.empty())
        return;
    NanoXML* child = NewTextChild();
    child->text.swap(tail);
}

void ParseEngine::ApplyText()
{
    NanoXmlString& text = element_->text;
    if (tailFrom_ != kNoTail) {
        // Text after a child: its own text child, trimmed like every segment.
        if (segmentActive_) {
            segmentActive_ = false;
            if (text.size() == tailFrom_) {
                if (segmentFirst_ < segmentLast_)
                    AssignContent(NewTextChild()->text, segmentFirst_, segmentLast_, segmentAmpersand_);
                return;
            }
            std::size_t from = text.size();
            text.append(buffer_.get() + segmentBegin_, segmentLast_ - segmentBegin_);
            if (segmentAmpersand_)
                DecodeBytes(text, from);
        }
        MoveTailToChild(true);
        return;
    }
    if (segmentActive_) {
        segmentActive_ = false;
        if (text.empty()) {
            if (segmentFirst_ < segmentLast_)
                AssignContent(text, segmentFirst_, segmentLast_, segmentAmpersand_);
        } else {
            std::size_t from = text.size();
            text.append(buffer_.get() + segmentBegin_, segmentLast_ - segmentBegin_);
            if (segmentAmpersand_)
                DecodeBytes(text, from);
            Trim(text);
        }
    } else if (!text.empty()) {
        Trim(text);
    }
    if (keep_ && !text.empty()) {
        NanoXML* child = NewTextChild();
        child->text.swap(text);
        element_->ClearFlags(NanoXmlFlags::CData);
    }
}

inline bool ParseEngine::OpenChild(std::string_view name, std::size_t emit, bool simpleName)
{
    if (levels_.size() + 2 > NanoXML::MaxDepth) {
        StopForDepth(emit);
        return false;
    }
    if (!Charge(kElementCost, emit))
        return false;
    attributeIndex_.Reset();  // the index belongs to one start tag
    FlushAttributes();        // the parent's start tag is over
    // Every member of the new element has its initializer.
    NanoXML* child = AppendChild(new (Allocate(sizeof(NanoXML))) NanoXML);
    child->parent = element_;
    AssignName(child->name, name);
    // A level that collects its children has no callback to pass on.
    const bool collect = collectChildren_ || !element_->callback;
    if (!collect)
        child->callback = element_->callback;
    child->sourceFiles.insert(sourceIndex_);
    levels_.push_back({element_, simpleName_, collectChildren_, childrenFrom_});
    element_ = child;
    simpleName_ = simpleName;
    collectChildren_ = collect;
    childrenFrom_ = pendingChildren_.size();
    tailFrom_ = kNoTail;
    state_ = 2;
    // The child's level starts with a fresh tokenizer at the byte that ended its name.
    pending_ = next_ = emit;
    class_ = kEmpty;
    inTag_ = true;
    return true;
}

// A CDATA section: bytes up to its own "]]>" are appended to the text as they are.
void ParseEngine::ReadCData(std::size_t start)
{
    NanoXmlString& text = element_->text;
    std::size_t sectionStart = text.size();
    std::size_t i = start;
    for (;;) {
        const char* bytes = buffer_.get();
        const void* found = std::memchr(bytes + i, '>', end_ - i);
        if (!found) {
            text.append(bytes + i, end_ - i);
            pending_ = next_ = end_;
            if (!eof_ && Refill()) {
                i = next_;
                continue;
            }
            i = end_;
            break;
        }
        std::size_t greater = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
        text.append(bytes + i, greater + 1 - i);
        i = greater + 1;
        if (text.size() - sectionStart >= 3 && text.compare(text.size() - 3, 3, "]]>") == 0) {
            text.resize(text.size() - 3);
            break;
        }
    }
    if (tailFrom_ != kNoTail) {
        // After a child: a text child of its own, as in keep-text mode; the
        // element's CDATA mark belongs to its text before the first child.
        if (text.size() > tailFrom_) {
            NanoXML* child = NewTextChild();
            child->text.assign(text.data() + tailFrom_, text.size() - tailFrom_);
            child->SetFlags(NanoXmlFlags::CData);
            text.resize(tailFrom_);
        }
    } else if (!keep_) {
        element_->SetFlags(NanoXmlFlags::CData);
    } else {
        element_->ClearFlags(NanoXmlFlags::CData);
        if (!text.empty()) {
            NanoXML* child = NewTextChild();
            child->text.swap(text);
            child->SetFlags(NanoXmlFlags::CData);
        }
    }
    pending_ = next_ = i;
    class_ = kEmpty;
    inTag_ = false;
    state_ = 10;
}

// Ends the innermost level in state 200, 201 or 255; false when that was the
// outermost level (the parse is over).
bool ParseEngine::EndLevel(uint32_t state, std::size_t emit)
{
    if (state != 200)
        NoteBrokenEndTag(state, emit);
    if (!CloseLevel(state, emit))
        return false;
    // The enclosing level goes on after the ">" (200) or after the byte that
    // ended the offending token (201, 255), with its tokenizer reset.
    StartContentAfterEndTag(state == 200 ? emit : emit + 1);
    dropGreater_ = state != 200;
    return true;
}

// The level part of EndLevel, without the tokenizer: the element is complete
// and the enclosing level is the innermost again.
inline bool ParseEngine::CloseLevel(uint32_t state, std::size_t emit)
{
    FlushLists();
    if (levels_.empty()) {
        result_.state = state;
        result_.position = base_ + (state == 200 ? emit - 1 : emit);
        result_.complete = state == 200;
        finished_ = true;
        return false;
    }
    NanoXML* child = element_;
    // The element is complete: its lists give back their spare room (lists
    // collected by the parse have none).
    if (!collectChildren_)
        child->children.ShrinkToFit();
    child->attributes.ShrinkToFit();
    const Level& level = levels_.back();
    element_ = level.element;
    simpleName_ = level.simpleName;
    collectChildren_ = level.collectChildren;
    childrenFrom_ = level.childrenFrom;
    levels_.pop_back();
    // An element that collects its children has no callback.
    if (!collectChildren_ && element_->callback) {
        element_->callback(child);
        callbackRan_ = true;
    }
    tailFrom_ = keep_ ? kNoTail : element_->text.size();
    return true;
}

// The first end tag that did not close its element is the fault reported.
void ParseEngine::NoteBrokenEndTag(uint32_t state, std::size_t emit)
{
    if (result_.hasError)
        return;
    result_.hasError = true;
    result_.brokenState = state;
    result_.errorOffset = base_ + emit;
    result_.element = element_->name.str();
}

void ParseEngine::Unwind(bool innermostClosed)
{
    // Recorded before a callback can take an element over and delete it.
    if (!innermostClosed)
        result_.unclosed.push_back(element_);
    while (!levels_.empty()) {
        FlushLists();
        NanoXML* child = element_;
        element_ = levels_.back().element;
        collectChildren_ = levels_.back().collectChildren;
        childrenFrom_ = levels_.back().childrenFrom;
        levels_.pop_back();
        result_.unclosed.push_back(element_);
        if (element_->callback)
            element_->callback(child);
    }
    FlushLists();
}

// The data ended: the innermost element keeps its unfinished text, every
// enclosing level ends after passing its open child to its callback.
void ParseEngine::FinishAtEnd()
{
    // A '>' is handed out by the byte after it, so the '>' that closes the
    // outermost element as the very last byte is still pending here.
    // The same holds for the innermost element of any level.
    const bool endTagRead = state_ == 13 && class_ == kMarkup && pending_ + 1 == end_ && Bytes()[pending_] == '>';
    result_.complete = levels_.empty() && endTagRead;
    NanoXmlString& text = element_->text;
    std::size_t from = text.size();
    if (state_ == 10)
        text.append(View(pending_, end_));
    else if (state_ == 11 && segmentActive_)
        text.append(View(segmentBegin_, segmentEnd_));
    DecodeBytes(text, from);
    if (tailFrom_ != kNoTail && text.size() > tailFrom_)
        MoveTailToChild(false);  // untrimmed, like the text of an element cut by the end of the data
    segmentActive_ = false;
    result_.state = state_;
    result_.position = base_ + end_;
    finished_ = true;
    Unwind(endTagRead);
}

void ParseEngine::NoteStop(std::size_t emit)
{
    result_.state = state_;
    result_.position = base_ + emit;
    result_.hasError = true;
    result_.errorOffset = result_.position;
    result_.element = element_->name.str();
    finished_ = true;
}

void ParseEngine::StopForDepth(std::size_t emit)
{
    NoteStop(emit);
    result_.depthExceeded = true;
    NanoXmlLog::Append("NanoXML::Parse error: nesting deeper than " + std::to_string(NanoXML::MaxDepth) +
                       " elements at offset " + std::to_string(result_.position) + "\r\n");
    Unwind();
}

// The elements and attributes made so far use the budget up: the parse stops
// here, every level ends as at the end of the data.
void ParseEngine::StopForBudget(std::size_t emit)
{
    NoteStop(emit);
    result_.budgetExceeded = true;
    Unwind();
}

// One non-empty (trimmed) token in the current state; false when the parse is over.
bool ParseEngine::Process(std::string_view token, std::size_t emit)
{
    switch (state_) {
    case 0:
        if (token == "<")
            state_ = 1;
        return true;
    case 1:
        if (token[0] == '!' || token[0] == '?') {
            state_ = 20;
            inTag_ = false;  // quotes in a declaration or comment are text
        } else {
            element_->name.assign(token);
            state_ = 2;
        }
        return true;
    case 2:
        if (token == "/" || token == "?") {
            inTag_ = false;
            state_ = 13;
        } else if (token == ">") {
            inTag_ = false;
            state_ = 10;
        } else {
            attributeName_.assign(token);
            state_ = 3;
        }
        return true;
    case 3:
        if (token == "=")
            state_ = 4;
        else
            attributeName_.append(token);
        return true;
    case 4: {
        std::string_view value = UnquotedView(token);
        if (!AddAttribute(attributeName_, value, true, emit))
            return false;
        state_ = 2;
        return true;
    }
    case 10:
        if (dropGreater_) {
            dropGreater_ = false;
            if (token == ">")
                return true;
        }
        if (token == "<") {
            state_ = 11;
        } else {
            std::size_t from = element_->text.size();
            element_->text.append(token);
            DecodeBytes(element_->text, from);
        }
        return true;
    case 11:
        inTag_ = true;
        ApplyText();
        if (token == "/") {
            state_ = 12;
        } else if (token.size() >= 3 && token.compare(0, 3, "!--") == 0) {
            state_ = 22;
            inTag_ = false;
        } else if (token[0] == '?') {
            state_ = 21;
            inTag_ = false;
        } else if (token == "![CDATA[") {
            ReadCData(emit);
        } else {
            return OpenChild(token, emit);
        }
        // Text children come from here without a new element (between
        // comments, processing instructions or CDATA sections): the budget
        // is checked as for an element.
        if (charged_ > result_.budget) {
            StopForBudget(emit);
            return false;
        }
        return true;
    case 12:
        if (token != element_->name)
            return EndLevel(201, emit);
        ApplyText();
        state_ = 13;
        return true;
    case 13:
        return EndLevel(token == ">" ? 200 : 255, emit);
    case 20:
        if (token == ">") {
            element_->name.clear();
            state_ = 0;
        }
        return true;
    case 21:
        if (token == ">")
            state_ = 10;
        return true;
    case 22:
        if (token == ">" && previousEndsDashes_)
            state_ = 10;
        return true;
    default:
        return true;
    }
}

inline bool EndsWithDashes(std::string_view token)
{
    return token.size() >= 2 && token[token.size() - 1] == '-' && token[token.size() - 2] == '-';
}

ParseEngine::Result ParseEngine::Run(NanoXML* root, uint32_t startState)
{
    element_ = root;
    byteReferences_ = (root->flags & NanoXmlFlags::XmlText) == 0;
    collectChildren_ = !root->callback && root->children.empty();
    childrenFrom_ = 0;
    state_ = startState;
    Refill();
    while (!finished_) {
        Fast fast = RunFast();
        if (finished_)
            break;
        Token token;
        if (fast == Fast::End || !NextToken(token)) {
            FinishAtEnd();
            break;
        }
        std::string_view raw = View(token.begin, token.end);
        std::string_view trimmed = raw;
        if (!raw.empty() && (Has(static_cast<unsigned char>(raw.front()), nanoxml::TrimBlank) ||
                             Has(static_cast<unsigned char>(raw.back()), nanoxml::TrimBlank)))
            trimmed = TrimmedView(raw);
        if (trimmed.empty()) {
            if (state_ == 10)
                element_->text.append(raw);
        } else if (!Process(trimmed, token.emit)) {
            break;
        }
        if (state_ == 22)
            previousEndsDashes_ = EndsWithDashes(raw);
    }
    FlushLists();  // every way out has put them in place; this keeps it so
    return result_;
}

}  // namespace

nanoxml::ParseRun nanoxml::RunParse(NanoXML& root, ByteSource& source, uint64_t baseOffset, bool keepText,
                                    uint16_t sourceIndex, uint32_t startState)
{
    ParseEngine engine(source, baseOffset, keepText, sourceIndex);
    return engine.Run(&root, startState);
}
