// Hosts built against any earlier release call the interfaces' operations by
// slot. The public headers must declare every operation of the listing in its
// slot with its result and parameter types, and nothing between them.
#include "InterfaceSlots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The path is built by joining adjacent string literals, so QUARVEL_TEST_DATA_DIR must expand to a
// quoted literal and not to a variable.
const char* const kListingFolder = QUARVEL_TEST_DATA_DIR "/host/interface_slots";

// Reads in binary mode, so line ends arrive as they are stored. A file that cannot be opened gives
// an empty string and no error, which is why the tests below also check that something was read or
// declared.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every line gets its own newline, so no lines at all give "" and a single empty line gives "\n".
// The tests compare the joined text and not the vectors, which makes a failed check print whole
// messages one under another.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Takes file names with their text instead of paths, so that the same route serves the real
// headers and the edited ones held in memory. Faults are appended to errors, which is not cleared
// here; a caller that wants the faults of one call must pass an empty vector.
slots::InterfaceMap ReadHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                                std::vector<std::string>* errors)
{
    slots::InterfaceMap declared;
    for (const auto& [fileName, text] : headers) {
        for (slots::Interface& entry : slots::ReadDeclarations(text, fileName, errors)) {
            // Must come before the entry is stored, since the message needs the origin of the
            // earlier declaration.
            if (declared.count(entry.name) != 0) {
                errors->push_back(entry.name + " is declared in " + declared[entry.name].origin + " and " + fileName);
            }
            // With a duplicate the later declaration replaces the earlier one. The error pushed
            // above is what makes the calling test fail, whichever of the two is compared.
            declared[entry.name] = entry;
        }
    }
    return declared;
}

// Works in two halves, first the listing and then the headers. Each half has to be free of faults
// before the next step, because comparing slots that were misread would report differences that
// are not there.
TEST(InterfaceSlots, EveryPublicInterfaceKeepsItsSlots)
{
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    // The files come in no particular order and subfolders are not entered. All listings go into
    // one map, so an interface may be listed in a different file from its base. A missing folder
    // throws here and fails the test.
    for (const auto& file : std::filesystem::directory_iterator(kListingFolder)) {
        if (file.path().extension() == ".txt") {
            slots::ReadListing(ReadFile(file.path()), file.path().filename().string(), &listed, &errors);
        }
    }
    // Stops with the folder's name when no interface was read, before a comparison that would have
    // nothing to expect.
    ASSERT_FALSE(listed.empty()) << kListingFolder;
    // Runs after the last listing file is read, because a fault such as an operation appended to a
    // base shows only when the base and the interfaces derived from it are both known.
    std::vector<std::string> listingErrors = slots::CheckListing(listed);
    errors.insert(errors.end(), listingErrors.begin(), listingErrors.end());
    // Besides reporting faults, this guarantees that errors is empty when it is used again for the
    // headers.
    ASSERT_EQ(Lines(errors), "");

    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& file : std::filesystem::directory_iterator(QUARVEL_PUBLIC_HEADER_DIR)) {
        if (file.path().extension() == ".h") {
            // The bare file name is kept with the text because it becomes the origin shown in
            // messages and, without its extension, the name of the interface expected in the
            // header.
            headers.emplace_back(file.path().filename().string(), ReadFile(file.path()));
        }
    }
    slots::InterfaceMap declared = ReadHeaders(headers, &errors);
    ASSERT_EQ(Lines(errors), "");
    // A header named after an interface that yields none would hide that
    // interface from the comparison.
    for (const auto& [fileName, text] : headers) {
        // Cuts the two characters of ".h", so "IThing.h" gives "IThing". The subtraction cannot
        // wrap, since the loop above let through only names with that extension.
        std::string name = fileName.substr(0, fileName.size() - 2);
        if (slots::IsInterfaceName(name)) {
            // A failed expectation does not end the loop, so every header without its interface is
            // named in one run.
            EXPECT_EQ(declared.count(name), 1u) << fileName << " declares no interface " << name;
        }
    }
    EXPECT_EQ(Lines(slots::Compare(listed, declared)), "");
}

// A small listing and the two headers that declare it exactly; each case
// below changes the headers one way.
const char* const kSmallListing = R"(# two interfaces
interface IBase
    ~IBase()
    void Clear()

interface IThing : IBase
    ~IThing()
    const char* GetName()
    IThing *GetChild(size_t index)
    const char* Find(const char* name, bool* found)
  + size_t Count()
)";

