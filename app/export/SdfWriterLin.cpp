// The LIN section of an .sdf file, walked through the LDF file object.
#include "SdfWriter.h"

#include "SdfDecimalPair.h"
#include "SdfPositionTable.h"

#include "util/NumberParsing.h"

#include "quarvel/IAssignFrameIdCommand.h"
#include "quarvel/IAssignFrameIdRangeCommand.h"
#include "quarvel/IAssignNadCommand.h"
#include "quarvel/IConditionalChangeNadCommand.h"
#include "quarvel/IDataDumpCommand.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/IFreeFormatCommand.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IProductId.h"
#include "quarvel/ISaveConfigurationCommand.h"
#include "quarvel/IScheduleTableCommand.h"
#include "quarvel/ITask.h"
#include "quarvel/IUnassignFrameIdCommand.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// milliseconds (or kbit/s) x 1000, rounded to the nearest integer; 0 for a
// value that is no number, the nearest limit beyond 32 bits.
int32_t Thousandfold(double value)
{
    // Rounding instead of truncation absorbs binary error: a product that comes out as
    // 19199.999999 for 19.2 still gives 19200.
    const double scaled = value * 1000.0;
    // NaN has to be caught first. It compares false with both limits below and would otherwise
    // reach llround, whose result is unspecified for it.
    if (std::isnan(scaled)) {
        return 0;
    }
    // Both limits are exact as doubles, and infinities end here too. An input of 3000000.0 scales
    // to 3000000000 and becomes 2147483647.
    if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (scaled <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    // The value now lies strictly between the limits, so rounding can reach a limit but not pass
    // it, and the cast keeps the value. Halves round away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    return static_cast<int32_t>(std::llround(scaled));
}

// The leading integer of the protocol version text, its base taken from its
// prefix ("2.1" gives 2); 0 when the text does not begin with a number or the
// number does not fit 32 bits.
int32_t LinVersion(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    // The unsigned result is reread as signed, so bit patterns from 2^63 up become negative and
    // are held against the lower limit. The range test must come before the narrowing cast, which
    // would otherwise keep just the low 32 bits.
    const auto value = static_cast<int64_t>(ParseCUnsigned64(text));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

// Turns a null name into an empty one, because building or assigning a std::string from a null
// pointer is undefined. The log texts and network_ depend on it.
const char* NameOf(const char* name)
{
    return name == nullptr ? "" : name;
}

// The identifier is read through the derived interface that the type tag selects, and the cast
// confirms that the object really has it. A null frame, another frame type or a tag that does not
// match the interface gives 0.
uint8_t FrameIdOf(ILdfFrame* frame)
{
    if (frame == nullptr) {
        return 0;
    }
    switch (frame->GetType()) {
    case LdfFrameType::Unconditional:
        if (auto* unconditional = dynamic_cast<ILdfUnconditionalFrame*>(frame)) {
            return unconditional->GetId();
        }
        break;
    case LdfFrameType::EventTriggered:
        if (auto* eventTriggered = dynamic_cast<ILdfEventTriggeredFrame*>(frame)) {
            return eventTriggered->GetId();
        }
        break;
    case LdfFrameType::Diagnostic:
        if (auto* diagnostic = dynamic_cast<ILdfDiagnosticFrame*>(frame)) {
            return diagnostic->GetId();
        }
        break;
    default:
        break;
    }
    return 0;
}

// The parameters of AssignFrameId and UnassignFrameId: NAD, supplier, message
// id of the frame and the frame's identifier; 0 for what cannot be resolved.
void FrameAssignment(ILdfNode* node, ILdfFrame* frame, int32_t* p)
{
    // The cast gives null for a null node and for one that is no slave. The first three parameters
    // then keep the zeros the caller's entry started with.
    auto* slave = dynamic_cast<ILdfSlaveNode*>(node);
    if (slave != nullptr) {
        p[0] = slave->GetConfiguredNad();
        if (IProductId* product = slave->GetProductId()) {
            p[1] = product->GetSupplierId();
        }
        // The message id is looked up by frame name, so it needs both the slave and the frame.
        if (frame != nullptr) {
            p[2] = slave->GetMessageIdOfFrameName(frame->GetName());
        }
    }
    // Set outside the slave branch, so the frame's identifier is written even when the node could
    // not be resolved. FrameIdOf copes with a null frame itself.
    p[3] = FrameIdOf(frame);
}

} // namespace

// Positions in the LDF file object's lists by object, the first one where an
// object is listed twice: the file object's own index look-ups walk the list,
// which makes a large network quadratic. Objects are keyed by their complete
// object, so any of their interfaces finds them.
class SdfLinIndexes {
public:
    // Reads each list once, after which a look-up no longer walks the file object. The tables hold
    // addresses and positions, so the file's lists must not change while this object is in use.
    // There is one table per list because the same signal can have one position among all signals
    // and another among the standard ones.
    explicit SdfLinIndexes(INetConfigLdfFile* file)
    {
        Fill(signals_, file->GetSignalsCount(), [file](size_t i) { return file->GetSignal(i); });
        Fill(standardSignals_, file->GetStandardSignalsCount(),
             [file](size_t i) { return file->GetStandardSignal(i); });
        Fill(diagnosticSignals_, file->GetDiagnosticSignalsCount(),
             [file](size_t i) { return file->GetDiagnosticSignal(i); });
        Fill(frames_, file->GetFramesCount(), [file](size_t i) { return file->GetFrame(i); });
        Fill(nodes_, file->GetNodesCount(), [file](size_t i) { return file->GetNode(i); });
        Fill(encodingTypes_, file->GetSignalEncodingTypesCount(),
             [file](size_t i) { return file->GetSignalEncodingType(i); });
    }

    // -1 for null or an object of no list, as the file object's look-ups.
    int32_t Signal(const ILdfSignal* signal) const { return Find(signals_, signal); }
    // Position among the standard signals alone, which can differ from what Signal gives for the
    // same object.
    int32_t StandardSignal(const ILdfStandardSignal* signal) const { return Find(standardSignals_, signal); }
    int32_t DiagnosticSignal(const ILdfDiagnosticSignal* signal) const { return Find(diagnosticSignals_, signal); }
    int32_t Frame(const ILdfFrame* frame) const { return Find(frames_, frame); }
    int32_t Node(const ILdfNode* node) const { return Find(nodes_, node); }
    int32_t EncodingType(const ILdfSignalEncodingType* type) const { return Find(encodingTypes_, type); }

private:
    // The callback returns the item at a position, which lets one routine serve lists of different
    // interface types.
    template <class ItemAt>
    static void Fill(SdfPositionTable& positions, size_t count, ItemAt itemAt)
    {
        positions = SdfPositionTable(count);
        for (size_t i = 0; i < count; ++i) {
            // A null item is skipped but still uses up its position: in a list of A, null, B, the
            // object B is stored as 2. The writers count the same way, so the numbers agree.
            if (const auto* object = itemAt(i)) {
                // Casting to const void* gives the address of the complete object. With multiple
                // inheritance, two interface pointers to one object may hold different addresses,
                // and keys made from them directly would not match.
                positions.Add(dynamic_cast<const void*>(object), static_cast<int32_t>(i));
            }
        }
    }

    // The key must be formed exactly as in Fill. Null is answered here without touching the table.
    template <class T>
    static int32_t Find(const SdfPositionTable& positions, const T* object)
    {
        return object == nullptr ? -1 : positions.Find(dynamic_cast<const void*>(object));
    }

    // The tables start out default-constructed and Fill replaces each with one made for its list's
    // count.
    SdfPositionTable signals_;
    SdfPositionTable standardSignals_;
    SdfPositionTable diagnosticSignals_;
    SdfPositionTable frames_;
    SdfPositionTable nodes_;
    SdfPositionTable encodingTypes_;
};

namespace {

// The delay as the file wrote it, in microseconds: 300 ms stays 300000
// rather than the 44000 of the 8-bit delay, 1.25 ms gives 1250.
int32_t DelayMicroseconds(const ITask& task)
{
    // A written delay that is negative, infinite or NaN counts as absent, and the whole
    // milliseconds of GetDelay are used: 10 gives 10000. Without the finite test Thousandfold
    // would turn infinity into its upper limit and NaN into 0.
    const double milliseconds = task.GetWrittenDelay();
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) {
        return static_cast<int32_t>(task.GetDelay()) * 1000;
    }
    return Thousandfold(milliseconds);
}

// The kind and parameters of the task's command; a command that cannot be
// resolved keeps 0 where a parameter is missing, one of no known type has
// no kind.
SdfScheduleEntry ScheduleEntryOf(const SdfLinIndexes& indexes, ITask* task)
{
    // Starts with kind -1 and eight zero parameters. The branches below overwrite just what they
    // can resolve.
    SdfScheduleEntry entry;
    entry.delay = DelayMicroseconds(*task);
    IScheduleTableCommand* command = task->GetCommand();
    // A task without a command still yields an entry, so its delay stays part of the table's
    // timing.
    if (command == nullptr) {
        return entry;
    }
    int32_t* p = entry.parameters;
    auto slaveOf = [](ILdfNode* node) { return dynamic_cast<ILdfSlaveNode*>(node); };
    switch (command->GetType()) {
    case ScheduleTableCommandType::Frame:
        // As in the other cases, the kind is set before the cast. A command whose interface does
        // not match its type therefore keeps its kind, with parameters of 0.
        entry.kind = 0;
        if (auto* frameCommand = dynamic_cast<IFrameCommand*>(command)) {
            // The parameter is the frame's position in the file's frame list, the number
            // WriteLinFrames puts in the frame's record, and not the frame's identifier.
            const int32_t index = indexes.Frame(frameCommand->GetFrame());
            p[0] = index < 0 ? 0 : index;
        }
        break;
    case ScheduleTableCommandType::AssignNad:
        entry.kind = 3;
        if (auto* assign = dynamic_cast<IAssignNadCommand*>(command)) {
            if (ILdfSlaveNode* slave = slaveOf(assign->GetNode())) {
                p[0] = slave->GetInitialNad();
                p[1] = slave->GetConfiguredNad();
                // Supplier and function come from the product id. A slave without one still passes
                // on both of its NADs.
                if (IProductId* product = slave->GetProductId()) {
                    p[2] = product->GetSupplierId();
                    p[3] = product->GetFunctionId();
                }
            }
        }
        break;
    case ScheduleTableCommandType::ConditionalChangeNad:
        entry.kind = 6;
        if (auto* change = dynamic_cast<IConditionalChangeNadCommand*>(command)) {
            p[0] = change->GetNad();
            p[1] = change->GetId();
            p[2] = change->GetByte();
            p[3] = change->GetMask();
            p[4] = change->GetInv();
            p[5] = change->GetNewNad();
        }
        break;
    case ScheduleTableCommandType::DataDump:
        entry.kind = 7;
        if (auto* dump = dynamic_cast<IDataDumpCommand*>(command)) {
            if (ILdfSlaveNode* slave = slaveOf(dump->GetNode())) {
                p[0] = slave->GetConfiguredNad();
            }
            // The five data bytes go to parameters 1 to 5 whether or not the slave was found; a
            // missing slave leaves just parameter 0 at zero.
            for (size_t i = 0; i < 5; ++i) {
                p[1 + i] = dump->GetData(i);
            }
        }
        break;
    case ScheduleTableCommandType::SaveConfiguration:
        entry.kind = 8;
        if (auto* save = dynamic_cast<ISaveConfigurationCommand*>(command)) {
            if (ILdfSlaveNode* slave = slaveOf(save->GetNode())) {
                p[0] = slave->GetConfiguredNad();
            }
        }
        break;
    case ScheduleTableCommandType::AssignFrameIdRange:
        entry.kind = 5;
        if (auto* range = dynamic_cast<IAssignFrameIdRangeCommand*>(command)) {
            if (ILdfSlaveNode* slave = slaveOf(range->GetNode())) {
                p[0] = slave->GetConfiguredNad();
            }
            p[1] = range->GetFrameIndex();
            // Parameter 0 is the NAD and 1 the start index, so the four PIDs take 2 to 5.
            // Parameters 6 and 7 stay 0.
            for (size_t i = 0; i < 4; ++i) {
                p[2 + i] = range->GetFramePid(i);
            }
        }
        break;
    case ScheduleTableCommandType::FreeFormat:
        entry.kind = 4;
        if (auto* freeFormat = dynamic_cast<IFreeFormatCommand*>(command)) {
            // This command fills the whole parameter array, so the bound must not exceed the size
            // of SdfScheduleEntry::parameters.
            for (size_t i = 0; i < 8; ++i) {
                p[i] = freeFormat->GetData(i);
            }
        }
        break;
    case ScheduleTableCommandType::AssignFrameId:
        entry.kind = 9;
        if (auto* assign = dynamic_cast<IAssignFrameIdCommand*>(command)) {
            // Assigning and unassigning share one parameter layout; the kind, 9 or 10, tells them
            // apart.
            FrameAssignment(assign->GetNode(), assign->GetFrame(), p);
        }
        break;
    case ScheduleTableCommandType::UnassignFrameId:
        entry.kind = 10;
        if (auto* unassign = dynamic_cast<IUnassignFrameIdCommand*>(command)) {
            FrameAssignment(unassign->GetNode(), unassign->GetFrame(), p);
        }
        break;
    default:
        break;
    }
    return entry;
}

} // namespace

