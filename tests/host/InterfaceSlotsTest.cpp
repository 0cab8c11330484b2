// Hosts built against any earlier release call the interfaces' operations by
// slot. The public headers must declare every operation of the listing in its
// slot with its parameter types, and nothing between them.
#include "InterfaceSlots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kListingFolder = QUARVEL_TEST_DATA_DIR "/host/interface_slots";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

slots::InterfaceMap ReadHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                                std::vector<std::string>* errors)
{
    slots::InterfaceMap declared;
    for (const auto& [fileName, text] : headers) {
        for (slots::Interface& entry : slots::ReadDeclarations(text, fileName, errors)) {
            if (declared.count(entry.name) != 0) {
                errors->push_back(entry.name + " is declared in " + declared[entry.name].origin + " and " + fileName);
            }
            declared[entry.name] = entry;
        }
    }
    return declared;
}

TEST(InterfaceSlots, EveryPublicInterfaceKeepsItsSlots)
{
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    for (const auto& file : std::filesystem::directory_iterator(kListingFolder)) {
        if (file.path().extension() == ".txt") {
            slots::ReadListing(ReadFile(file.path()), file.path().filename().string(), &listed, &errors);
        }
    }
    ASSERT_FALSE(listed.empty()) << kListingFolder;
    std::vector<std::string> listingErrors = slots::CheckListing(listed);
    errors.insert(errors.end(), listingErrors.begin(), listingErrors.end());
    ASSERT_EQ(Lines(errors), "");

    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& file : std::filesystem::directory_iterator(QUARVEL_PUBLIC_HEADER_DIR)) {
        if (file.path().extension() == ".h") {
            headers.emplace_back(file.path().filename().string(), ReadFile(file.path()));
        }
    }
    slots::InterfaceMap declared = ReadHeaders(headers, &errors);
    ASSERT_EQ(Lines(errors), "");
    // A header named after an interface that yields none would hide that
    // interface from the comparison.
    for (const auto& [fileName, text] : headers) {
        std::string name = fileName.substr(0, fileName.size() - 2);
        if (slots::IsInterfaceName(name)) {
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
    Clear()

interface IThing : IBase
    ~IThing()
    GetName()
    GetChild(size_t index)
    Find(const char* name, bool* found)
  + Count()
)";

const char* const kBaseHeader = R"(#pragma once
class IBase {
public:
    virtual ~IBase() = default;
    // virtual void NotAnOperation() = 0;
    virtual void Clear() = 0;
};
)";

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

const std::string kClear = "    virtual void Clear() = 0;\n";
const std::string kBaseDestructor = "    virtual ~IBase() = default;\n";
const std::string kGetName = "    virtual const char* GetName() const = 0;\n";
const std::string kGetChild = "    virtual IThing* GetChild(\n        size_t index) const = 0;\n";
const std::string kCount = "    virtual size_t Count() const = 0;\n";
const std::string kIsEmpty = "    virtual bool IsEmpty() const = 0;\n";
const std::string kAddedLate = " (an operation added after the last one is listed with '+')";

struct HeaderCase {
    const char* name;
    // Replacements (text, its replacement), each made in whichever header holds the text.
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> differences;
};

std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const auto& [from, to] : edits) {
        size_t position = text.find(from);
        if (position != std::string::npos) {
            text.replace(position, from.size(), to);
        }
    }
    return text;
}

