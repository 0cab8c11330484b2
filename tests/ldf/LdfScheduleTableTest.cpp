// Schedule tables, their tasks and the nine schedule-table commands.
#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/UnassignFrameIdCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a T from its name and returns it as a unique_ptr, so the result can be moved straight
// into the Add calls of a file or kept by the test. T must be constructible from a std::string.
template <class T>
std::unique_ptr<T> Named(const char* name)
{
    return std::make_unique<T>(std::string(name));
}

// A task holding the command, with the given delay.
std::unique_ptr<Task> MakeTask(std::unique_ptr<ScheduleTableCommand> command, uint8_t delay)
{
    // A null command is accepted: the task then carries only its delay, and GetCommand gives null.
    // TasksAndTheirClear relies on this for its second task.
    auto task = std::make_unique<Task>();
    task->SetCommand(std::move(command));
    task->SetDelay(delay);
    return task;
}

// The command kind answers its type and hands itself out as the common part
// of its own interface, so a host may cast it to that interface by the type.
template <class I>
void ExpectHandedOutAs(const Task& task, ScheduleTableCommandType type, const char* name)
{
    IScheduleTableCommand* command = task.GetCommand();
    // ASSERT returns from this helper only, so the calling test goes on with its other kinds. It
    // has to stand before the next line, which dereferences the pointer.
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->GetType(), type) << name;
    EXPECT_EQ(static_cast<I*>(command), dynamic_cast<I*>(command)) << name;
}

TEST(LdfScheduleTable, CommandKindsAndTheirInterfaces)
{
    // The order of the array is part of the test: the index of a task is also the numeric code
    // expected of its command, from 0 for Frame to 8 for UnassignFrameId.
    Task tasks[9];
    tasks[0].SetCommand(std::make_unique<FrameCommand>());
    tasks[1].SetCommand(std::make_unique<AssignNadCommand>());
    tasks[2].SetCommand(std::make_unique<ConditionalChangeNadCommand>());
    tasks[3].SetCommand(std::make_unique<DataDumpCommand>());
    tasks[4].SetCommand(std::make_unique<SaveConfigurationCommand>());
    tasks[5].SetCommand(std::make_unique<AssignFrameIdRangeCommand>());
    tasks[6].SetCommand(std::make_unique<FreeFormatCommand>());
    tasks[7].SetCommand(std::make_unique<AssignFrameIdCommand>());
    tasks[8].SetCommand(std::make_unique<UnassignFrameIdCommand>());
    using Type = ScheduleTableCommandType;
    ExpectHandedOutAs<IFrameCommand>(tasks[0], Type::Frame, "Frame");
    ExpectHandedOutAs<IAssignNadCommand>(tasks[1], Type::AssignNad, "AssignNad");
    ExpectHandedOutAs<IConditionalChangeNadCommand>(tasks[2], Type::ConditionalChangeNad, "ConditionalChangeNad");
    ExpectHandedOutAs<IDataDumpCommand>(tasks[3], Type::DataDump, "DataDump");
    ExpectHandedOutAs<ISaveConfigurationCommand>(tasks[4], Type::SaveConfiguration, "SaveConfiguration");
    ExpectHandedOutAs<IAssignFrameIdRangeCommand>(tasks[5], Type::AssignFrameIdRange, "AssignFrameIdRange");
    ExpectHandedOutAs<IFreeFormatCommand>(tasks[6], Type::FreeFormat, "FreeFormat");
    ExpectHandedOutAs<IAssignFrameIdCommand>(tasks[7], Type::AssignFrameId, "AssignFrameId");
    ExpectHandedOutAs<IUnassignFrameIdCommand>(tasks[8], Type::UnassignFrameId, "UnassignFrameId");
    // Pins the numbers behind the enumerators, not just their names. Reordering the enum would
    // leave the checks above passing but fail here, for example if DataDump stopped being 3.
    for (uint8_t code = 0; code < 9; ++code) {
        EXPECT_EQ(static_cast<uint8_t>(tasks[code].GetCommand()->GetType()), code);
    }
    static_assert(sizeof(ScheduleTableCommandType) == 1, "a one-byte code");
    // A plain ScheduleTableCommand has no kind of its own; 255 lies outside the codes 0 to 8 and
    // so cannot be mistaken for one of them.
    EXPECT_EQ(static_cast<uint8_t>(ScheduleTableCommand().GetType()), 255) << "the base alone";
}

