// The AssignNAD command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

class ILdfNode;

// Under LIN node configuration, the node answers to GetInitialNad before the command and to GetNad
// after it, matched by supplier and function.
class IAssignNadCommand : public IScheduleTableCommand {
public:
    ~IAssignNadCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
    virtual uint8_t GetInitialNad() const = 0;
    virtual uint8_t GetNad() const = 0;
    virtual uint16_t GetSupplierId() const = 0;
    virtual uint16_t GetFunctionId() const = 0;
};
