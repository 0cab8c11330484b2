// The commands of schedule-table tasks: the base class ScheduleTableCommand
// that stores the kind, and the class template that joins it with the
// interface of one command kind. A command refers to the nodes and frames it
// names without owning them.
#pragma once

#include "ldf/LdfFrame.h"
#include "ldf/LdfNode.h"
#include "quarvel/IAssignFrameIdCommand.h"
#include "quarvel/IAssignFrameIdRangeCommand.h"
#include "quarvel/IAssignNadCommand.h"
#include "quarvel/IConditionalChangeNadCommand.h"
#include "quarvel/IDataDumpCommand.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/IFreeFormatCommand.h"
#include "quarvel/ISaveConfigurationCommand.h"
#include "quarvel/IUnassignFrameIdCommand.h"

class ScheduleTableCommand : public IScheduleTableCommand {
public:
    ScheduleTableCommand() = default;
    ScheduleTableCommand(const ScheduleTableCommand&) = delete;
    ScheduleTableCommand& operator=(const ScheduleTableCommand&) = delete;
    ~ScheduleTableCommand() override = default;

    // Type None.
    void Clear() override { type_ = ScheduleTableCommandType::None; }
    ScheduleTableCommandType GetType() const override { return type_; }

    // The command as a task hands it out: the IScheduleTableCommand part of
    // its kind's interface, so that a caller may cast it to that interface.
    virtual IScheduleTableCommand* AsInterface() { return this; }

protected:
    void SetType(ScheduleTableCommandType type) { type_ = type; }

private:
    ScheduleTableCommandType type_ = ScheduleTableCommandType::None;
};

// The command kind of each command interface.
template <class I>
struct ScheduleTableCommandTypeOf;
#define QUARVEL_LDF_COMMAND_TYPE(Interface, Type)                                  \
    template <>                                                                    \
    struct ScheduleTableCommandTypeOf<Interface> {                                 \
        static constexpr ScheduleTableCommandType value = ScheduleTableCommandType::Type; \
    }
QUARVEL_LDF_COMMAND_TYPE(IFrameCommand, Frame);
QUARVEL_LDF_COMMAND_TYPE(IAssignNadCommand, AssignNad);
QUARVEL_LDF_COMMAND_TYPE(IConditionalChangeNadCommand, ConditionalChangeNad);
QUARVEL_LDF_COMMAND_TYPE(IDataDumpCommand, DataDump);
QUARVEL_LDF_COMMAND_TYPE(ISaveConfigurationCommand, SaveConfiguration);
QUARVEL_LDF_COMMAND_TYPE(IAssignFrameIdRangeCommand, AssignFrameIdRange);
QUARVEL_LDF_COMMAND_TYPE(IFreeFormatCommand, FreeFormat);
QUARVEL_LDF_COMMAND_TYPE(IAssignFrameIdCommand, AssignFrameId);
QUARVEL_LDF_COMMAND_TYPE(IUnassignFrameIdCommand, UnassignFrameId);
#undef QUARVEL_LDF_COMMAND_TYPE

// ScheduleTableCommand joined with the interface I of one command kind: the
// IScheduleTableCommand part of I is answered by the base, and the
// constructor sets the kind of I.
template <class I>
class CScheduleTableCommandImpl : public ScheduleTableCommand, public I {
public:
    CScheduleTableCommandImpl() { SetType(ScheduleTableCommandTypeOf<I>::value); }

    void Clear() override { ScheduleTableCommand::Clear(); }
    ScheduleTableCommandType GetType() const override { return ScheduleTableCommand::GetType(); }
    IScheduleTableCommand* AsInterface() override { return static_cast<I*>(this); }

protected:
    static ILdfNode* NodeInterface(LdfNode* node) { return node != nullptr ? node->AsInterface() : nullptr; }
    static ILdfFrame* FrameInterface(LdfFrame* frame) { return frame != nullptr ? frame->AsInterface() : nullptr; }
};