// Writes one LIN network between its begin and end records. The counts and numbers in the records
// refer to one another by list position, so the steps must all see the same unchanged file object.
void SdfWriter::WriteLinSection(uint8_t sectionNumber, INetConfigLdfFile* file)
{
    // Set before the first record is written, so that it does not still name the previous
    // section's network.
    network_ = NameOf(file->GetNetworkName());
    WriteSectionBegin(sectionNumber, file->GetNetworkName(), "Description of LIN section", 0, 0, -1);
    WriteBareRecord("ldf_simple_begin");
    // The file object gives the speed in kbit/s and the record takes bit/s: 19.2 becomes 19200.
    WriteLinHeader(file->GetProtocolVersion(), file->GetLanguageVersion(), Thousandfold(file->GetSpeed()),
                   file->GetChannelName());
    // Built once and shared by the signal, frame and schedule steps. Nodes and encoding types are
    // numbered directly by their loop position, which is what the look-ups return for them.
    const SdfLinIndexes indexes(file);
    WriteLinNodes(file);
    WriteLinSignals(file, indexes);
    WriteLinFrames(file, indexes);
    WriteLinSchedules(file, indexes);
    WriteLinEncodingTypes(file);
    WriteBareRecord("ldf_simple_end");
    WriteBareRecord("sdf_section_end");
}