// Gives IBase two slots: 0 for ~IBase() and 1 for Clear(). The commented-out operation must not
// become a slot; if it did, Clear() would move to 2 and the case "as listed" would fail.
const char* const kBaseHeader = R"(#pragma once
class IBase {
public:
    virtual ~IBase() = default;
    // virtual void NotAnOperation() = 0;
    virtual void Clear() = 0;
};
)";

// Written to differ from the listing in everything that must not matter: a forward declaration,
// const, a default argument, a star beside the name, a parameter list over two lines. The
// destructor has no virtual keyword but still fills slot 0, and the override of Clear() stays in
// slot 1 although it stands between Find and Count. The slots are therefore ~IThing() 0, Clear 1,
// GetName 2, GetChild 3, Find 4 and Count 5.
const char* const kThingHeader = R"(#pragma once
#include <cstddef>
#include "IBase.h"
class IThing;
class IThing : public IBase {
public:
    ~IThing() override = default;
    virtual const char* GetName() const = 0;
    /* a comment that says virtual Lost() = 0; */
    virtual IThing* GetChild(
        size_t index) const = 0;
    virtual const char *Find(const char * name,
                             bool *found = nullptr) = 0;
    void Clear() override {}
    virtual size_t Count() const = 0;
};
)";

// This text and the ones below, up to kCount, must match the headers above to the character, with
// indentation and newline. Edited() passes over a text it cannot find, so a header that is laid
// out anew would turn the edits into no change at all.
const std::string kClear = "    virtual void Clear() = 0;\n";
const std::string kBaseDestructor = "    virtual ~IBase() = default;\n";
const std::string kGetName = "    virtual const char* GetName() const = 0;\n";
// Contains the line break of the header, because the edit has to take out the whole declaration
// and not just its first line.
const std::string kGetChild = "    virtual IThing* GetChild(\n        size_t index) const = 0;\n";
const std::string kCount = "    virtual size_t Count() const = 0;\n";
// Stands in neither header; the cases insert it as the operation that is not listed.
const std::string kIsEmpty = "    virtual bool IsEmpty() const = 0;\n";
// Expected only where a slot is found beyond the last listed one. It starts with a blank because
// it is joined directly to the end of a message.
const std::string kAddedLate = " (an operation added after the last one is listed with '+')";

// One change to the headers and everything the comparison must say about it.
struct HeaderCase {
    const char* name;
    // Replacements (text, its replacement), each made in whichever header holds the text.
    std::vector<std::pair<std::string, std::string>> edits;
    // Must be complete and in the order in which Compare reports. An empty list means that the
    // change leaves every slot as listed.
    std::vector<std::string> differences;
};

// Applies the edits in order, each to the result of the one before and only at the first place
// found. The order matters in "moved": Count is removed first and then put before GetChild. The
// other way round, the removal would find the copy just inserted and leave the header as it was.
std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const auto& [from, to] : edits) {
        size_t position = text.find(from);
        // A text that is not found is no error, since each case passes the same edits for both
        // headers and most of them fit just one.
        if (position != std::string::npos) {
            text.replace(position, from.size(), to);
        }
    }
    return text;
}

