// The virtual operations of the LDF interfaces sit in the slots of their
// tables, as hosts built against the interfaces expect. Read from pointers to
// member functions, which the Itanium C++ ABI represents as 1 + the byte
// offset of the operation in the virtual table; that table begins with two
// destructor entries, so the operation of slot n (the destructor being slot
// 0) is entry n + 1.
#include "quarvel/IAssignFrameIdCommand.h"
#include "quarvel/IAssignFrameIdRangeCommand.h"
#include "quarvel/IAssignNadCommand.h"
#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/IConditionalChangeNadCommand.h"
#include "quarvel/IConfigurableFrame.h"
#include "quarvel/IDataDumpCommand.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/IFreeFormatCommand.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSignalRepresentation.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IProductId.h"
#include "quarvel/ISaveConfigurationCommand.h"
#include "quarvel/ITask.h"
#include "quarvel/IUnassignFrameIdCommand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Turns a pointer to a member function into its slot number. With 8-byte pointers, slot 1 is entry
// 2 of the table at byte offset 16, so the pointer holds 17, and (17 - 1) / 8 - 1 gives 1. With
// 4-byte pointers the same slot is held as 9, and (9 - 1) / 4 - 1 gives 1 again.
template <class Function>
ptrdiff_t SlotOf(Function function)
{
    // The two words of such a pointer: the function's address or the encoded table offset, then
    // the adjustment of the object pointer. Only the first word is needed for the slot.
    struct Representation {
        ptrdiff_t pointer;
        ptrdiff_t adjustment;
    } representation;
    // A compiler whose member function pointers have another size stops here at build time, before
    // the skip in Check could take effect.
    static_assert(sizeof(Function) == sizeof(Representation), "Itanium member function pointer");
    // The language has no cast from a member function pointer to an integer, so the bytes are
    // copied out.
    std::memcpy(&representation, &function, sizeof representation);
    // An offset in the table is a multiple of the pointer size, so adding 1 makes it odd; an even
    // value is the plain address of a function that is not virtual. The result -1 matches no
    // expected slot, so an operation that stops being virtual fails its row.
    if ((representation.pointer & 1) == 0) {
        return -1; // not virtual
    }
    // The last subtraction accounts for the second destructor entry, which shifts each later
    // operation by one. The cast keeps the division signed, as sizeof is unsigned.
    return (representation.pointer - 1) / static_cast<ptrdiff_t>(sizeof(void*)) - 1;
}

// One expectation: the operation's name for the message, the slot read from the compiled interface
// and the slot that hosts rely on.
struct Slot {
    const char* name;
    ptrdiff_t actual;
    ptrdiff_t expected;
};

// Builds a row from names alone, so the text in the message cannot differ from the operation that
// is measured. It takes the address without a cast and therefore works only for names that are not
// overloaded; an overloaded one needs a Slot written out with a static_cast.
#define SLOT(Interface, Function, slot) Slot{#Function, SlotOf(&Interface::Function), slot}

// Compares the rows of one interface. The slots were already read when the argument list was
// built, so this function only decides whether they mean anything on the platform and reports the
// differences.
void Check(const char* interface, std::initializer_list<Slot> slots)
{
#if !defined(__x86_64__) && !defined(__i386__)
    // Other processors may mark a virtual function differently: the ARM variant of the ABI keeps
    // the mark in the adjustment word, so the low bit tested in SlotOf says nothing there. The
    // skip returns from this function only; the test goes on to its next Check, which skips as
    // well.
    GTEST_SKIP() << "member function pointers are read in the Itanium form of x86";
#endif
    // Each row is an expectation of its own, so an operation inserted in the middle of an
    // interface shows as a run of failures that starts where it was inserted.
    for (const Slot& slot : slots) {
        EXPECT_EQ(slot.actual, slot.expected) << interface << "::" << slot.name;
    }
}

using File = INetConfigLdfFile;

