// The FreeFormat command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

#include <cstddef>

class IFreeFormatCommand : public IScheduleTableCommand {
public:
    ~IFreeFormatCommand() override = default;

    // Data bytes D1 to D8 at the indexes 0 to 7; 0 for an index of 8 or more.
    virtual uint8_t GetData(size_t index) const = 0;
};