// Edits the two small headers in one way per case and compares them with the unchanged listing.
// The wording of the differences is part of what is tested.
TEST(InterfaceSlots, EachChangeOfASlotIsNamed)
{
    // Differences are told slot by slot, not as one edit. In "inserted", IsEmpty takes slot 3 and
    // pushes GetChild to 4, Find to 5 and Count to 6, one past the listing, which gives four
    // lines. An addition to IBase also moves each operation that IThing adds, because those follow
    // the base's slots. A changed base is reported by itself, without the slots. The cases with
    // directives show that the branches of #if 0 and #if 1 are decided while reading, and that
    // __cplusplus and an include guard do not count as conditions of the build.
    const std::vector<HeaderCase> cases = {
        {"as listed", {}, {}},
        {"inserted",
         {{kGetName, kGetName + kIsEmpty}},
         {"IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found bool IsEmpty()",
          "IThing (IThing.h) slot 4: expected const char* Find(const char*, bool*), found IThing* GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected size_t Count(), found const char* Find(const char*, bool*)",
          "IThing (IThing.h) slot 6: expected no slot, found size_t Count()" + kAddedLate}},
        {"removed",
         {{kGetChild, ""}},
         {"IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found const char* Find(const char*, bool*)",
          "IThing (IThing.h) slot 4: expected const char* Find(const char*, bool*), found size_t Count()",
          "IThing (IThing.h) slot 5: expected size_t Count(), found no slot"}},
        {"renamed",
         {{"GetName() const", "GetLabel() const"}},
         {"IThing (IThing.h) slot 2: expected const char* GetName(), found const char* GetLabel()"}},
        {"moved",
         {{kCount, ""}, {kGetChild, kCount + kGetChild}},
         {"IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found size_t Count()",
          "IThing (IThing.h) slot 4: expected const char* Find(const char*, bool*), found IThing* GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected size_t Count(), found const char* Find(const char*, bool*)"}},
        {"parameter type changed",
         {{"size_t index) const", "uint32_t index) const"}},
         {"IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found IThing* GetChild(uint32_t)"}},
        {"parameter added",
         {{"bool *found = nullptr", "bool *found, size_t from"}},
         {"IThing (IThing.h) slot 4: expected const char* Find(const char*, bool*), found const char* "
          "Find(const char*, bool*, size_t)"}},
        {"appended and not listed",
         {{kCount, kCount + "    virtual void Reset() = 0;\n"}},
         {"IThing (IThing.h) slot 6: expected no slot, found void Reset()" + kAddedLate}},
        {"listed operation not declared",
         {{kCount, ""}},
         {"IThing (IThing.h) slot 5: expected size_t Count(), found no slot"}},
        {"appended to the base",
         {{kClear, kClear + kIsEmpty}},
         {"IBase (IBase.h) slot 2: expected no slot, found bool IsEmpty()" + kAddedLate,
          "IThing (IThing.h) slot 2: expected const char* GetName(), found bool IsEmpty()",
          "IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found const char* GetName()",
          "IThing (IThing.h) slot 4: expected const char* Find(const char*, bool*), found IThing* GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected size_t Count(), found const char* Find(const char*, bool*)",
          "IThing (IThing.h) slot 6: expected no slot, found size_t Count()" + kAddedLate}},
        {"destructor declared last",
         {{kBaseDestructor, ""}, {kClear, kClear + kBaseDestructor}},
         {"IBase (IBase.h) slot 0: expected ~IBase(), found void Clear()",
          "IBase (IBase.h) slot 1: expected void Clear(), found ~IBase()",
          "IThing (IThing.h) slot 0: expected ~IThing(), found void Clear()",
          "IThing (IThing.h) slot 1: expected void Clear(), found ~IThing()"}},
        {"base changed",
         {{"class IThing : public IBase {", "class IThing {"}},
         {"IThing (IThing.h): expected the base \"IBase\", found \"\""}},
        {"interface not listed",
         {{"class IThing;", "class IOther {\npublic:\n    virtual ~IOther() = default;\n};"}},
         {"IOther (IThing.h) is not in the listing"}},
        {"result type changed",
         {{"const char* GetName() const", "bool GetName() const"}},
         {"IThing (IThing.h) slot 2: expected const char* GetName(), found bool GetName()"}},
        {"result type of a number changed",
         {{"size_t Count() const", "float Count() const"}},
         {"IThing (IThing.h) slot 5: expected size_t Count(), found float Count()"}},
        {"result pointer became a value",
         {{"IThing* GetChild(", "IThing GetChild("}},
         {"IThing (IThing.h) slot 3: expected IThing* GetChild(size_t), found IThing GetChild(size_t)"}},
        {"result type spelt otherwise",
         {{"virtual const char* GetName() const", "[[nodiscard]] virtual const   char *GetName() const"}},
         {}},
        {"inside #if 0", {{kCount, "#if 0\n" + kIsEmpty + "#endif\n" + kCount}}, {}},
        {"#if 0 over a directive line that goes on",
         {{kCount, "#if \\\n    0\n" + kIsEmpty + "#endif\n" + kCount}},
         {}},
        {"nested in #if 0",
         {{kCount, "#if 0\n#if 1\n" + kIsEmpty + "#endif\n    virtual void Old() = 0;\n#endif\n" + kCount}},
         {}},
        {"an interface inside #if 0",
         {{"class IThing;", "#if 0\nclass IOld {\npublic:\n    virtual ~IOld() = default;\n};\n#endif"}},
         {}},
        {"in the #else of #if 0",
         {{kCount, "#if 0\n    virtual void Old() = 0;\n#else\n" + kIsEmpty + "#endif\n" + kCount}},
         {"IThing (IThing.h) slot 5: expected size_t Count(), found bool IsEmpty()",
          "IThing (IThing.h) slot 6: expected no slot, found size_t Count()" + kAddedLate}},
        {"#if 1 keeps its branch and leaves out its #else",
         {{kCount, "#if 1\n" + kCount + "#else\n" + kIsEmpty + "#endif\n"}},
         {}},
        {"#elif after #if 0",
         {{kCount, "#if 0\n" + kIsEmpty + "#elif !0\n" + kCount + "#else\n" + kIsEmpty + "#endif\n"}},
         {}},
        {"#ifdef __cplusplus", {{kCount, "#ifdef __cplusplus\n" + kCount + "#endif\n"}}, {}},
        {"include guard",
         {{"#pragma once\nclass IBase", "#ifndef IBASE_H\n#define IBASE_H\nclass IBase"},
          {kClear + "};\n", kClear + "};\n#endif // IBASE_H\n"}},
         {}},
        {"listed interface not declared",
         {{"class IBase {", "class IBasis {"}, {"~IBase()", "~IBasis()"}, {"public IBase", "public IBasis"}},
         {"IBasis (IBase.h) is not in the listing", "IBase (small.txt line 2) is declared in no header",
          "IThing (IThing.h): expected the base \"IBase\", found \"IBasis\""}},
    };
    // Shared by all cases and not cleared between them, so a fault found in one case shows again
    // under each later one; the first case reported is the one to look at.
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    slots::ReadListing(kSmallListing, "small.txt", &listed, &errors);
    ASSERT_EQ(Lines(errors), "");
    for (const HeaderCase& c : cases) {
        // Both headers are read anew for each case, so no edit carries over to the next. The names
        // passed here are the origins in "IThing (IThing.h)".
        slots::InterfaceMap declared = ReadHeaders(
            {{"IBase.h", Edited(kBaseHeader, c.edits)}, {"IThing.h", Edited(kThingHeader, c.edits)}}, &errors);
        // A header that differs from the listing is still well formed: differences belong to
        // Compare, not to the faults of reading.
        EXPECT_EQ(Lines(errors), "") << c.name;
        EXPECT_EQ(Lines(slots::Compare(listed, declared)), Lines(c.differences)) << c.name;
    }
}