// The largest table, listed without gaps from slot 1 to slot 102. Order is the contract here: an
// operation added before GetPath would move GetPath from 9 to 10 and everything after it by one,
// and a host built earlier would then call the wrong function.
TEST(LdfInterfaceSlots, NetConfigLdfFile)
{
    // Load and SaveAs are overloaded, so the casts pick each version by its parameter type. The
    // wide version comes before the narrow one in both pairs, at 4 and 5 and at 7 and 8; swapping
    // two declarations would still compile for callers but fail here.
    Check("INetConfigLdfFile",
        {
            SLOT(File, Clear, 1),
            SLOT(File, GetLog, 2),
            SLOT(File, Dump, 3),
            Slot{"Load(wide)", SlotOf(static_cast<bool (File::*)(const wchar_t*)>(&File::Load)), 4},
            Slot{"Load(narrow)", SlotOf(static_cast<bool (File::*)(const char*)>(&File::Load)), 5},
            SLOT(File, Save, 6),
            Slot{"SaveAs(wide)", SlotOf(static_cast<bool (File::*)(const wchar_t*)>(&File::SaveAs)), 7},
            Slot{"SaveAs(narrow)", SlotOf(static_cast<bool (File::*)(const char*)>(&File::SaveAs)), 8},
            SLOT(File, GetPath, 9),
            SLOT(File, SetPath, 10),
            SLOT(File, GetVersion, 11),
            SLOT(File, GetType, 12),
            SLOT(File, GetNetworkName, 13),
            SLOT(File, GetCommentsCount, 14),
            SLOT(File, GetComment, 15),
            SLOT(File, GetProtocolVersion, 16),
            SLOT(File, GetLanguageVersion, 17),
            SLOT(File, GetFileRevision, 18),
            SLOT(File, GetSpeed, 19),
            SLOT(File, GetChannelName, 20),
            SLOT(File, GetSignalsCount, 21),
            SLOT(File, GetMappedSignalsCount, 22),
            SLOT(File, GetUnmappedSignalsCount, 23),
            SLOT(File, GetSignal, 24),
            SLOT(File, FindSignalByName, 25),
            SLOT(File, GetSignalIndex, 26),
            SLOT(File, GetMappedStandardSignalsCount, 27),
            SLOT(File, GetUnmappedStandardSignalsCount, 28),
            SLOT(File, GetStandardSignalsCount, 29),
            SLOT(File, GetStandardSignal, 30),
            SLOT(File, FindStandardSignalByName, 31),
            SLOT(File, GetStandardSignalIndex, 32),
            SLOT(File, GetFramesCount, 33),
            SLOT(File, GetFrame, 34),
            SLOT(File, FindFrameByName, 35),
            SLOT(File, GetFrameIndex, 36),
            SLOT(File, GetUnconditionalFramesCount, 37),
            SLOT(File, GetUnconditionalFrame, 38),
            SLOT(File, FindUnconditionalFrameByName, 39),
            SLOT(File, FindUnconditionalFrameById, 40),
            SLOT(File, GetUnconditionalFrameIndex, 41),
            SLOT(File, GetSporadicFramesCount, 42),
            SLOT(File, GetSporadicFrame, 43),
            SLOT(File, FindSporadicFrameByName, 44),
            SLOT(File, GetSporadicFrameIndex, 45),
            SLOT(File, GetEventTriggeredFramesCount, 46),
            SLOT(File, GetEventTriggeredFrame, 47),
            SLOT(File, FindEventTriggeredFrameByName, 48),
            SLOT(File, FindEventTriggeredFrameById, 49),
            SLOT(File, GetEventTriggeredFrameIndex, 50),
            SLOT(File, GetDiagnosticFramesCount, 51),
            SLOT(File, GetDiagnosticFrame, 52),
            SLOT(File, FindDiagnosticFrameByName, 53),
            SLOT(File, FindDiagnosticFrameById, 54),
            SLOT(File, GetDiagnosticFrameIndex, 55),
            SLOT(File, GetMappedDiagnosticSignalsCount, 56),
            SLOT(File, GetUnmappedDiagnosticSignalsCount, 57),
            SLOT(File, GetDiagnosticSignalsCount, 58),
            SLOT(File, GetDiagnosticSignal, 59),
            SLOT(File, FindDiagnosticSignalByName, 60),
            SLOT(File, GetDiagnosticSignalIndex, 61),
            SLOT(File, GetNodesCount, 62),
            SLOT(File, GetNode, 63),
            SLOT(File, FindNodeByName, 64),
            SLOT(File, GetFirstNode, 65),
            SLOT(File, GetLastNode, 66),
            SLOT(File, GetNodeIndex, 67),
            SLOT(File, GetMasterNode, 68),
            SLOT(File, GetMasterNodeIndex, 69),
            SLOT(File, GetSlaveNodesCount, 70),
            SLOT(File, GetSlaveNode, 71),
            SLOT(File, FindSlaveNodeByName, 72),
            SLOT(File, FindSlaveNodeByNad, 73),
            SLOT(File, GetSlaveNodeIndex, 74),
            SLOT(File, GetConfigurationsCount, 75),
            SLOT(File, GetConfiguration, 76),
            SLOT(File, FindConfigurationByName, 77),
            SLOT(File, GetConfigurationIndex, 78),
            SLOT(File, GetScheduleTablesCount, 79),
            SLOT(File, GetScheduleTable, 80),
            SLOT(File, FindScheduleTableByName, 81),
            SLOT(File, GetScheduleTableIndex, 82),
            SLOT(File, GetScheduleTableTasksCount, 83),
            SLOT(File, GetSignalGroupsCount, 84),
            SLOT(File, GetSignalGroup, 85),
            SLOT(File, FindSignalGroupByName, 86),
            SLOT(File, GetSignalGroupIndex, 87),
            SLOT(File, GetSignalEncodingTypesCount, 88),
            SLOT(File, GetSignalEncodingType, 89),
            SLOT(File, FindSignalEncodingTypeByName, 90),
            SLOT(File, GetSignalEncodingTypeIndex, 91),
            SLOT(File, GetSignalRepresentationsCount, 92),
            SLOT(File, GetSignalRepresentation, 93),
            SLOT(File, GetErrorCode, 94),
            SLOT(File, RenameSignal, 95),
            SLOT(File, SetSignalSize, 96),
            SLOT(File, SetSignalInitialValues, 97),
            SLOT(File, SetSignalInitialValue, 98),
            SLOT(File, SetSignalOffset, 99),
            SLOT(File, RenameFrame, 100),
            SLOT(File, SetFrameSize, 101),
            SLOT(File, SetFrameId, 102),
        });
}

