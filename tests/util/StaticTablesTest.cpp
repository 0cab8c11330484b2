/*
 * Pins the content and order of the constant tables for UDS services, parameter layouts, C++ type
 * names and ARXML root attributes, together with the functions that search them. The tables are
 * compared entry by entry with literal copies held here, so a moved, changed or added entry fails
 * until the copy is changed too. Lookups are tried with listed and unlisted keys; where one writes
 * through an output argument, a miss must leave that argument as it was.
 */
#include "util/StaticTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(StaticTables, UdsServiceNamesInOrder)
{
    const std::vector<std::pair<int, std::string>> expected = {
        {0x10, "Diagnostic Session Control"},
        {0x11, "ECU Reset"},
        {0x14, "Clear Diagnostic Information"},
        {0x19, "Read DTC Information"},
        {0x22, "Read Data By Identifier"},
        {0x23, "Read Memory By Address"},
        {0x24, "Read Scaling Data By Identifier"},
        {0x27, "Security Access"},
        {0x28, "Communication Control"},
        {0x29, "Authentication"},
        {0x2A, "Read Data By Identifier Periodic"},
        {0x2C, "Dynamically Define Data Identifier"},
        {0x2E, "Write Data By Identifier"},
        {0x2F, "Input Output Control By Identifier"},
        {0x31, "Routine Control"},
        {0x34, "Request Download"},
        {0x35, "Request Upload"},
        {0x36, "Transfer Data"},
        {0x37, "Request Transfer Exit"},
        {0x38, "Request File Transfer"},
        {0x3D, "Write Memory By Address"},
        {0x3E, "Tester Present"},
        {0x83, "Access Timing Parameters"},
        {0x84, "Secured Data Transmission"},
        {0x85, "Control DTC Settings"},
        {0x86, "Response On Event"},
        {0x87, "Link Control"},
    };
    // Asserted, not just expected, because the loop indexes the table by positions of the expected
    // list and would run past the end of a shorter table.
    ASSERT_EQ(UdsServiceNames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(UdsServiceNames[i].id, expected[i].first) << "entry " << i;
        EXPECT_EQ(UdsServiceNames[i].name, expected[i].second) << "entry " << i;
    }
    EXPECT_EQ(UdsServiceNames.front().id, 0x10);
    EXPECT_EQ(UdsServiceNames.back().id, 0x87);
}

TEST(StaticTables, UdsServiceNameLookUp)
{
    std::string_view name;
    ASSERT_TRUE(FindUdsServiceName(0x3E, name));
    EXPECT_EQ(name, "Tester Present");
    // Set again after the hit above, so that a miss which clears or overwrites the output shows.
    // 0x21 falls in the gap between the listed 0x19 and 0x22.
    name = "unchanged";
    EXPECT_FALSE(FindUdsServiceName(0x21, name));
    EXPECT_EQ(name, "unchanged");
    // Tries each value a uint8_t can hold against a plain scan of the table, which catches false
    // hits as well as missed entries. The counter is an int because a uint8_t would wrap from 255
    // to 0 and the loop would not end.
    for (int id = 0; id < 256; ++id) {
        bool listed = false;
        for (const UdsServiceName& entry : UdsServiceNames) {
            listed = listed || entry.id == id;
        }
        EXPECT_EQ(FindUdsServiceName(static_cast<uint8_t>(id), name), listed) << id;
    }
}

// Expected side of one parameter descriptor; kind is compared with messageKind and flag with
// identifierFlag.
struct Descriptor {
    std::string name;
    uint32_t index;
    uint32_t kind;
    uint8_t flag;
};

