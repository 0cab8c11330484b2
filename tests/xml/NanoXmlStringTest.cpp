// The text type of element names, texts and attribute records (two words): in place up to
// 15 bytes, in the XML layer's block storage up to its small-object limit,
// on the heap beyond; always zero-terminated; safe when a change takes its
// new text from the text itself.
#include "xml/NanoXML.h"
#include "xml/NanoXmlArena.h"
#include "xml/NanoXmlString.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Lengths around the in-place limit, the storage steps and the heap limit.
const std::size_t kLengths[] = {0, 1, 7, 14, 15, 16, 17, 23, 24, 100, 2046, 2047, 2048, 5000};

// The letters repeat after 26, so index 27 gives 27 % 26 = 1, the second letter. Text copied from
// a wrong offset shows up, and starting at 'A' keeps old content distinguishable from new.
std::string Pattern(std::size_t length, char first = 'a')
{
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(first + i % 26);
    return text;
}

// A failed size check leaves this helper but not the calling test, which goes on with its next
// line.
void ExpectHolds(const NanoXmlString& text, const std::string& expected)
{
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    // strlen stops at the first zero byte, so for the three bytes a, zero, b it must give 1
    // although the size is 3.
    EXPECT_EQ(std::strlen(text.c_str()), expected.find('\0') == std::string::npos ? expected.size()
                                                                                 : expected.find('\0'));
    EXPECT_GE(text.capacity(), text.size());
}

TEST(NanoXmlString, HoldsEveryLengthThroughConstructionCopyMoveAndAssignment)
{
    for (std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        const std::string expected = Pattern(length);
        NanoXmlString made(expected);
        ExpectHolds(made, expected);
        NanoXmlString copy(made);
        ExpectHolds(copy, expected);
        ExpectHolds(made, expected);
        NanoXmlString moved(std::move(copy));
        ExpectHolds(moved, expected);
        EXPECT_TRUE(copy.empty());  // a moved-from text is empty
        ExpectHolds(copy, "");

        // Assignment over every other length, both ways.
        for (std::size_t other : kLengths) {
            // The 14 lengths against each other give 196 pairs, so each kind of storage is
            // replaced by each other kind. The old text is upper case, so leftovers would be seen.
            NanoXmlString target(Pattern(other, 'A'));
            target = made;
            ExpectHolds(target, expected);
            NanoXmlString source(Pattern(other, 'A'));
            NanoXmlString assigned(expected);
            assigned = std::move(source);
            ExpectHolds(assigned, Pattern(other, 'A'));
            assigned = expected.c_str();
            ExpectHolds(assigned, expected);
        }
    }
}

TEST(NanoXmlString, ChangesMayTakeTheirTextFromTheStringItself)
{
    for (std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        const std::string expected = Pattern(length);
        // append of itself, while growing past in-place, storage and heap limits
        NanoXmlString twice(expected);
        // The view points into the storage that the append may replace, so the old bytes must stay
        // readable until they are copied. Length 15 grows to 30 and leaves the in-place form; 2046
        // grows to 4092.
        twice.append(twice.view());
        ExpectHolds(twice, expected + expected);
        // assign of a part of itself (shrinking, so no new storage)
        NanoXmlString part(expected);
        // For lengths 0 and 1 the unsigned length - 2 would wrap around to a huge count.
        if (length > 2) {
            // Source and target overlap by all but one byte here, so the copy has to work for
            // overlapping ranges. Length 7 leaves "bcdef".
            part.assign(part.view().substr(1, length - 2));
            ExpectHolds(part, expected.substr(1, length - 2));
        }
        // insert and replace with a part of itself
        NanoXmlString inserted(expected);
        // Making room at the front moves the very bytes that are to be inserted.
        inserted.insert(0, inserted.view());
        ExpectHolds(inserted, expected + expected);
        NanoXmlString replaced(expected);
        // Source, replaced part and tail all lie in the same text. With length 7 the first 3
        // letters give way to all 7 and the last 4 stay, which makes 11.
        replaced.replace(0, length / 2, replaced.view());
        ExpectHolds(replaced, expected + expected.substr(length / 2));
    }
}

