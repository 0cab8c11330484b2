// FreeFormat: eight data bytes sent as they are.
#pragma once

#include "ldf/ScheduleTableCommand.h"

#include <array>

class FreeFormatCommand final : public CScheduleTableCommandImpl<IFreeFormatCommand> {
public:
    // D1 to D8 0; the type stays.
    void Clear() override { data_.fill(0); }
    uint8_t GetData(size_t index) const override { return index < data_.size() ? data_[index] : 0; }

    // Index 0 to 7 for D1 to D8; ignored for an index of 8 or more.
    void SetData(uint8_t value, size_t index)
    {
        if (index < data_.size()) {
            data_[index] = value;
        }
    }

private:
    std::array<uint8_t, 8> data_{};
};