// The two kinds of node agree on their slots up to 14 and part from 15 on, where the master has
// its timing and the slave its attributes.
TEST(LdfInterfaceSlots, Nodes)
{
    // This list also covers the operations that the slave's list leaves out: slots 1 to 13 are
    // checked through the master only.
    Check("ILdfMasterNode",
        {
            SLOT(ILdfMasterNode, Clear, 1),
            SLOT(ILdfMasterNode, GetName, 2),
            SLOT(ILdfMasterNode, GetDiagnosticAddress, 3),
            SLOT(ILdfMasterNode, IsMaster, 4),
            SLOT(ILdfMasterNode, IsSlave, 5),
            SLOT(ILdfMasterNode, GetPublishedFramesCount, 6),
            SLOT(ILdfMasterNode, GetPublishedFrame, 7),
            SLOT(ILdfMasterNode, FindPublishedFrameByName, 8),
            SLOT(ILdfMasterNode, GetSubscribedFramesCount, 9),
            SLOT(ILdfMasterNode, GetSubscribedFrame, 10),
            SLOT(ILdfMasterNode, FindSubscribedFrameByName, 11),
            SLOT(ILdfMasterNode, GetSubscribedSignalsCount, 12),
            SLOT(ILdfMasterNode, GetSubscribedSignal, 13),
            SLOT(ILdfMasterNode, FindSubscribedSignalByName, 14),
            SLOT(ILdfMasterNode, GetTimeBase, 15),
            SLOT(ILdfMasterNode, GetJitter, 16),
            SLOT(ILdfMasterNode, GetBitLength, 17),
            SLOT(ILdfMasterNode, GetTolerant, 18),
        });
    // Starts at 14, the last slot with the same operation as in the master's table. If that row
    // holds and the next fails, the change lies in the slave's own operations. For the optional
    // attributes, such as the initial NAD at 17 and 18, the operation that tells whether a value
    // is given sits directly before the one that reads it.
    Check("ILdfSlaveNode",
        {
            SLOT(ILdfSlaveNode, FindSubscribedSignalByName, 14),
            SLOT(ILdfSlaveNode, GetLinProtocol, 15),
            SLOT(ILdfSlaveNode, GetConfiguredNad, 16),
            SLOT(ILdfSlaveNode, HasInitialNad, 17),
            SLOT(ILdfSlaveNode, GetInitialNad, 18),
            SLOT(ILdfSlaveNode, GetProductId, 19),
            SLOT(ILdfSlaveNode, GetResponseErrorSignal, 20),
            SLOT(ILdfSlaveNode, HasFaultStateSignals, 21),
            SLOT(ILdfSlaveNode, GetFaultStateSignalsCount, 22),
            SLOT(ILdfSlaveNode, GetFaultStateSignal, 23),
            SLOT(ILdfSlaveNode, FindFaultStateSignalByName, 24),
            SLOT(ILdfSlaveNode, IsP2MinGiven, 25),
            SLOT(ILdfSlaveNode, GetP2Min, 26),
            SLOT(ILdfSlaveNode, HasStMin, 27),
            SLOT(ILdfSlaveNode, GetStMin, 28),
            SLOT(ILdfSlaveNode, HasNAsTimeout, 29),
            SLOT(ILdfSlaveNode, GetNAsTimeout, 30),
            SLOT(ILdfSlaveNode, HasNCrTimeout, 31),
            SLOT(ILdfSlaveNode, GetNCrTimeout, 32),
            SLOT(ILdfSlaveNode, HasResponseTolerance, 33),
            SLOT(ILdfSlaveNode, GetResponseTolerance, 34),
            SLOT(ILdfSlaveNode, GetConfigurableFramesCount, 35),
            SLOT(ILdfSlaveNode, GetConfigurableFrame, 36),
            SLOT(ILdfSlaveNode, GetMessageIdOfFrame, 37),
            SLOT(ILdfSlaveNode, GetMessageIdOfFrameName, 38),
        });
}

