/*
 * Computes the CRC one byte at a time: Initialise stores the effect of eight bit shifts for every
 * possible top byte, and Update applies one entry per input byte.
 */
#include "SdfCrc32.h"

void SdfCrc32::Initialise()
{
    constexpr uint32_t topBit = 0x80000000u;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t entry = i << 24;
        for (int round = 0; round < 8; ++round) {
            entry = (entry & topBit) != 0 ? (entry << 1) ^ Polynomial : entry << 1;
        }
        table_[i] = entry;
    }
}

uint32_t SdfCrc32::Update(uint32_t reg, const uint8_t* bytes, size_t length) const
{
    for (size_t i = 0; i < length; ++i) {
        reg = (reg << 8) ^ table_[((reg >> 24) ^ bytes[i]) & 0xFF];
    }
    return reg;
}
