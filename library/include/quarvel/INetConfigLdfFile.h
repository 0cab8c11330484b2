// A LIN description file (LDF) held in memory.
#pragma once

#include "quarvel/INetFile.h"

#include <cstdint>

class INetConfigLdfFile : public INetFile {
public:
    ~INetConfigLdfFile() override = default;

    // Read error of the last load: 255 before any load, 254 when the file
    // could not be opened.
    virtual uint8_t GetErrorCode() const = 0;
};
