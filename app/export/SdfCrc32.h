// The checksum of an .sdf file: CRC-32 with polynomial 0x04C11DB7, register
// 0 at the start, bits most significant first, no reflection and a final XOR
// with 0xFFFFFFFF (the CRC-32/POSIX parameters).
#pragma once

#include <cstddef>
#include <cstdint>

class SdfCrc32 {
public:
    static constexpr uint32_t Polynomial = 0x04C11DB7;
    static constexpr uint32_t FinalXor = 0xFFFFFFFF;

    SdfCrc32() { Initialise(); }

    // Builds the 256-entry table.
    void Initialise();
    // The CRC of the bytes; 0xFFFFFFFF for none.
    uint32_t Compute(const uint8_t* bytes, size_t length) const { return Final(Update(0, bytes, length)); }
    // The register after the bytes, from the register of the bytes before
    // them (0 at the start), so the CRC of data that arrives in parts is
    // Final of the last Update.
    uint32_t Update(uint32_t reg, const uint8_t* bytes, size_t length) const;
    static uint32_t Final(uint32_t reg) { return reg ^ FinalXor; }

private:
    uint32_t table_[256] = {};
};