// Small interfaces reached from a slave node or a configuration. Each is checked from slot 1, as
// each has its own Clear there and shares no longer run of operations with another.
TEST(LdfInterfaceSlots, SlaveAttributesAndComposites)
{
    // HasVariant stands between the two ids and the variant, so the variant is read from slot 5
    // and not from slot 4.
    Check("IProductId",
        {
            SLOT(IProductId, Clear, 1),
            SLOT(IProductId, GetSupplierId, 2),
            SLOT(IProductId, GetFunctionId, 3),
            SLOT(IProductId, HasVariant, 4),
            SLOT(IProductId, GetVariant, 5),
        });
    // Slot 2 returns the frame itself; the message id is optional and follows its presence test.
    Check("IConfigurableFrame",
        {
            SLOT(IConfigurableFrame, Clear, 1),
            SLOT(IConfigurableFrame, GetFrame, 2),
            SLOT(IConfigurableFrame, HasMessageId, 3),
            SLOT(IConfigurableFrame, GetMessageId, 4),
        });
    // Access to the groups follows the pattern used throughout these interfaces: the count, then
    // the element by index, then the search by name, in adjacent slots.
    Check("ILdfConfiguration",
        {
            SLOT(ILdfConfiguration, Clear, 1),
            SLOT(ILdfConfiguration, GetName, 2),
            SLOT(ILdfConfiguration, GetCompositeNodeGroupsCount, 3),
            SLOT(ILdfConfiguration, GetCompositeNodeGroup, 4),
            SLOT(ILdfConfiguration, FindCompositeNodeGroupByName, 5),
        });
    // The composite node comes first, at 2, so the count of the logical nodes is at 3, followed by
    // access by index and by name.
    Check("ICompositeNodeGroup",
        {
            SLOT(ICompositeNodeGroup, Clear, 1),
            SLOT(ICompositeNodeGroup, GetCompositeNode, 2),
            SLOT(ICompositeNodeGroup, GetLogicalNodesCount, 3),
            SLOT(ICompositeNodeGroup, GetLogicalNode, 4),
            SLOT(ICompositeNodeGroup, FindLogicalNodeByName, 5),
        });
}