void SdfWriter::WriteLinNodes(INetConfigLdfFile* file)
{
    const size_t count = file->GetNodesCount();
    // The count is the length of the list, including null entries and nodes left out below.
    // Numbers are list positions, so they may have gaps but stay below this count.
    WriteLinNodeCount(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        ILdfNode* node = file->GetNode(i);
        if (node == nullptr) {
            continue;
        }
        const auto number = static_cast<int32_t>(i);
        if (node->IsMaster()) {
            if (auto* master = dynamic_cast<ILdfMasterNode*>(node)) {
                // Time base and jitter go from milliseconds to microseconds: 5 ms gives 5000 and
                // 0.1 ms gives 100.
                WriteLinMasterNode(number, node->GetName(), Thousandfold(master->GetTimeBase()),
                                   Thousandfold(master->GetJitter()));
                continue;
            }
        } else if (node->IsSlave()) {
            if (auto* slave = dynamic_cast<ILdfSlaveNode*>(node)) {
                WriteLinSlaveNode(number, node->GetName(), slave->GetConfiguredNad());
                continue;
            }
        }
        // Also reached when a node calls itself master or slave but lacks that interface, since
        // just the successful branches continue the loop.
        LogWarning("SDF record \"lnode\" of \"" + std::string(NameOf(node->GetName())) +
                   "\" left out: the node is neither master nor slave");
    }
}