// A slot that is there in one build and not in another cannot be checked by
// reading the header once; the reading names it, and every condition it
// cannot pair. What the preprocessor leaves out is not read at all.
TEST(InterfaceSlots, SlotsUnderConditionsOfTheBuildAreFaults)
{
    const auto thing = [](const std::string& body) {
        return "#pragma once\nclass IThing {\npublic:\n    virtual ~IThing() = default;\n" + body + "};\n";
    };
    const std::string undecided =
        "), which is decided by how the library or a host is built; a slot must not be";
    const struct {
        const char* name;
        std::string header;
        std::vector<std::string> errors;
    } cases[] = {
        {"#ifdef of a macro of the build",
         thing("#ifdef QUARVEL_EXTRA\n    virtual void Reset() = 0;\n#endif\n"),
         {"IThing.h line 6: IThing: void Reset() depends on \"#ifdef QUARVEL_EXTRA\" (line 5" + undecided}},
        {"both branches of an undecided #if",
         thing("#if QUARVEL_LEVEL > 2\n    virtual void Reset() = 0;\n#else\n    virtual int Reset() = 0;\n#endif\n"),
         {"IThing.h line 6: IThing: void Reset() depends on \"#if QUARVEL_LEVEL > 2\" (line 5" + undecided,
          "IThing.h line 8: IThing: int Reset() depends on \"#if QUARVEL_LEVEL > 2\" (line 5" + undecided}},
        {"#ifndef that guards nothing",
         thing("#ifndef QUARVEL_LEAN\n    virtual void Reset() = 0;\n#endif\n"),
         {"IThing.h line 6: IThing: void Reset() depends on \"#ifndef QUARVEL_LEAN\" (line 5" + undecided}},
        {"#elif after an undecided #if",
         thing("#if defined(QUARVEL_EXTRA)\n#elif 1\n    virtual void Reset() = 0;\n#endif\n"),
         {"IThing.h line 7: IThing: void Reset() depends on \"#if defined(QUARVEL_EXTRA)\" (line 5" + undecided}},
        {"a condition continued over two lines",
         thing("#if QUARVEL_LEVEL \\\n    > 2\n    virtual void Reset() = 0;\n#endif\n"),
         {"IThing.h line 7: IThing: void Reset() depends on \"#if QUARVEL_LEVEL > 2\" (line 5" + undecided}},
        {"#if 0 inside an undecided #if",
         thing("#ifdef QUARVEL_EXTRA\n#if 0\n    virtual void Reset() = 0;\n#endif\n#endif\n"),
         {}},
        {"an undecided condition outside the interfaces",
         "#pragma once\n#ifdef QUARVEL_EXTRA\n#include <string>\nclass IOther;\n#endif\n" + thing(""),
         {}},
        {"#endif without #if", thing("#endif\n"), {"IThing.h line 5: #endif without its #if"}},
        {"#else without #if", thing("#else\n"), {"IThing.h line 5: #else without its #if"}},
        {"#if without #endif", thing("") + "#if 1\n", {"IThing.h line 6: #if 1 has no #endif"}},
    };
    for (const auto& c : cases) {
        // A new vector for each case, because here the faults themselves are the expected result.
        std::vector<std::string> errors;
        // The interfaces returned are not looked at; this test is about the reported faults.
        slots::ReadDeclarations(c.header, "IThing.h", &errors);
        EXPECT_EQ(Lines(errors), Lines(c.errors)) << c.name;
    }
}

