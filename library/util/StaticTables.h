// Constant look-up tables shared by several modules.
//
// Every table is a constexpr array of literals: it exists before the first
// line of the library runs and is never destroyed, so no static object of any
// module can outlive it or see it half built, whatever the order of
// construction and destruction across files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- UDS service names ------------------------------------------------------------

struct UdsServiceName {
    uint8_t id;
    std::string_view name;
};

// ISO 14229-1 service identifiers and their names, in ascending identifier order.
inline constexpr std::array<UdsServiceName, 27> UdsServiceNames = {{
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
}};

// The name of a service identifier; false (name untouched) when it is not in
// the table.
bool FindUdsServiceName(uint8_t id, std::string_view& name);

// ---- UDS parameter layouts ------------------------------------------------------------

// Where a parameter of a service message sits.
struct UdsParameterDescriptor {
    std::string_view name;   // matched against the short names of the parameters
    uint32_t index;          // position in the message's parameter list
    uint32_t messageKind;    // 0 request, 1 positive response
    uint8_t identifierFlag;  // 1 identifier parameter, 0 record parameter
};

struct UdsParameterLayout {
    uint8_t serviceId;
    const UdsParameterDescriptor* descriptors; // not owned: static storage
    size_t count;

    const UdsParameterDescriptor* begin() const { return descriptors; }
    const UdsParameterDescriptor* end() const { return descriptors + count; }
};

namespace uds_detail {
inline constexpr UdsParameterDescriptor kReadDataByIdentifierLayout[] = {
    {"Record Data Identifier", 1, 0, 1},
    {"Record Data Identifier", 1, 1, 1},
    {"Data Record", 2, 1, 0},
};
inline constexpr UdsParameterDescriptor kWriteDataByIdentifierLayout[] = {
    {"Record Data Identifier", 1, 0, 1},
    {"Record Data Identifier", 1, 1, 1},
    {"Data Record", 2, 0, 0},
};
inline constexpr UdsParameterDescriptor kRoutineControlLayout[] = {
    {"Routine Identifier", 3, 0, 1},
    {"Routine Identifier", 3, 1, 1},
    {"Routine Control Option Record", 4, 0, 0},
    {"Routine Control Option Record", 4, 1, 0},
};
} // namespace uds_detail

// Parameter descriptors of the services whose grouping is refined, in
// ascending identifier order; the data record of 0x22 belongs to the positive
// response, that of 0x2E to the request.
inline constexpr std::array<UdsParameterLayout, 3> UdsParameterLayouts = {{
    {0x22, uds_detail::kReadDataByIdentifierLayout, std::size(uds_detail::kReadDataByIdentifierLayout)},
    {0x2E, uds_detail::kWriteDataByIdentifierLayout, std::size(uds_detail::kWriteDataByIdentifierLayout)},
    {0x31, uds_detail::kRoutineControlLayout, std::size(uds_detail::kRoutineControlLayout)},
}};

// The layout of a service, or null when the service has none.
const UdsParameterLayout* FindUdsParameterLayout(uint8_t serviceId);

// ---- C++ type codes ----------------------------------------------------------------------

struct CppTypeCode {
    std::string_view name;
    int32_t code;
};

// Data-type codes of the SOME/IP data types named by their C++ type.
inline constexpr std::array<CppTypeCode, 11> CppTypeCodes = {{
    {"std::uint8_t", 0},
    {"std::uint16_t", 1},
    {"std::uint32_t", 2},
    {"std::uint64_t", 3},
    {"std::int8_t", 4},
    {"std::int16_t", 5},
    {"std::int32_t", 6},
    {"std::int64_t", 7},
    {"float", 8},
    {"double", 9},
    {"bool", 10},
}};

// The code of a type name (exact, case-sensitive); false (code untouched)
// when the name is not in the table.
bool FindCppTypeCode(std::string_view name, int32_t& code);

// ---- Single texts -------------------------------------------------------------------------

// The language whose texts the CANdela reader takes.
inline constexpr std::string_view DiagnosticLanguage = "de";

// RFC 4648 Base64 alphabet; index = 6-bit value.
inline constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// ---- AUTOSAR root attributes --------------------------------------------------------------

struct XmlAttributeText {
    std::string_view name;
    std::string_view value;
};

// The attributes of an AUTOSAR release 4 document's root element.
inline constexpr std::array<XmlAttributeText, 3> ArxmlRootAttributes = {{
    {"xmlns", "http://autosar.org/schema/r4.0"},
    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xsi:schemaLocation", "http://autosar.org/schema/r4.0 AUTOSAR_00043.xsd"},
}};

// The value of a root attribute; false (value untouched) when the name is not
// in the table.
bool FindArxmlRootAttribute(std::string_view name, std::string_view& value);