void SdfWriter::WriteLinSignals(INetConfigLdfFile* file, const SdfLinIndexes& indexes)
{
    // The count covers the full signal list, while the records come from two passes, standard
    // signals first and diagnostic ones after. The -1 leaves out the virtual count.
    WriteLinSignalCount(static_cast<int32_t>(file->GetSignalsCount()), -1);
    const size_t standardCount = file->GetStandardSignalsCount();
    for (size_t i = 0; i < standardCount; ++i) {
        ILdfStandardSignal* signal = file->GetStandardSignal(i);
        if (signal == nullptr) {
            continue;
        }
        // The record carries the position in the full signal list, not the loop position in the
        // standard list.
        int32_t number = indexes.Signal(signal);
        if (number == -1) {
            number = static_cast<int32_t>(i);
        }
        // Stays -1 for a signal without an encoding type, which leaves the field out. Otherwise it
        // is the number WriteLinEncodingTypes gives that type.
        int32_t coding = -1;
        if (ILdfSignalEncodingType* type = signal->GetEncodingType()) {
            coding = indexes.EncodingType(type);
        }
        // Just the initial value at index 0 goes into the record.
        WriteLinSignal(number, signal->GetName(), signal->GetSize(), 0, signal->GetInitialValue(0), coding);
    }
    const size_t diagnosticCount = file->GetDiagnosticSignalsCount();
    for (size_t i = 0; i < diagnosticCount; ++i) {
        ILdfDiagnosticSignal* signal = file->GetDiagnosticSignal(i);
        if (signal == nullptr) {
            continue;
        }
        int32_t number = indexes.Signal(signal);
        if (number == -1) {
            number = static_cast<int32_t>(i);
        }
        WriteLinSignal(number, signal->GetName(), signal->GetSize(), 0, signal->GetInitialValue(0), -1);
    }
}