TEST(LdfScheduleTable, CommandFieldsAndIndexesOutOfRange)
{
    // Both live on the stack and are declared before the commands that point at them, so they are
    // destroyed after them. A command that deleted its node or frame would break the test.
    LdfSlaveNode slave("S1");
    LdfUnconditionalFrame frame("F1");

    AssignNadCommand assign;
    assign.SetNode(&slave);
    assign.SetInitialNad(0x10);
    assign.SetNad(0x20);
    assign.SetSupplierId(0x1234);
    assign.SetFunctionId(0x5678);
    // The setter takes the class object, but the getter answers with the interface pointer, which
    // is why the expected value is what the slave hands out through AsInterface.
    EXPECT_EQ(assign.GetNode(), slave.AsInterface());
    EXPECT_EQ(assign.GetInitialNad(), 0x10);
    EXPECT_EQ(assign.GetNad(), 0x20);
    EXPECT_EQ(assign.GetSupplierId(), 0x1234);
    EXPECT_EQ(assign.GetFunctionId(), 0x5678);

    // The six fields get six different values, so a getter that reads a neighbouring field is
    // noticed.
    ConditionalChangeNadCommand change;
    change.SetNad(0x7F);
    change.SetId(1);
    change.SetByte(2);
    change.SetMask(0xFF);
    change.SetInv(0);
    change.SetNewNad(0x10);
    EXPECT_EQ(change.GetNad(), 0x7F);
    EXPECT_EQ(change.GetId(), 1);
    EXPECT_EQ(change.GetByte(), 2);
    EXPECT_EQ(change.GetMask(), 0xFF);
    EXPECT_EQ(change.GetInv(), 0);
    EXPECT_EQ(change.GetNewNad(), 0x10);

    DataDumpCommand dump;
    for (size_t i = 0; i < 5; ++i) {
        // The value comes first and the index second. The loop stores 1 to 5 at the indexes 0 to
        // 4, so the byte at index i is i + 1.
        dump.SetData(static_cast<uint8_t>(i + 1), i);
    }
    // Index 5 is one past the five data bytes. The write must be dropped without touching a stored
    // byte, which the next loop proves by finding 1 to 5 unchanged.
    dump.SetData(99, 5);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dump.GetData(i), i + 1);
    }
    EXPECT_EQ(dump.GetData(5), 0) << "index 5 gives 0";
    EXPECT_EQ(dump.GetData(1000), 0);

    AssignFrameIdRangeCommand range;
    range.SetNode(&slave);
    range.SetFrameIndex(3);
    // A new command has no frame PIDs; the flag is raised by its own call, made here before a PID
    // is stored.
    EXPECT_FALSE(range.HasFramePids());
    range.SetHasFramePids();
    for (size_t i = 0; i < 4; ++i) {
        range.SetFramePid(static_cast<uint8_t>(0x80 + i), i);
    }
    // Four PIDs fit, at the indexes 0 to 3, holding 0x80 to 0x83. This fifth one is ignored, so
    // index 4 reads 0 and not 0x55.
    range.SetFramePid(0x55, 4);
    EXPECT_TRUE(range.HasFramePids());
    EXPECT_EQ(range.GetFramePid(3), 0x83);
    EXPECT_EQ(range.GetFramePid(4), 0) << "index 4 gives 0";
    EXPECT_EQ(range.GetFrameIndex(), 3);

    FreeFormatCommand freeFormat;
    // Runs one step too far on purpose: 0xA7 lands at index 7, the last of the eight bytes, and
    // 0xA8 for index 8 is dropped.
    for (size_t i = 0; i < 9; ++i) {
        freeFormat.SetData(static_cast<uint8_t>(0xA0 + i), i);
    }
    EXPECT_EQ(freeFormat.GetData(7), 0xA7);
    EXPECT_EQ(freeFormat.GetData(8), 0) << "index 8 is ignored and gives 0";

    AssignFrameIdCommand assignId;
    assignId.SetNode(&slave);
    assignId.SetFrame(&frame);
    EXPECT_EQ(assignId.GetNode(), slave.AsInterface());
    EXPECT_EQ(assignId.GetFrame(), frame.AsInterface());
    // Passing the frame to the constructor has the same effect as SetFrame. A command built
    // without arguments names nothing, so its getter gives null.
    FrameCommand send(&frame);
    EXPECT_EQ(send.GetFrame(), frame.AsInterface());
    EXPECT_EQ(FrameCommand().GetFrame(), nullptr);
    EXPECT_EQ(SaveConfigurationCommand().GetNode(), nullptr);
}

