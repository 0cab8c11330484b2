// The SaveConfiguration command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

class ILdfNode;

class ISaveConfigurationCommand : public IScheduleTableCommand {
public:
    ~ISaveConfigurationCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
};