TEST(StaticTables, UdsParameterLayouts)
{
    // The order inside a service counts too. An identifier stands once with kind 0 and once with
    // kind 1, while the data record has one entry: kind 1 for 0x22, kind 0 for 0x2E.
    const std::vector<std::pair<int, std::vector<Descriptor>>> expected = {
        {0x22, {{"Record Data Identifier", 1, 0, 1}, {"Record Data Identifier", 1, 1, 1}, {"Data Record", 2, 1, 0}}},
        {0x2E, {{"Record Data Identifier", 1, 0, 1}, {"Record Data Identifier", 1, 1, 1}, {"Data Record", 2, 0, 0}}},
        {0x31, {{"Routine Identifier", 3, 0, 1}, {"Routine Identifier", 3, 1, 1},
                   {"Routine Control Option Record", 4, 0, 0}, {"Routine Control Option Record", 4, 1, 0}}},
    };
    ASSERT_EQ(UdsParameterLayouts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const UdsParameterLayout& layout = UdsParameterLayouts[i];
        EXPECT_EQ(layout.serviceId, expected[i].first);
        // The inner loop walks the table's own range and indexes the expected list with k, so a
        // differing count has to stop the test first.
        ASSERT_EQ(layout.count, expected[i].second.size()) << "service " << expected[i].first;
        size_t k = 0;
        for (const UdsParameterDescriptor& d : layout) {
            // k moves on here, so the messages below number the descriptors from 1.
            const Descriptor& e = expected[i].second[k++];
            EXPECT_EQ(d.name, e.name) << "service " << expected[i].first << " descriptor " << k;
            EXPECT_EQ(d.index, e.index) << "service " << expected[i].first << " descriptor " << k;
            EXPECT_EQ(d.messageKind, e.kind) << "service " << expected[i].first << " descriptor " << k;
            EXPECT_EQ(d.identifierFlag, e.flag) << "service " << expected[i].first << " descriptor " << k;
        }
        // Compares addresses: the lookup has to return the table's own element, not a copy of it.
        EXPECT_EQ(FindUdsParameterLayout(layout.serviceId), &layout);
    }
    // Both ids are in the service name table but have no layout, so null is a regular answer for a
    // known service.
    EXPECT_EQ(FindUdsParameterLayout(0x2F), nullptr);
    EXPECT_EQ(FindUdsParameterLayout(0x10), nullptr);
}

TEST(StaticTables, CppTypeCodes)
{
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"std::uint8_t", 0}, {"std::uint16_t", 1}, {"std::uint32_t", 2}, {"std::uint64_t", 3},
        {"std::int8_t", 4}, {"std::int16_t", 5}, {"std::int32_t", 6}, {"std::int64_t", 7},
        {"float", 8}, {"double", 9}, {"bool", 10},
    };
    ASSERT_EQ(CppTypeCodes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CppTypeCodes[i].name, expected[i].first);
        EXPECT_EQ(CppTypeCodes[i].code, expected[i].second);
        // No listed code is -1, so a lookup that reports success without writing the code is
        // caught.
        int32_t code = -1;
        EXPECT_TRUE(FindCppTypeCode(expected[i].first, code)) << expected[i].first;
        EXPECT_EQ(code, expected[i].second) << expected[i].first;
    }
    // Names match whole and with their case: a missing "std::" prefix or other capitals are
    // misses, and none of the three may touch the code.
    int32_t code = -7;
    EXPECT_FALSE(FindCppTypeCode("uint8_t", code));
    EXPECT_FALSE(FindCppTypeCode("Float", code));
    EXPECT_FALSE(FindCppTypeCode("STD::UINT8_T", code));
    EXPECT_EQ(code, -7);
}

TEST(StaticTables, Texts)
{
    EXPECT_EQ(DiagnosticLanguage, "de");
    // The order matters as much as the set: a character's position is its six-bit value, so 'A' is
    // 0, 'a' is 26, '0' is 52 and '/' is 63.
    EXPECT_EQ(Base64Alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(StaticTables, ArxmlRootAttributes)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"xmlns", "http://autosar.org/schema/r4.0"},
        {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
        {"xsi:schemaLocation", "http://autosar.org/schema/r4.0 AUTOSAR_00043.xsd"},
    };
    ASSERT_EQ(ArxmlRootAttributes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ArxmlRootAttributes[i].name, expected[i].first);
        EXPECT_EQ(ArxmlRootAttributes[i].value, expected[i].second);
        std::string_view value;
        EXPECT_TRUE(FindArxmlRootAttribute(expected[i].first, value));
        EXPECT_EQ(value, expected[i].second);
    }
    std::string_view value = "unchanged";
    // "xsi" occurs inside two of the listed names, so this miss shows that a part of a name is not
    // enough.
    EXPECT_FALSE(FindArxmlRootAttribute("xsi", value));
    EXPECT_EQ(value, "unchanged");
}

} // namespace