// What Clear leaves of each command: some kinds go back to type 255, others
// keep their type; AssignFrameIdRange keeps its frame index.
TEST(LdfScheduleTable, ClearOfEachCommand)
{
    // A master node and a diagnostic frame are used here, where the field test above takes a slave
    // and an unconditional frame; the same setters accept both sorts.
    LdfMasterNode node("N");
    LdfDiagnosticFrame frame("MasterReq");
    // Each row holds a function instead of a finished command, so that the loop gets a fresh,
    // filled command per pass. Most of the lambdas capture node and frame by reference, so both
    // must outlive the table. The unique_ptr of the concrete class is converted to one of the base
    // class on return.
    const struct {
        const char* name;
        std::function<std::unique_ptr<ScheduleTableCommand>()> make;
        uint8_t typeAfterClear;
    } cases[] = {
        {"base", [] { return std::make_unique<ScheduleTableCommand>(); }, 255},
        {"Frame", [&] { return std::make_unique<FrameCommand>(&frame); }, 255},
        {"AssignNad",
            [&] {
                auto c = std::make_unique<AssignNadCommand>();
                c->SetNode(&node);
                c->SetNad(1);
                c->SetInitialNad(2);
                c->SetSupplierId(3);
                c->SetFunctionId(4);
                return c;
            },
            255},
        {"ConditionalChangeNad",
            [] {
                // The six fields get 1 to 6, none of them 0, so that a field left over after Clear
                // shows up in the sum checked below.
                auto c = std::make_unique<ConditionalChangeNadCommand>();
                c->SetNad(1);
                c->SetId(2);
                c->SetByte(3);
                c->SetMask(4);
                c->SetInv(5);
                c->SetNewNad(6);
                return c;
            },
            2},
        {"DataDump",
            [&] {
                auto c = std::make_unique<DataDumpCommand>();
                c->SetNode(&node);
                c->SetData(9, 4);
                return c;
            },
            3},
        {"SaveConfiguration",
            [&] {
                auto c = std::make_unique<SaveConfigurationCommand>();
                c->SetNode(&node);
                return c;
            },
            255},
        {"AssignFrameIdRange",
            [&] {
                auto c = std::make_unique<AssignFrameIdRangeCommand>();
                c->SetNode(&node);
                // This is the value expected to survive Clear, while the node, the PID flag and
                // the PID set beside it must go.
                c->SetFrameIndex(7);
                c->SetHasFramePids();
                c->SetFramePid(9, 0);
                return c;
            },
            5},
        {"FreeFormat",
            [] {
                auto c = std::make_unique<FreeFormatCommand>();
                c->SetData(9, 7);
                return c;
            },
            6},
        {"AssignFrameId",
            [&] {
                auto c = std::make_unique<AssignFrameIdCommand>();
                c->SetNode(&node);
                c->SetFrame(&frame);
                return c;
            },
            7},
        {"UnassignFrameId",
            [&] {
                auto c = std::make_unique<UnassignFrameIdCommand>();
                c->SetNode(&node);
                c->SetFrame(&frame);
                return c;
            },
            8},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ScheduleTableCommand> command = c.make();
        // Clear is called through the interface pointer, the way a host would reach it, and the
        // type is read back through the same pointer.
        IScheduleTableCommand* handedOut = command->AsInterface();
        handedOut->Clear();
        EXPECT_EQ(static_cast<uint8_t>(handedOut->GetType()), c.typeAfterClear) << c.name;
        // The type is read after Clear, so only the kinds that keep it, codes 2, 3, 5, 6, 7 and 8,
        // reach a branch of their own. Each branch may cast to the interface its type stands for.
        switch (command->GetType()) {
        case ScheduleTableCommandType::ConditionalChangeNad: {
            auto* change = static_cast<IConditionalChangeNadCommand*>(handedOut);
            // One remaining field is enough to make the sum differ from 0: a mask left uncleared,
            // for example, would give 4.
            EXPECT_EQ(change->GetNad() + change->GetId() + change->GetByte() + change->GetMask() +
                          change->GetInv() + change->GetNewNad(),
                0);
            break;
        }
        case ScheduleTableCommandType::DataDump:
            EXPECT_EQ(static_cast<IDataDumpCommand*>(handedOut)->GetNode(), nullptr);
            // Index 4 is the last data byte and held 9 before Clear.
            EXPECT_EQ(static_cast<IDataDumpCommand*>(handedOut)->GetData(4), 0);
            break;
        case ScheduleTableCommandType::AssignFrameIdRange: {
            auto* range = static_cast<IAssignFrameIdRangeCommand*>(handedOut);
            EXPECT_EQ(range->GetNode(), nullptr);
            EXPECT_FALSE(range->HasFramePids());
            EXPECT_EQ(range->GetFramePid(0), 0);
            EXPECT_EQ(range->GetFrameIndex(), 7) << "the frame index stays";
            break;
        }
        case ScheduleTableCommandType::FreeFormat:
            EXPECT_EQ(static_cast<IFreeFormatCommand*>(handedOut)->GetData(7), 0);
            break;
        case ScheduleTableCommandType::AssignFrameId:
            EXPECT_EQ(static_cast<IAssignFrameIdCommand*>(handedOut)->GetNode(), nullptr);
            EXPECT_EQ(static_cast<IAssignFrameIdCommand*>(handedOut)->GetFrame(), nullptr);
            break;
        case ScheduleTableCommandType::UnassignFrameId:
            EXPECT_EQ(static_cast<IUnassignFrameIdCommand*>(handedOut)->GetNode(), nullptr);
            EXPECT_EQ(static_cast<IUnassignFrameIdCommand*>(handedOut)->GetFrame(), nullptr);
            break;
        // Taken by the rows whose type is 255 after Clear: the base, Frame, AssignNad and
        // SaveConfiguration. Their type no longer tells which interface a cast could use.
        default:
            break;
        }
    }
    // Frame and AssignNad have lost their type in the loop above, so their fields are checked here
    // on the concrete classes, where no cast is needed.
    FrameCommand send(&frame);
    send.Clear();
    EXPECT_EQ(send.GetFrame(), nullptr);
    AssignNadCommand assign;
    assign.SetNode(&node);
    assign.SetNad(1);
    assign.SetFunctionId(4);
    assign.Clear();
    EXPECT_EQ(assign.GetNode(), nullptr);
    EXPECT_EQ(assign.GetNad(), 0);
    EXPECT_EQ(assign.GetFunctionId(), 0);
    EXPECT_STREQ(node.GetName(), "N") << "a command never deletes its node";
}