// GetType is expected in slot 3 for the general frame and for each special kind, so code that
// holds only an ILdfFrame can ask for the kind before it converts the pointer. What the kinds add
// begins at 4 and differs between them.
TEST(LdfInterfaceSlots, Frames)
{
    // The part that the frame lists below build on; their rows start at slot 3 and do not repeat
    // Clear and GetName.
    Check("ILdfFrame",
        {
            SLOT(ILdfFrame, Clear, 1),
            SLOT(ILdfFrame, GetName, 2),
            SLOT(ILdfFrame, GetType, 3),
        });
    // GetType is listed again to show that the kind answers in the general slot. A redeclaration
    // with another signature would not override but take a new slot behind the general ones, and
    // this row would fail.
    Check("ILdfUnconditionalFrame",
        {
            SLOT(ILdfUnconditionalFrame, GetType, 3),
            SLOT(ILdfUnconditionalFrame, GetId, 4),
            SLOT(ILdfUnconditionalFrame, GetPublisher, 5),
            SLOT(ILdfUnconditionalFrame, GetSize, 6),
            SLOT(ILdfUnconditionalFrame, IsDynamic, 7),
            SLOT(ILdfUnconditionalFrame, GetSignalsCount, 8),
            SLOT(ILdfUnconditionalFrame, GetSignal, 9),
            SLOT(ILdfUnconditionalFrame, GetFirstSignal, 10),
            SLOT(ILdfUnconditionalFrame, GetLastSignal, 11),
            SLOT(ILdfUnconditionalFrame, FindSignalByName, 12),
        });
    // This kind has no id row, so its frame count takes slot 4, where an unconditional frame has
    // GetId.
    Check("ILdfSporadicFrame",
        {
            SLOT(ILdfSporadicFrame, GetType, 3),
            SLOT(ILdfSporadicFrame, GetFramesCount, 4),
            SLOT(ILdfSporadicFrame, GetFrame, 5),
            SLOT(ILdfSporadicFrame, FindFrameByName, 6),
            SLOT(ILdfSporadicFrame, FindFrameById, 7),
        });
    // The schedule table for collisions is at 4 and pushes the id to 5. The id thus has no common
    // slot among the frame kinds and must be read through the interface of the right kind.
    Check("ILdfEventTriggeredFrame",
        {
            SLOT(ILdfEventTriggeredFrame, GetType, 3),
            SLOT(ILdfEventTriggeredFrame, GetCollisionResolvingScheduleTable, 4),
            SLOT(ILdfEventTriggeredFrame, GetId, 5),
            SLOT(ILdfEventTriggeredFrame, GetFramesCount, 6),
            SLOT(ILdfEventTriggeredFrame, GetFrame, 7),
            SLOT(ILdfEventTriggeredFrame, FindFrameByName, 8),
            SLOT(ILdfEventTriggeredFrame, FindFrameById, 9),
        });
    // The id is at 4 as for an unconditional frame, but the signals start at 5 instead of 8, since
    // no publisher, size or dynamic flag lies between.
    Check("ILdfDiagnosticFrame",
        {
            SLOT(ILdfDiagnosticFrame, GetType, 3),
            SLOT(ILdfDiagnosticFrame, GetId, 4),
            SLOT(ILdfDiagnosticFrame, GetSignalsCount, 5),
            SLOT(ILdfDiagnosticFrame, GetSignal, 6),
            SLOT(ILdfDiagnosticFrame, FindSignalByName, 7),
            SLOT(ILdfDiagnosticFrame, IsMasterRequest, 8),
            SLOT(ILdfDiagnosticFrame, IsSlaveResponse, 9),
        });
}