TEST(NanoXmlString, EditsActLikeTheStandardString)
{
    for (std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        // The same edits run on a std::string, which serves as the expected result after each
        // group of steps.
        std::string reference = Pattern(length);
        NanoXmlString text(reference);
        text += 'x';
        reference += 'x';
        text += std::string("yz");
        reference += "yz";
        text.append(3, '-');
        reference.append(3, '-');
        text.push_back('!');
        reference.push_back('!');
        ExpectHolds(text, reference);
        text.pop_back();
        reference.pop_back();
        // This works even from length 0: the appends have made 7 characters and pop_back left 6,
        // so positions 1 and 2 exist.
        text.erase(1, 2);
        reference.erase(1, 2);
        ExpectHolds(text, reference);
        text.resize(reference.size() + 20, '#');
        reference.resize(reference.size() + 20, '#');
        ExpectHolds(text, reference);
        text.resize(3);
        reference.resize(3);
        ExpectHolds(text, reference);
        // Reserving may move the text to larger storage but must change neither its size nor its
        // content.
        text.reserve(4000);
        ExpectHolds(text, reference);
        EXPECT_GE(text.capacity(), 4000u);
        text.clear();
        ExpectHolds(text, "");
    }
    NanoXmlString text("abc");
    // Adding this count to the 3 characters present would overflow the size, so it must be refused
    // before any addition wraps.
    EXPECT_THROW(text.append(std::string::npos, 'x'), std::length_error);
    // This count does not fit in 32 bits; it must be refused and not cut down to a small number.
    EXPECT_THROW(text.append(std::size_t(1) << 33, 'x'), std::length_error);
    // Position 4 lies beyond the end of the 3 characters; position 3, the end itself, would still
    // be valid for std::string.
    EXPECT_THROW(text.erase(4), std::out_of_range);
    EXPECT_THROW(text.replace(4, 0, "x"), std::out_of_range);
    // The refused edits must leave the text as it was.
    ExpectHolds(text, "abc");
}

TEST(NanoXmlString, SwapsAnyTwoKinds)
{
    for (std::size_t a : kLengths) {
        for (std::size_t b : kLengths) {
            NanoXmlString first(Pattern(a, 'a'));
            NanoXmlString second(Pattern(b, 'A'));
            // Both texts must stay usable whichever form each one had, in place or in storage of
            // its own, including two of the same form.
            first.swap(second);
            ExpectHolds(first, Pattern(b, 'A'));
            ExpectHolds(second, Pattern(a, 'a'));
        }
    }
}

TEST(NanoXmlString, ComparesAndJoinsWithEveryKindOfText)
{
    const NanoXmlString name("COMPU-INTERNAL-TO-PHYS");
    const std::string same = "COMPU-INTERNAL-TO-PHYS";
    const std::string_view view = same;
    EXPECT_TRUE(name == same && same == name && name == view && view == name);
    EXPECT_TRUE(name == "COMPU-INTERNAL-TO-PHYS" && "COMPU-INTERNAL-TO-PHYS" == name);
    EXPECT_TRUE(name == NanoXmlString(same));
    // The comparison goes byte by byte, and a prefix sorts before the longer text, so "COMPU"
    // comes first. The last two hold because the texts are equal.
    EXPECT_TRUE(name != "COMPU" && name < "D" && "A" < name && name > "COMPU" && name <= same && name >= view);
    // Mixed standard comparisons stay unambiguous with this header included.
    EXPECT_TRUE(same == view && view == "COMPU-INTERNAL-TO-PHYS");

    EXPECT_EQ("/" + name + "/", "/" + same + "/");
    EXPECT_EQ(name + name, same + same);
    EXPECT_EQ(std::string("a") + name, "a" + same);
    // "COMPU-" takes positions 0 to 5, so the 8 characters from position 6 are the second word.
    EXPECT_EQ(name.substr(6, 8), "INTERNAL");
    EXPECT_EQ(name.find("TO"), same.find("TO"));
    EXPECT_EQ(name.rfind('-'), same.rfind('-'));
    EXPECT_EQ(name.compare(0, 5, "COMPU"), 0);
    EXPECT_EQ(name.str(), same);
    EXPECT_EQ(std::string(name), same);

    std::ostringstream out;
    out << name;
    EXPECT_EQ(out.str(), same);
    std::unordered_set<NanoXmlString> set;
    set.insert(name);
    // The lookup uses a second object with the same text, so equal texts must have equal hashes
    // regardless of where their bytes lie.
    EXPECT_EQ(set.count(NanoXmlString(view)), 1u);
}

TEST(NanoXmlString, TextsWithZeroBytesKeepThem)
{
    // The length is given explicitly, because a string made from the bare literal would end at the
    // zero byte.
    const std::string withZero("a\0b", 3);
    NanoXmlString text(withZero);
    ExpectHolds(text, withZero);
    text.append(std::string_view("\0c", 2));
    ExpectHolds(text, std::string("a\0b\0c", 5));
}

