// The ConditionalChangeNAD command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

// In LIN, a node takes GetNewNad only if byte GetByte of identifier GetId, XORed with GetInv then
// ANDed with GetMask, is zero.
class IConditionalChangeNadCommand : public IScheduleTableCommand {
public:
    ~IConditionalChangeNadCommand() override = default;

    virtual uint8_t GetNad() const = 0;
    virtual uint8_t GetId() const = 0;
    virtual uint8_t GetByte() const = 0;
    virtual uint8_t GetMask() const = 0;
    virtual uint8_t GetInv() const = 0;
    virtual uint8_t GetNewNad() const = 0;
};
