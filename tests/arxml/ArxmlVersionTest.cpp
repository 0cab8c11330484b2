// The schema-version probe of AUTOSAR elements.
#include "xml/ArxmlVersion.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joining the three numbers into one text lets a check compare a whole version at once, so a
// failure prints the full version found and not one differing number.
std::string Describe(const ArxmlVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

TEST(ArxmlVersion, SchemaLocations)
{
    struct Case {
        const char* location;
        const char* version;
    };
    // In the five-digit form the last digit is the minor number and the one before it the major:
    // 00046 gives 4.6.0 and 00050 gives 5.0.0. Four or seven digits give 0.0.0. A namespace with
    // three numbers goes before the file name, so r4.2.2.1.0 with 00046 gives 4.2.2, while r4.0
    // leaves the choice to the file name.
    const Case cases[] = {
        {"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd", "4.0.3"},
        {"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd", "4.2.2"},
        {"http://autosar.org/3.1.4 AUTOSAR_3-1-4.xsd", "3.1.4"},
        {"http://autosar.org/schema/r4.0 AUTOSAR_00046.xsd", "4.6.0"},
        {"http://autosar.org/schema/r4.0 AUTOSAR_00049.xsd", "4.9.0"},
        {"http://autosar.org/schema/r4.0 autosar_00050.xsd", "5.0.0"},
        {"http://autosar.org/schema/r4.2.2.1.0 AUTOSAR_00046.xsd", "4.2.2"},
        {"http://autosar.org/3.2.3 AUTOSAR_323.xsd", "3.2.3"},
        {"http://autosar.org/3.1.2.DAI.2 AUTOSAR_312_DAI2.xsd", "3.1.2"},
        {"AUTOSAR_0004.xsd", "0.0.0"},
        {"AUTOSAR_0000046.xsd", "0.0.0"},
        {"4-2", "0.0.0"},
        {"", "0.0.0"},
    };
    for (const Case& c : cases) {
        NanoXML element("AUTOSAR", "", 0);
        element.SetAttribute("xsi:schemaLocation", c.location);
        EXPECT_EQ(Describe(ReadAutosarVersion(&element)), c.version) << c.location;
    }
}

TEST(ArxmlVersion, NoElementOrNoAttribute)
{
    NanoXML element("AUTOSAR", "", 0);
    // Without the xsi: prefix the attribute does not count, although its value alone would give
    // 4.2.2.
    element.SetAttribute("schemaLocation", "AUTOSAR_4-2-2.xsd");
    EXPECT_EQ(Describe(ReadAutosarVersion(&element)), "0.0.0");
    EXPECT_EQ(Describe(ReadAutosarVersion(nullptr)), "0.0.0");
}

TEST(ArxmlVersion, MegabytesOfSchemaLocationAreScannedWithoutRecursion)
{
    // 8 << 20 is 8,388,608 characters, enough to exhaust the stack of a matcher that recursed for
    // each one.
    std::string location(8 << 20, '4');
    location += " AUTOSAR_4-1-2.xsd";
    EXPECT_EQ(Describe(ParseAutosarVersion(location)), "4.1.2");
    EXPECT_EQ(Describe(ParseAutosarVersion(std::string(8 << 20, '-'))), "0.0.0");
}

TEST(ArxmlVersion, Ordering)
{
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((ArxmlVersion{4, 2, 2}) < (ArxmlVersion{4, 3, 0}));
    EXPECT_TRUE((ArxmlVersion{3, 9, 9}) < (ArxmlVersion{4, 0, 0}));
    EXPECT_FALSE((ArxmlVersion{4, 3, 0}) < (ArxmlVersion{4, 3, 0}));
    EXPECT_TRUE((ArxmlVersion{4, 3, 0}) == (ArxmlVersion{4, 3, 0}));
    EXPECT_TRUE((ArxmlVersion{4, 3, 1}) != (ArxmlVersion{4, 3, 0}));
}

} // namespace