// Signals follow the scheme of the frames, with the kind in slot 3 and the additions from 4 on. A
// signal group does not: its slot 3 is the size.
TEST(LdfInterfaceSlots, SignalsAndGroups)
{
    // These three slots are what a caller may use before it knows which kind of signal it holds.
    Check("ILdfSignal",
        {
            SLOT(ILdfSignal, Clear, 1),
            SLOT(ILdfSignal, GetName, 2),
            SLOT(ILdfSignal, GetType, 3),
        });
    // Two slots here change the object rather than read it: ClearInitialValues at 7 and
    // ClearSubscribers at 17. A shift by one could turn a host's harmless query, such as
    // GetDataType at 8, into one of them, so their neighbours matter as much as they do.
    Check("ILdfStandardSignal",
        {
            SLOT(ILdfStandardSignal, GetType, 3),
            SLOT(ILdfStandardSignal, GetSize, 4),
            SLOT(ILdfStandardSignal, GetInitialValuesCount, 5),
            SLOT(ILdfStandardSignal, GetInitialValue, 6),
            SLOT(ILdfStandardSignal, ClearInitialValues, 7),
            SLOT(ILdfStandardSignal, GetDataType, 8),
            SLOT(ILdfStandardSignal, GetDataTypeName, 9),
            SLOT(ILdfStandardSignal, GetByteOrder, 10),
            SLOT(ILdfStandardSignal, GetByteOrderName, 11),
            SLOT(ILdfStandardSignal, GetOffset, 12),
            SLOT(ILdfStandardSignal, GetGroupOffset, 13),
            SLOT(ILdfStandardSignal, GetPublisher, 14),
            SLOT(ILdfStandardSignal, GetSubscribersCount, 15),
            SLOT(ILdfStandardSignal, GetSubscriber, 16),
            SLOT(ILdfStandardSignal, ClearSubscribers, 17),
            SLOT(ILdfStandardSignal, GetEncodingType, 18),
            SLOT(ILdfStandardSignal, GetFrame, 19),
            SLOT(ILdfStandardSignal, GetSignalGroup, 20),
            SLOT(ILdfStandardSignal, GetRawValue, 21),
        });
    // Slots 3 to 7 match those of the standard signal, but the offset is at 8 instead of 12 and
    // the frame at 9 instead of 19, as there is no data type, byte order, publisher or encoding
    // between them.
    Check("ILdfDiagnosticSignal",
        {
            SLOT(ILdfDiagnosticSignal, GetType, 3),
            SLOT(ILdfDiagnosticSignal, GetSize, 4),
            SLOT(ILdfDiagnosticSignal, GetInitialValuesCount, 5),
            SLOT(ILdfDiagnosticSignal, GetInitialValue, 6),
            SLOT(ILdfDiagnosticSignal, ClearInitialValues, 7),
            SLOT(ILdfDiagnosticSignal, GetOffset, 8),
            SLOT(ILdfDiagnosticSignal, GetFrame, 9),
        });
    // Checked from slot 1 on, because the agreement with ILdfSignal ends after GetName.
    Check("ILdfSignalGroup",
        {
            SLOT(ILdfSignalGroup, Clear, 1),
            SLOT(ILdfSignalGroup, GetName, 2),
            SLOT(ILdfSignalGroup, GetSize, 3),
            SLOT(ILdfSignalGroup, GetSignalsCount, 4),
            SLOT(ILdfSignalGroup, GetSignal, 5),
            SLOT(ILdfSignalGroup, FindSignalByName, 6),
        });
}

// Follows the way a host takes through a schedule: the table gives tasks, a task gives its command
// and delay, and the command tells its type before it is converted to a special interface.
TEST(LdfInterfaceSlots, ScheduleTablesAndCommands)
{
    Check("ILdfScheduleTable",
        {
            SLOT(ILdfScheduleTable, Clear, 1),
            SLOT(ILdfScheduleTable, GetName, 2),
            SLOT(ILdfScheduleTable, GetTasksCount, 3),
            SLOT(ILdfScheduleTable, GetTask, 4),
        });
    // The command comes before the delay; a host that mixed up the two slots would take a number
    // for a pointer.
    Check("ITask",
        {
            SLOT(ITask, Clear, 1),
            SLOT(ITask, GetCommand, 2),
            SLOT(ITask, GetDelay, 3),
        });
    // Commands have no name, so their type is at slot 2 and not at 3 as for frames and signals.
    // The operations of the special commands therefore start at 3.
    Check("IScheduleTableCommand",
        {
            SLOT(IScheduleTableCommand, Clear, 1),
            SLOT(IScheduleTableCommand, GetType, 2),
        });
    // GetType is repeated for this command to show that it stays in the general slot; the other
    // command lists begin with their own first operation, whose slot 3 can only hold if two
    // operations still precede it.
    Check("IFrameCommand", {SLOT(IFrameCommand, GetType, 2), SLOT(IFrameCommand, GetFrame, 3)});
    // The node is at 3, and the values of the command follow it from 4 to 7.
    Check("IAssignNadCommand",
        {
            SLOT(IAssignNadCommand, GetNode, 3),
            SLOT(IAssignNadCommand, GetInitialNad, 4),
            SLOT(IAssignNadCommand, GetNad, 5),
            SLOT(IAssignNadCommand, GetSupplierId, 6),
            SLOT(IAssignNadCommand, GetFunctionId, 7),
        });
    // This command has no node operation in its list: slot 3 is the NAD itself, so a caller must
    // not expect GetNode in the first slot of every command.
    Check("IConditionalChangeNadCommand",
        {
            SLOT(IConditionalChangeNadCommand, GetNad, 3),
            SLOT(IConditionalChangeNadCommand, GetId, 4),
            SLOT(IConditionalChangeNadCommand, GetByte, 5),
            SLOT(IConditionalChangeNadCommand, GetMask, 6),
            SLOT(IConditionalChangeNadCommand, GetInv, 7),
            SLOT(IConditionalChangeNadCommand, GetNewNad, 8),
        });
    // The data is at 4 here, behind the node, but at 3 in the free format command below, which
    // lists no node.
    Check("IDataDumpCommand", {SLOT(IDataDumpCommand, GetNode, 3), SLOT(IDataDumpCommand, GetData, 4)});
    Check("ISaveConfigurationCommand", {SLOT(ISaveConfigurationCommand, GetNode, 3)});
    // HasFramePids comes before GetFramePid, since the identifiers are optional; the frame index
    // at 4 is separate from them.
    Check("IAssignFrameIdRangeCommand",
        {
            SLOT(IAssignFrameIdRangeCommand, GetNode, 3),
            SLOT(IAssignFrameIdRangeCommand, GetFrameIndex, 4),
            SLOT(IAssignFrameIdRangeCommand, HasFramePids, 5),
            SLOT(IAssignFrameIdRangeCommand, GetFramePid, 6),
        });
    Check("IFreeFormatCommand", {SLOT(IFreeFormatCommand, GetData, 3)});
    // Assigning and unassigning have the same layout, so only the type tells them apart and a
    // wrong conversion would not show in the slots.
    Check("IAssignFrameIdCommand",
        {SLOT(IAssignFrameIdCommand, GetNode, 3), SLOT(IAssignFrameIdCommand, GetFrame, 4)});
    Check("IUnassignFrameIdCommand",
        {SLOT(IUnassignFrameIdCommand, GetNode, 3), SLOT(IUnassignFrameIdCommand, GetFrame, 4)});
}