TEST(InterfaceSlots, EachChangeOfASlotIsNamed)
{
    const std::vector<HeaderCase> cases = {
        {"as listed", {}, {}},
        {"inserted",
         {{kGetName, kGetName + kIsEmpty}},
         {"IThing (IThing.h) slot 3: expected GetChild(size_t), found IsEmpty()",
          "IThing (IThing.h) slot 4: expected Find(const char*, bool*), found GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected Count(), found Find(const char*, bool*)",
          "IThing (IThing.h) slot 6: expected no slot, found Count()" + kAddedLate}},
        {"removed",
         {{kGetChild, ""}},
         {"IThing (IThing.h) slot 3: expected GetChild(size_t), found Find(const char*, bool*)",
          "IThing (IThing.h) slot 4: expected Find(const char*, bool*), found Count()",
          "IThing (IThing.h) slot 5: expected Count(), found no slot"}},
        {"renamed",
         {{"GetName() const", "GetLabel() const"}},
         {"IThing (IThing.h) slot 2: expected GetName(), found GetLabel()"}},
        {"moved",
         {{kCount, ""}, {kGetChild, kCount + kGetChild}},
         {"IThing (IThing.h) slot 3: expected GetChild(size_t), found Count()",
          "IThing (IThing.h) slot 4: expected Find(const char*, bool*), found GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected Count(), found Find(const char*, bool*)"}},
        {"parameter type changed",
         {{"size_t index) const", "uint32_t index) const"}},
         {"IThing (IThing.h) slot 3: expected GetChild(size_t), found GetChild(uint32_t)"}},
        {"parameter added",
         {{"bool *found = nullptr", "bool *found, size_t from"}},
         {"IThing (IThing.h) slot 4: expected Find(const char*, bool*), found Find(const char*, bool*, size_t)"}},
        {"appended and not listed",
         {{kCount, kCount + "    virtual void Reset() = 0;\n"}},
         {"IThing (IThing.h) slot 6: expected no slot, found Reset()" + kAddedLate}},
        {"listed operation not declared",
         {{kCount, ""}},
         {"IThing (IThing.h) slot 5: expected Count(), found no slot"}},
        {"appended to the base",
         {{kClear, kClear + kIsEmpty}},
         {"IBase (IBase.h) slot 2: expected no slot, found IsEmpty()" + kAddedLate,
          "IThing (IThing.h) slot 2: expected GetName(), found IsEmpty()",
          "IThing (IThing.h) slot 3: expected GetChild(size_t), found GetName()",
          "IThing (IThing.h) slot 4: expected Find(const char*, bool*), found GetChild(size_t)",
          "IThing (IThing.h) slot 5: expected Count(), found Find(const char*, bool*)",
          "IThing (IThing.h) slot 6: expected no slot, found Count()" + kAddedLate}},
        {"destructor declared last",
         {{kBaseDestructor, ""}, {kClear, kClear + kBaseDestructor}},
         {"IBase (IBase.h) slot 0: expected ~IBase(), found Clear()",
          "IBase (IBase.h) slot 1: expected Clear(), found ~IBase()",
          "IThing (IThing.h) slot 0: expected ~IThing(), found Clear()",
          "IThing (IThing.h) slot 1: expected Clear(), found ~IThing()"}},
        {"base changed",
         {{"class IThing : public IBase {", "class IThing {"}},
         {"IThing (IThing.h): expected the base \"IBase\", found \"\""}},
        {"interface not listed",
         {{"class IThing;", "class IOther {\npublic:\n    virtual ~IOther() = default;\n};"}},
         {"IOther (IThing.h) is not in the listing"}},
        {"listed interface not declared",
         {{"class IBase {", "class IBasis {"}, {"~IBase()", "~IBasis()"}, {"public IBase", "public IBasis"}},
         {"IBasis (IBase.h) is not in the listing", "IBase (small.txt line 2) is declared in no header",
          "IThing (IThing.h): expected the base \"IBase\", found \"IBasis\""}},
    };
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    slots::ReadListing(kSmallListing, "small.txt", &listed, &errors);
    ASSERT_EQ(Lines(errors), "");
    for (const HeaderCase& c : cases) {
        slots::InterfaceMap declared = ReadHeaders(
            {{"IBase.h", Edited(kBaseHeader, c.edits)}, {"IThing.h", Edited(kThingHeader, c.edits)}}, &errors);
        EXPECT_EQ(Lines(errors), "") << c.name;
        EXPECT_EQ(Lines(slots::Compare(listed, declared)), Lines(c.differences)) << c.name;
    }
}

TEST(InterfaceSlots, ParameterNamesAndSpellingDoNotCount)
{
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
}

TEST(InterfaceSlots, FaultsOfTheListingAreNamed)
{
    const char* const listing = R"(interface IBase
    ~IBase()
    Clear()
  + Reset()

interface IThing : IBase
    GetName()
  + Count()
    GetChild(size_t)
interface Thing
    Broken(
)";
    std::vector<std::string> errors;
    slots::InterfaceMap listed;
    slots::ReadListing(listing, "faulty.txt", &listed, &errors);
    slots::ReadListing("interface IThing : IBase\n    ~IThing()\n", "other.txt", &listed, &errors);
    std::vector<std::string> listingErrors = slots::CheckListing(listed);
    errors.insert(errors.end(), listingErrors.begin(), listingErrors.end());
    EXPECT_EQ(Lines(errors), Lines({
                                 "faulty.txt line 7: IThing begins with GetName() instead of its destructor ~IThing()",
                                 "faulty.txt line 9: IThing: GetChild(size_t) stands after an appended operation; "
                                 "operations are only ever added at the end",
                                 "faulty.txt line 10: expected \"interface IName\" or \"interface IName : IBase\", "
                                 "found \"interface Thing\"",
                                 "faulty.txt line 11: an operation outside an interface: \"Broken(\"",
                                 "other.txt line 1: IThing is listed twice, first at faulty.txt line 6",
                                 "IBase: Reset() is appended to the base of IThing and so moves every operation of "
                                 "IThing",
                             }));
}

} // namespace
