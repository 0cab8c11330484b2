// The DataDump command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

#include <cstddef>

class ILdfNode;

class IDataDumpCommand : public IScheduleTableCommand {
public:
    ~IDataDumpCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
    // Data bytes D1 to D5 at the indexes 0 to 4; 0 for an index of 5 or more.
    virtual uint8_t GetData(size_t index) const = 0;
};