void SdfWriter::WriteLinFrames(INetConfigLdfFile* file, const SdfLinIndexes& indexes)
{
    const size_t unconditionalCount = file->GetUnconditionalFramesCount();
    const size_t diagnosticCount = file->GetDiagnosticFramesCount();
    // Unconditional and diagnostic frames are counted and written; event-triggered frames get no
    // record here.
    WriteLinFrameCount(static_cast<int32_t>(unconditionalCount + diagnosticCount),
                       static_cast<int32_t>(file->GetMappedSignalsCount()));
    // The version belongs to the whole file, so it is parsed once and repeated in every frame
    // record.
    const int32_t linVersion = LinVersion(file->GetProtocolVersion());
    std::vector<SdfSignalPair> pairs;
    for (size_t i = 0; i < unconditionalCount; ++i) {
        ILdfUnconditionalFrame* frame = file->GetUnconditionalFrame(i);
        if (frame == nullptr) {
            continue;
        }
        pairs.clear();
        for (size_t s = 0; s < frame->GetSignalsCount(); ++s) {
            ILdfStandardSignal* signal = frame->GetSignal(s);
            // A null signal also gives -1, so this test is what protects the GetOffset call below.
            // A signal that is not in the standard list is dropped from the frame.
            const int32_t index = indexes.StandardSignal(signal);
            if (index != -1) {
                pairs.push_back({index, signal->GetOffset()});
            }
        }
        // Schedule entries name a frame by this same full-list position, so changing the numbering
        // here means changing ScheduleEntryOf as well.
        int32_t number = indexes.Frame(frame);
        if (number == -1) {
            number = static_cast<int32_t>(i);
        }
        const int32_t publisher = indexes.Node(frame->GetPublisher());
        // A publisher that is missing or not in the node list is written as node 0.
        WriteLinFrame(number, frame->GetName(), frame->GetId(), publisher < 0 ? 0 : publisher, frame->GetSize(), 0,
                      linVersion, pairs);
    }
    const auto standardCount = static_cast<int32_t>(file->GetStandardSignalsCount());
    for (size_t i = 0; i < diagnosticCount; ++i) {
        ILdfDiagnosticFrame* frame = file->GetDiagnosticFrame(i);
        if (frame == nullptr) {
            continue;
        }
        pairs.clear();
        for (size_t s = 0; s < frame->GetSignalsCount(); ++s) {
            ILdfDiagnosticSignal* signal = frame->GetSignal(s);
            const int32_t index = indexes.DiagnosticSignal(signal);
            if (index != -1) {
                // Diagnostic signals are numbered behind the standard ones: with 40 standard
                // signals, the diagnostic signal at position 2 becomes 42.
                pairs.push_back({standardCount + index, signal->GetOffset()});
            }
        }
        int32_t number = indexes.Frame(frame);
        if (number == -1) {
            number = static_cast<int32_t>(i);
        }
        // These are fixed codes, not looked-up node positions: 0 for the master request, 255 for
        // the slave response and -1 for a frame that is neither.
        const int32_t node = frame->IsMasterRequest() ? 0 : frame->IsSlaveResponse() ? 255 : -1;
        // The size is fixed because LIN diagnostic frames carry eight data bytes.
        WriteLinFrame(number, frame->GetName(), frame->GetId(), node, 8, 0, linVersion, pairs);
    }
}