// The encoding type gives values of different kinds through ILdfValue, whose type is at slot 2;
// the special value interfaces continue from 3.
TEST(LdfInterfaceSlots, EncodingsAndValues)
{
    // Two collections in one interface: the values at 3 and 4, then the signals that use the
    // encoding at 5 and 6.
    Check("ILdfSignalEncodingType",
        {
            SLOT(ILdfSignalEncodingType, Clear, 1),
            SLOT(ILdfSignalEncodingType, GetName, 2),
            SLOT(ILdfSignalEncodingType, GetValuesCount, 3),
            SLOT(ILdfSignalEncodingType, GetValue, 4),
            SLOT(ILdfSignalEncodingType, GetSignalsCount, 5),
            SLOT(ILdfSignalEncodingType, GetSignal, 6),
        });
    // Values have no name, so like commands they carry their type directly after Clear.
    Check("ILdfValue", {SLOT(ILdfValue, Clear, 1), SLOT(ILdfValue, GetType, 2)});
    // Clear and GetType are listed again to show that the special interface answers in the general
    // slots.
    Check("ILdfLogicalValue",
        {
            SLOT(ILdfLogicalValue, Clear, 1),
            SLOT(ILdfLogicalValue, GetType, 2),
            SLOT(ILdfLogicalValue, GetSignalValue, 3),
            SLOT(ILdfLogicalValue, GetTextInfo, 4),
        });
    // Scale and offset each have a number and, in the next slot, a text. These pairs move
    // GetTextInfo to 9, while a logical value has it at 4, so the text must be read through the
    // interface that matches the type.
    Check("ILdfPhysicalValue",
        {
            SLOT(ILdfPhysicalValue, Clear, 1),
            SLOT(ILdfPhysicalValue, GetType, 2),
            SLOT(ILdfPhysicalValue, GetMinValue, 3),
            SLOT(ILdfPhysicalValue, GetMaxValue, 4),
            SLOT(ILdfPhysicalValue, GetScale, 5),
            SLOT(ILdfPhysicalValue, GetScaleText, 6),
            SLOT(ILdfPhysicalValue, GetOffset, 7),
            SLOT(ILdfPhysicalValue, GetOffsetText, 8),
            SLOT(ILdfPhysicalValue, GetTextInfo, 9),
        });
    // The link between an encoding type and its signals has no name, so slot 2 gives the encoding
    // type, where ILdfSignalEncodingType has GetName.
    Check("ILdfSignalRepresentation",
        {
            SLOT(ILdfSignalRepresentation, Clear, 1),
            SLOT(ILdfSignalRepresentation, GetEncodingType, 2),
            SLOT(ILdfSignalRepresentation, GetSignalsCount, 3),
            SLOT(ILdfSignalRepresentation, GetSignal, 4),
        });
}

} // namespace