TEST(InterfaceSlots, ParameterNamesAndSpellingDoNotCount)
{
    // The pairs fix when a last word is a name. "unsigned count" loses its last word, but
    // "unsigned int" and "const size_t" keep theirs, because there it belongs to the type. A
    // default value is dropped together with the name before it, and a blank before the star goes,
    // so that both ways of writing a pointer give the same text.
    struct {
        const char* declaration;
        const char* type;
    } const cases[] = {
        {"const char* name", "const char*"},
        {"const char *name", "const char*"},
        {"const char*", "const char*"},
        {"  size_t  ", "size_t"},
        {"size_t* byteIndex", "size_t*"},
        {"const char* const* skipNames", "const char* const*"},
        {"unsigned char* buffer", "unsigned char*"},
        {"unsigned int", "unsigned int"},
        {"unsigned count", "unsigned"},
        {"const size_t", "const size_t"},
        {"bool* found = nullptr", "bool*"},
        {"const std::string& text", "const std::string&"},
        {"std::vector<int> values", "std::vector<int>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slots::NormaliseParameter(c.declaration), c.type) << c.declaration;
    }
    // A result type keeps its last word: it has no name to drop.
    const struct {
        const char* written;
        const char* type;
    } results[] = {
        {"const char *", "const char*"}, {"  IThing  * ", "IThing*"}, {"unsigned  int", "unsigned int"},
        {"NetLoadResult", "NetLoadResult"}, {"const wchar_t*", "const wchar_t*"},
    };
    for (const auto& c : results) {
        EXPECT_EQ(slots::NormaliseType(c.written), c.type) << c.written;
    }
}

// Collects the faults of two listings and of the check across interfaces in one vector, so the
// test also fixes the order in which they come.
TEST(InterfaceSlots, FaultsOfTheListingAreNamed)
{
    const char* const listing = R"(interface IBase
    ~IBase()
    void Clear()
  + void Reset()

interface IThing : IBase
    const char* GetName()
  + size_t Count()
    IThing* GetChild(size_t)
interface Thing
    Broken(
interface IOther
    ~IOther()
    GetName()
    void ~IOther()
    const char* (size_t)
)";
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    slots::ReadListing(listing, "faulty.txt", &listed, &errors);
    slots::ReadListing("interface IThing : IBase\n    ~IThing()\n", "other.txt", &listed, &errors);
    // The appended Reset() of IBase is a correct line by itself. It becomes a fault here because
    // IThing derives from IBase and its own operations follow directly after those of the base.
    std::vector<std::string> listingErrors = slots::CheckListing(listed);
    errors.insert(errors.end(), listingErrors.begin(), listingErrors.end());
    EXPECT_EQ(Lines(errors), Lines({
                                 "faulty.txt line 7: IThing begins with const char* GetName() instead of its "
                                 "destructor ~IThing()",
                                 "faulty.txt line 9: IThing: IThing* GetChild(size_t) stands after an appended "
                                 "operation; operations are only ever added at the end",
                                 "faulty.txt line 10: expected \"interface IName\" or \"interface IName : IBase\", "
                                 "found \"interface Thing\"",
                                 "faulty.txt line 11: an operation outside an interface: \"Broken(\"",
                                 "faulty.txt line 14: the result type is missing: expected \"Type Operation(type, "
                                 "type)\", found \"GetName()\"",
                                 "faulty.txt line 15: a destructor has no result type: \"void ~IOther()\"",
                                 "faulty.txt line 16: expected \"Type Operation(type, type)\", found \"const char* "
                                 "(size_t)\"",
                                 "other.txt line 1: IThing is listed twice, first at faulty.txt line 6",
                                 "IBase: void Reset() is appended to the base of IThing and so moves every operation "
                                 "of IThing",
                             }));
}

} // namespace