TEST(NanoXmlString, PaddedAssignmentGivesTheSameText)
{
    // A buffer with 16 bytes readable beyond any start.
    std::string buffer = Pattern(64) + std::string(16, 'z');
    for (std::size_t length : {0, 1, 15, 16, 40}) {
        NanoXmlString padded;
        // The start is 3 bytes into the buffer, and the byte after the given length is another
        // letter, not a zero. The call must therefore end the text itself and let no byte read
        // beyond the length show.
        padded.AssignPadded(buffer.data() + 3, length);
        ExpectHolds(padded, buffer.substr(3, length));
        NanoXmlString stored(Pattern(40, 'A'));  // already in storage
        stored.AssignPadded(buffer.data() + 3, length);
        ExpectHolds(stored, buffer.substr(3, length));
    }
}

TEST(NanoXmlString, LongTextsGiveTheirStorageBack)
{
    const std::size_t before = nanoxml::LiveChunks();
    std::vector<NanoXmlString> texts;
    {
        // The cursor and its scope end before the texts do, so the storage must stay valid for
        // texts that outlive the cursor it was cut from.
        nanoxml::ArenaCursor cursor;
        nanoxml::ScopedParseCursor scope(cursor);
        // The lengths run from 16 to 2015, because i stays below 3000. Each text is too long for
        // the in-place form and needs storage.
        for (int i = 0; i < 2000; ++i)
            texts.emplace_back(Pattern(16 + i % 3000));
    }
    EXPECT_GT(nanoxml::LiveChunks(), before);
    texts.clear();
    // Destroying the texts must be enough to release the chunks; the vector itself still exists
    // here with its own memory.
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

// Long element names point at one pooled copy; that copy never changes, and a
// text that points at it takes a copy of its own before any change.
TEST(NanoXmlString, PooledNamesAreSharedAndCopiedBeforeAChange)
{
    const std::string name = "POOLED-NAME-OF-THE-STRING-TEST";
    // The name has 30 characters, which is beyond the in-place limit and within the pooled
    // lengths. Asking again must give the same pointer, since sharing is checked by address below.
    const char* pooled = nanoxml::PooledName(name);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(nanoxml::PooledName(name), pooled);
    EXPECT_EQ(std::string_view(pooled), name);
    EXPECT_EQ(nanoxml::PooledName(Pattern(15)), nullptr);   // short names stay in place
    EXPECT_EQ(nanoxml::PooledName(Pattern(256)), nullptr);  // beyond the pooled lengths
    EXPECT_NE(nanoxml::PooledName(Pattern(255, 'A')), nullptr);

    using Change = void (*)(NanoXmlString&, std::string&);
    // Each entry applies one change to the text and the equivalent one to a std::string, so the
    // expected result is computed and not written out. The entries that change nothing must still
    // leave a valid text.
    const std::pair<const char*, Change> changes[] = {
        {"append", [](NanoXmlString& t, std::string& r) { t += "-X"; r += "-X"; }},
        {"append nothing", [](NanoXmlString& t, std::string& r) { t.append("", 0); (void)r; }},
        {"append itself", [](NanoXmlString& t, std::string& r) { t.append(t.view()); r += r; }},
        {"assign short", [](NanoXmlString& t, std::string& r) { t = "ab"; r = "ab"; }},
        {"assign empty", [](NanoXmlString& t, std::string& r) { t = ""; r.clear(); }},
        {"assign long", [](NanoXmlString& t, std::string& r) { t = Pattern(40); r = Pattern(40); }},
        {"assign a part of itself", [](NanoXmlString& t, std::string& r) {
             // The source lies in the pooled copy itself, so it must be read before the text lets
             // go of that pointer.
             t.assign(t.view().substr(2, 5));
             r = r.substr(2, 5);
         }},
        {"clear", [](NanoXmlString& t, std::string& r) { t.clear(); r.clear(); }},
        {"shrink", [](NanoXmlString& t, std::string& r) { t.resize(4); r.resize(4); }},
        {"grow", [](NanoXmlString& t, std::string& r) { t.resize(60, '#'); r.resize(60, '#'); }},
        {"reserve", [](NanoXmlString& t, std::string& r) { t.reserve(1); (void)r; }},
        {"erase", [](NanoXmlString& t, std::string& r) { t.erase(0, 3); r.erase(0, 3); }},
        {"replace", [](NanoXmlString& t, std::string& r) { t.replace(1, 2, "xyz"); r.replace(1, 2, "xyz"); }},
        {"write a byte", [](NanoXmlString& t, std::string& r) { t[0] = 'p'; r[0] = 'p'; }},
        {"write through data", [](NanoXmlString& t, std::string& r) { t.data()[1] = 'q'; r[1] = 'q'; }},
        {"write through begin", [](NanoXmlString& t, std::string& r) { *t.begin() = 'r'; r[0] = 'r'; }},
        {"swap", [](NanoXmlString& t, std::string& r) {
             NanoXmlString other("other");
             t.swap(other);
             r = "other";
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        NanoXmlString text;
        // The text takes the pointer as it is, with the length given separately; the pooled bytes
        // are not copied.
        text.AssignPooled(pooled, name.size());
        EXPECT_TRUE(text.IsPooled());
        ExpectHolds(text, name);
        NanoXmlString copy(text);
        NanoXmlString assigned("x");
        assigned = text;
        EXPECT_EQ(copy.c_str(), pooled);  // copies share the pooled copy
        EXPECT_EQ(assigned.c_str(), pooled);
        std::string reference = name;
        // Three texts point at the pooled copy at this moment. Only this one may change; the
        // checks below compare the pooled bytes and both other texts with the original name.
        change(text, reference);
        ExpectHolds(text, reference);
        EXPECT_EQ(std::string_view(pooled), name);
        ExpectHolds(copy, name);
        ExpectHolds(assigned, name);
    }
    NanoXmlString moved;
    moved.AssignPooled(pooled, name.size());
    NanoXmlString target(std::move(moved));
    EXPECT_EQ(target.c_str(), pooled);
    std::size_t bytes = 0;
    // TakeStorage hands over a block for the caller to free. A pooled name belongs to the pool, so
    // there is none to hand over, yet the text still ends up empty.
    EXPECT_EQ(target.TakeStorage(bytes), nullptr);  // nothing of its own to free
    EXPECT_TRUE(target.empty());
}

// A parsed document's long element and type names share their pooled copy;
// renaming one element leaves the others as they were.
TEST(NanoXmlString, ParsedLongNamesShareOneCopy)
{
    // The literals join into one text, which is parsed into four children: two with the same long
    // name and two short ones with a type attribute.
    NanoXML root("R", "<A-LONG-ELEMENT-NAME-HERE>1</A-LONG-ELEMENT-NAME-HERE>"
                      "<A-LONG-ELEMENT-NAME-HERE a=\"b\"/>"
                      "<short xsi:type=\"STANDARD-LENGTH-TYPE\" other=\"STANDARD-LENGTH-TYPE\"/>"
                      "<short xsi:type=\"STANDARD-LENGTH-TYPE\"/>",
                 1);
    ASSERT_EQ(root.children.size(), 4u);
    // Type names are pooled too; other long attribute values are not.
    const NanoXML* third = root.children[2];
    EXPECT_TRUE(third->attributes[0]->value.IsPooled());
    EXPECT_EQ(third->attributes[0]->value.c_str(), root.children[3]->attributes[0]->value.c_str());
    // The value equals the pooled one beside it but stands under another attribute name, so the
    // name decides whether a value is pooled.
    EXPECT_FALSE(third->attributes[1]->value.IsPooled());
    EXPECT_EQ(third->attributes[1]->value, "STANDARD-LENGTH-TYPE");
    NanoXML* first = root.children[0];
    NanoXML* second = root.children[1];
    EXPECT_EQ(first->name, "A-LONG-ELEMENT-NAME-HERE");
    EXPECT_TRUE(first->name.IsPooled());
    EXPECT_EQ(first->name.c_str(), second->name.c_str());
    // Appending makes the first element's name leave the shared copy, so the second element's
    // name, at the same address until now, must stay unchanged.
    first->name += "-RENAMED";
    EXPECT_EQ(first->name, "A-LONG-ELEMENT-NAME-HERE-RENAMED");
    EXPECT_EQ(second->name, "A-LONG-ELEMENT-NAME-HERE");
    const std::string written = root.Serialize(0, 0, 0);
    EXPECT_NE(written.find("<A-LONG-ELEMENT-NAME-HERE-RENAMED>1</A-LONG-ELEMENT-NAME-HERE-RENAMED>"), std::string::npos)
        << written;
    // The space and the attribute directly after the name keep this search from matching the
    // renamed element.
    EXPECT_NE(written.find("<A-LONG-ELEMENT-NAME-HERE a=\"b\""), std::string::npos) << written;
}

}  // namespace