void SdfWriter::WriteLinSchedules(INetConfigLdfFile* file, const SdfLinIndexes& indexes)
{
    const size_t count = file->GetScheduleTablesCount();
    WriteLinScheduleCount(static_cast<int32_t>(count), static_cast<int32_t>(file->GetScheduleTableTasksCount()));
    std::vector<SdfScheduleEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        ILdfScheduleTable* table = file->GetScheduleTable(i);
        if (table == nullptr) {
            continue;
        }
        // The vector is reused to save allocations; without clearing it, a table would also carry
        // the tasks of the tables before it.
        entries.clear();
        for (size_t t = 0; t < table->GetTasksCount(); ++t) {
            // Null tasks are skipped and the entries close up, unlike null tables, whose numbers
            // stay unused.
            if (ITask* task = table->GetTask(t)) {
                entries.push_back(ScheduleEntryOf(indexes, task));
            }
        }
        WriteLinSchedule(static_cast<int32_t>(i), table->GetName(), entries);
    }
}

// A type's number is its list position, the one the signal records refer to, so a null type leaves
// a gap instead of moving later types up.
void SdfWriter::WriteLinEncodingTypes(INetConfigLdfFile* file)
{
    const size_t count = file->GetSignalEncodingTypesCount();
    WriteLinEncodingTypeCount(static_cast<int32_t>(count));
    std::vector<SdfEncodingEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        ILdfSignalEncodingType* type = file->GetSignalEncodingType(i);
        if (type == nullptr) {
            continue;
        }
        entries.clear();
        for (size_t v = 0; v < type->GetValuesCount(); ++v) {
            ILdfValue* value = type->GetValue(v);
            if (value == nullptr) {
                continue;
            }
            // A fresh entry for each value, since the previous one was moved from and its numbers
            // must not carry over.
            SdfEncodingEntry entry;
            switch (value->GetType()) {
            case LdfValueType::Logical:
                if (auto* logical = dynamic_cast<ILdfLogicalValue*>(value)) {
                    entry.kind = 0;
                    entry.numbers[0] = static_cast<int32_t>(logical->GetSignalValue());
                    entry.SetText(logical->GetTextInfo());
                    entries.push_back(std::move(entry));
                }
                break;
            case LdfValueType::Physical:
                if (auto* physical = dynamic_cast<ILdfPhysicalValue*>(value)) {
                    SdfDecimalPair scale;
                    SdfDecimalPair offset;
                    // Scale and offset are read from their texts and not from doubles, so that a
                    // decimal such as 0.1 is not handed over in rounded binary form. If either
                    // text fails, the whole value is dropped, as one without the other would give
                    // wrong physical results.
                    if (!SdfDecimalPair::FromText(physical->GetScaleText(), &scale) ||
                        !SdfDecimalPair::FromText(physical->GetOffsetText(), &offset)) {
                        LogWarning("SDF record \"lenctype\" of \"" + std::string(NameOf(type->GetName())) +
                                   "\": a physical value with scale \"" + NameOf(physical->GetScaleText()) +
                                   "\" and offset \"" + NameOf(physical->GetOffsetText()) +
                                   "\" is left out; a number is needed");
                        // Leaves the switch, not the loop, so the type's remaining values are
                        // still collected.
                        break;
                    }
                    entry.kind = 1;
                    // The minimum and maximum are plain integers here, while scale and offset take
                    // a mantissa and an exponent each: six numbers. The CAN writer stores all four
                    // as pairs and so needs eight.
                    entry.numbers[0] = static_cast<int32_t>(physical->GetMinValue());
                    entry.numbers[1] = static_cast<int32_t>(physical->GetMaxValue());
                    entry.numbers[2] = scale.mantissa;
                    entry.numbers[3] = scale.exponent;
                    entry.numbers[4] = offset.mantissa;
                    entry.numbers[5] = offset.exponent;
                    entry.SetText(physical->GetTextInfo());
                    entries.push_back(std::move(entry));
                }
                break;
            case LdfValueType::Bcd:
                // BCD and ASCII values are described by their kind alone; numbers and text keep
                // their defaults.
                entry.kind = 2;
                entries.push_back(std::move(entry));
                break;
            case LdfValueType::Ascii:
                entry.kind = 3;
                entries.push_back(std::move(entry));
                break;
            default:
                break;
            }
        }
        // Called even when no value was usable, so that the type's number, which signals may refer
        // to, is not silently skipped.
        WriteLinEncodingType(static_cast<int32_t>(i), type->GetName(), entries);
    }
}
