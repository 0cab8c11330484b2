/*
 * Gathers byte runs in one contiguous vector; a null or empty run adds nothing.
 */
#include "SdfOutputBuffer.h"

void SdfOutputBuffer::Append(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length == 0) {
        return;
    }
    bytes_.insert(bytes_.end(), bytes, bytes + length);
}

const uint8_t* SdfOutputBuffer::GetData(size_t* length) const
{
    if (length != nullptr) {
        *length = bytes_.size();
    }
    return bytes_.empty() ? nullptr : bytes_.data();
}

void SdfOutputBuffer::Release()
{
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(bytes_);
}