TEST(LdfScheduleTable, TasksAndTheirClear)
{
    // Clear must also work on a task that never had a command; here it only has the delay to
    // reset.
    Task empty;
    empty.SetDelay(10);
    empty.Clear();
    EXPECT_EQ(empty.GetDelay(), 0);
    EXPECT_EQ(empty.GetCommand(), nullptr);

    LdfUnconditionalFrame frame("F1");
    Task task;
    task.SetCommand(std::make_unique<FrameCommand>(&frame));
    task.SetDelay(20);
    EXPECT_EQ(task.GetDelay(), 20);
    // The task owns its command through the unique_ptr, so setting a second one has to release the
    // first. The delay of 20 belongs to the task and not to the command.
    task.SetCommand(std::make_unique<FreeFormatCommand>());
    EXPECT_EQ(task.GetCommand()->GetType(), ScheduleTableCommandType::FreeFormat) << "the old command is replaced";
    task.Clear();
    EXPECT_EQ(task.GetCommand(), nullptr);
    EXPECT_EQ(task.GetDelay(), 0);

    LdfScheduleTable table("Normal");
    // A null task is refused: AddTask returns null and the table stays empty, which is why the
    // count below is 2 and not 3.
    EXPECT_EQ(table.AddTask(nullptr), nullptr);
    table.AddTask(MakeTask(std::make_unique<FrameCommand>(&frame), 10));
    // A task without a command is still a task: it is counted and keeps its place in the order.
    table.AddTask(MakeTask(nullptr, 5));
    const ILdfScheduleTable& view = table;
    EXPECT_EQ(view.GetTasksCount(), 2u);
    EXPECT_EQ(view.GetTask(0)->GetDelay(), 10);
    EXPECT_EQ(view.GetTask(1)->GetCommand(), nullptr);
    // An index equal to the count gives null instead of reading past the end.
    EXPECT_EQ(view.GetTask(2), nullptr);
    table.Clear();
    // After Clear the name is an empty string and not a null pointer, so a caller can still read
    // it as text.
    EXPECT_STREQ(view.GetName(), "");
    EXPECT_EQ(view.GetTasksCount(), 0u);
}

