// The bytes of an .sdf file under construction, appended record by record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SdfOutputBuffer {
public:
    // Adds one finished record; the block grows geometrically, so appending
    // n records copies O(n) bytes in all.
    void Append(const uint8_t* bytes, size_t length);
    // The block and its length; null when empty.
    const uint8_t* GetData(size_t* length) const;
    size_t GetLength() const { return bytes_.size(); }
    // Frees the block; the length becomes 0.
    void Release();

private:
    std::vector<uint8_t> bytes_;
};
