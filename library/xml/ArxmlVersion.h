// The AUTOSAR schema version that an ARXML document declares in the
// "xsi:schemaLocation" attribute of its AUTOSAR element.
#pragma once

#include <cstdint>
#include <string_view>

class NanoXML;

struct ArxmlVersion {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t revision = 0;
};

inline bool operator==(const ArxmlVersion& a, const ArxmlVersion& b)
{
    return a.major == b.major && a.minor == b.minor && a.revision == b.revision;
}

inline bool operator!=(const ArxmlVersion& a, const ArxmlVersion& b)
{
    return !(a == b);
}

// Major first, then minor, then revision.
inline bool operator<(const ArxmlVersion& a, const ArxmlVersion& b)
{
    if (a.major != b.major) {
        return a.major < b.major;
    }
    if (a.minor != b.minor) {
        return a.minor < b.minor;
    }
    return a.revision < b.revision;
}

// The version in a schema location: the first three digits joined by "-" or
// "." ("AUTOSAR_4-2-2.xsd", "r4.2.2", "3.1.4"), else the two digits after the
// first "000" ("AUTOSAR_00046.xsd" gives 4.6.0); 0.0.0 when neither occurs.
ArxmlVersion ParseAutosarVersion(std::string_view schemaLocation);

// ParseAutosarVersion of the element's "xsi:schemaLocation"; 0.0.0 for null
// or a missing attribute.
ArxmlVersion ReadAutosarVersion(const NanoXML* element);
