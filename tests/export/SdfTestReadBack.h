// The .sdf writer's output read back by the tests' own reader.
#pragma once

#include "SdfTestReader.h"
#include "SdfWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdftest {

// The writer's output read back into file; fails the test when there is
// none or the reader refuses it.
inline void ReadBack(const SdfWriter& writer, File* file)
{
    size_t length = 0;
    const uint8_t* data = writer.GetOutput().GetData(&length);
    ASSERT_NE(data, nullptr);
    std::string error;
    ASSERT_TRUE(Read(std::vector<uint8_t>(data, data + length), file, &error)) << error;
}

} // namespace sdftest