// Deleting a table deletes its tasks and their commands, never the nodes or
// frames they name (AddressSanitizer reports a leak or a use after free).
TEST(LdfScheduleTable, DeletingATableLeavesNodesAndFrames)
{
    NetConfigLdfFile file;
    // Ownership moves into the file; the pointer returned is only a reference for the commands
    // below and is valid as long as the file keeps the node.
    LdfNode* slave = file.AddNode(Named<LdfSlaveNode>("S1"));
    auto* frame = file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F1"));
    // Listing the frame among the common frames is a step of its own, and the order of these calls
    // gives the indexes read below: F1 is 0 and MasterReq is 1.
    file.AddFrame(frame);
    auto* masterReq = file.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("MasterReq"));
    file.AddFrame(masterReq);

    // This table is not handed to the file, so the test itself decides when it is deleted, while
    // the file still holds the node and the frames.
    auto table = Named<LdfScheduleTable>("Config");
    table->AddTask(MakeTask(std::make_unique<FrameCommand>(frame), 10));
    table->AddTask(MakeTask(std::make_unique<FrameCommand>(masterReq), 10));
    auto assign = std::make_unique<AssignFrameIdCommand>();
    assign->SetNode(slave);
    assign->SetFrame(frame);
    table->AddTask(MakeTask(std::move(assign), 20));
    auto save = std::make_unique<SaveConfigurationCommand>();
    save->SetNode(slave);
    table->AddTask(MakeTask(std::move(save), 20));
    // Deletes the table with its four tasks. The names are read afterwards because a command that
    // had deleted its node or frame would make these reads touch freed memory.
    table.reset();
    EXPECT_STREQ(file.GetNode(0)->GetName(), "S1");
    EXPECT_STREQ(file.GetFrame(0)->GetName(), "F1");
    EXPECT_STREQ(file.GetFrame(1)->GetName(), "MasterReq");

    LdfScheduleTable* kept = file.AddScheduleTable(Named<LdfScheduleTable>("Normal"));
    // Two tasks name the same frame. If a command owned its frame, deleting this table would
    // delete F1 twice.
    kept->AddTask(MakeTask(std::make_unique<FrameCommand>(frame), 10));
    kept->AddTask(MakeTask(std::make_unique<FrameCommand>(frame), 10));
    EXPECT_EQ(file.GetScheduleTableTasksCount(), 2u);
    const ITask* task = file.GetScheduleTable(0)->GetTask(1);
    // The cast is valid because the second task holds a FrameCommand. The pointers are compared,
    // so the command must refer to the very frame of the file and not to a copy.
    EXPECT_EQ(static_cast<const IFrameCommand*>(task->GetCommand())->GetFrame(), file.GetFrame(0));
    // Here the file drops its table together with the nodes and frames its commands name. The
    // pointers kept, slave and frame are not used after this point.
    file.Clear();
    EXPECT_EQ(file.GetScheduleTablesCount(), 0u);
}

} // namespace
