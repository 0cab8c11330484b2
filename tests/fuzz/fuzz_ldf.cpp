// Fuzz target of the LDF reader: any bytes, read as LDF text through the
// statement loop of Load, then the model walked through its interfaces. A
// second read of the same bytes must give the same result and log, and every
// node and signal must be found again by its name; the raw value of every
// standard signal is taken from payloads of every length up to 8 bytes. The
// frames, encodings and representations are walked, and the file is
// converted into a generic network, whose messages must be its frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ldf/LdfFileFormat.h"
#include "ldf/LdfToNet.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/IConfigurableFrame.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalRepresentation.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/INetVTabValue.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfStandardSignal.h"

#include <memory>

namespace {

// Aborting makes the fuzzer keep the input as a crash, which brings out broken rules that no
// memory checker would notice. It does not return, so callers may use a pointer right after the
// test that calls it for null.
void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_ldf: %s\n", what);
    std::abort();
}

// Touches every text so that a dangling pointer or a missing terminator shows.
size_t Touch(const char* text)
{
    // Null gives 0, as does an empty text; otherwise every character and the terminator are read
    // once.
    size_t length = 0;
    while (text && text[length]) {
        ++length;
    }
    return length;
}

// Reads one node and checks the lookup by name against its position in the list. The node must
// belong to the file, because both indexes are taken from there.
size_t WalkNode(const NetConfigLdfFile& file, ILdfNode* node)
{
    size_t sum = Touch(node->GetName()) + node->GetDiagnosticAddress();
    const ILdfNode* found = file.FindNodeByName(node->GetName());
    // Names may occur twice, so the lookup need not return the same node, only one that stands no
    // later. With "A" at indexes 0 and 2, asking for the second gives 0, and 0 > 2 is false, so it
    // passes; an answer behind the node itself fails. The null test must stay first, as the other
    // two use the pointer.
    if (found == nullptr || std::string_view(found->GetName()) != node->GetName() ||
        file.GetNodeIndex(const_cast<ILdfNode*>(found)) > file.GetNodeIndex(node)) {
        Fail("a node is not found again by its name, or not the first of its name");
    }
    // The list holds masters and slaves under one interface, so the cast decides which further
    // getters exist.
    if (const auto* master = dynamic_cast<const ILdfMasterNode*>(node)) {
        sum += static_cast<size_t>(master->GetTimeBase() + master->GetJitter()) + master->GetBitLength() +
               master->GetTolerant();
    }
    if (const auto* slave = dynamic_cast<const ILdfSlaveNode*>(node)) {
        sum += Touch(slave->GetLinProtocol()) + slave->GetConfigurableFramesCount();
        // Asks with a node name where a frame name belongs, so the lookup also runs with a name
        // that need not match any frame.
        sum += slave->GetMessageIdOfFrameName(node->GetName());
    }
    return sum;
}

// Reads one standard signal with its links to publisher, subscribers and group, then takes its raw
// value from payloads of rising length.
size_t WalkStandardSignal(const NetConfigLdfFile& file, ILdfStandardSignal* signal)
{
    size_t sum = Touch(signal->GetName()) + signal->GetSize() + signal->GetOffset() + signal->GetGroupOffset();
    const ILdfStandardSignal* found = file.FindStandardSignalByName(signal->GetName());
    // The same rule as for nodes: among signals of equal name the lookup may not return one that
    // stands later than the signal asked about.
    if (found == nullptr || file.GetStandardSignalIndex(const_cast<ILdfStandardSignal*>(found)) >
                                file.GetStandardSignalIndex(signal)) {
        Fail("a signal is not found again by its name, or not the first of its name");
    }
    // The bound is inclusive: a signal with two initial values is asked for indexes 0, 1 and 2, so
    // GetInitialValue must also answer for the index just past the last. A signal without values
    // is still asked for index 0.
    for (size_t i = 0; i <= signal->GetInitialValuesCount(); ++i) {
        sum += signal->GetInitialValue(i);
    }
    sum += Touch(signal->GetDataTypeName()) + Touch(signal->GetByteOrderName());
    // Publisher and group are optional links and are tested for null, while each subscriber below
    // the count must exist.
    if (signal->GetPublisher() != nullptr) {
        sum += Touch(signal->GetPublisher()->GetName());
    }
    for (size_t i = 0; i < signal->GetSubscribersCount(); ++i) {
        sum += Touch(signal->GetSubscriber(i)->GetName());
    }
    if (signal->GetSignalGroup() != nullptr) {
        sum += Touch(signal->GetSignalGroup()->GetName());
    }
    // Payloads of exactly the given length, so that a read beyond shows (an
    // empty one still needs an allocation to point at).
    for (size_t count = 0; count <= 8; ++count) {
        // For a count of 0 one byte is allocated, but the signal is still told that the length is
        // 0.
        std::unique_ptr<uint8_t[]> payload(new uint8_t[count == 0 ? 1 : count]);
        for (size_t i = 0; i < count; ++i) {
            // A fixed pattern of differing bytes: index 0 gives 0xA5, index 1 gives 0xA5 ^ 0x25 =
            // 0x80, and at index 7 the cast cuts 0x1A6 to 0xA6. It must not vary between calls,
            // because the sums of two walks are compared.
            payload[i] = static_cast<uint8_t>(0xA5 ^ (i * 37));
        }
        sum += static_cast<size_t>(signal->GetRawValue(payload.get(), count) & 0xFFFF);
    }
    return sum;
}

size_t WalkSignals(const NetConfigLdfFile& file)
{
    // Every signal must be in exactly as many places as the count says: three standard and two
    // diagnostic signals must give a view of five.
    if (file.GetSignalsCount() != file.GetStandardSignalsCount() + file.GetDiagnosticSignalsCount()) {
        Fail("the view of all signals and the lists of the kinds disagree");
    }
    size_t sum = 0;
    for (size_t i = 0; i < file.GetSignalsCount(); ++i) {
        ILdfSignal* signal = file.GetSignal(i);
        // A negative index is how the file reports that an object is not in its list.
        if (signal == nullptr || file.GetSignalIndex(signal) < 0) {
            Fail("a signal of the view is not found again");
        }
        sum += Touch(signal->GetName()) + static_cast<size_t>(signal->GetType());
    }
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        sum += WalkStandardSignal(file, file.GetStandardSignal(i));
    }
    for (size_t i = 0; i < file.GetDiagnosticSignalsCount(); ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        sum += Touch(signal->GetName()) + signal->GetSize() + signal->GetInitialValue(0);
    }
    for (size_t i = 0; i < file.GetSignalGroupsCount(); ++i) {
        const ILdfSignalGroup* group = file.GetSignalGroup(i);
        sum += Touch(group->GetName()) + group->GetSize();
        for (size_t j = 0; j < group->GetSignalsCount(); ++j) {
            // Tests only that the link back is set, not that it leads to this very group.
            if (group->GetSignal(j)->GetSignalGroup() == nullptr) {
                Fail("a member of a group has no group");
            }
            sum += Touch(group->GetSignal(j)->GetName());
        }
    }
    return sum;
}

// Checks the view of all frames first, then goes through each kind on its own, since the kinds
// refer to different things: signals, other frames or a schedule table.
size_t WalkFrames(const NetConfigLdfFile& file)
{
    if (file.GetFramesCount() != file.GetUnconditionalFramesCount() + file.GetSporadicFramesCount() +
                                      file.GetEventTriggeredFramesCount() + file.GetDiagnosticFramesCount()) {
        Fail("the view of all frames and the lists of the kinds disagree");
    }
    size_t sum = 0;
    for (size_t i = 0; i < file.GetFramesCount(); ++i) {
        ILdfFrame* frame = file.GetFrame(i);
        if (frame == nullptr || file.GetFrameIndex(frame) < 0) {
            Fail("a frame of the view is not found again");
        }
        sum += Touch(frame->GetName()) + static_cast<size_t>(frame->GetType());
    }
    for (size_t i = 0; i < file.GetUnconditionalFramesCount(); ++i) {
        const ILdfUnconditionalFrame* frame = file.GetUnconditionalFrame(i);
        sum += frame->GetId() + frame->GetSize() + (frame->IsDynamic() ? 1 : 0);
        for (size_t j = 0; j < frame->GetSignalsCount(); ++j) {
            // As with groups, the signal must know some frame once a frame lists it; which one is
            // not compared.
            if (frame->GetSignal(j)->GetFrame() == nullptr) {
                Fail("a signal of a frame has no frame");
            }
            sum += Touch(frame->GetSignal(j)->GetName());
        }
    }
    for (size_t i = 0; i < file.GetSporadicFramesCount(); ++i) {
        const ILdfSporadicFrame* frame = file.GetSporadicFrame(i);
        for (size_t j = 0; j < frame->GetFramesCount(); ++j) {
            sum += Touch(frame->GetFrame(j)->GetName());
        }
    }
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        sum += frame->GetId();
        // The schedule table may be absent, so its name is read only when the link is set.
        if (frame->GetCollisionResolvingScheduleTable() != nullptr) {
            sum += Touch(frame->GetCollisionResolvingScheduleTable()->GetName());
        }
        for (size_t j = 0; j < frame->GetFramesCount(); ++j) {
            sum += Touch(frame->GetFrame(j)->GetName());
        }
    }
    for (size_t i = 0; i < file.GetDiagnosticFramesCount(); ++i) {
        const ILdfDiagnosticFrame* frame = file.GetDiagnosticFrame(i);
        sum += frame->GetId();
        for (size_t j = 0; j < frame->GetSignalsCount(); ++j) {
            sum += Touch(frame->GetSignal(j)->GetName()) + frame->GetSignal(j)->GetOffset();
        }
    }
    return sum;
}

// Walks the encoding types with their values and signals, then the representations that tie
// signals to an encoding type.
size_t WalkEncodings(const NetConfigLdfFile& file)
{
    size_t sum = 0;
    for (size_t i = 0; i < file.GetSignalEncodingTypesCount(); ++i) {
        const ILdfSignalEncodingType* encoding = file.GetSignalEncodingType(i);
        sum += Touch(encoding->GetName());
        for (size_t j = 0; j < encoding->GetValuesCount(); ++j) {
            const ILdfValue* value = encoding->GetValue(j);
            sum += static_cast<size_t>(value->GetType());
            // A value that is neither logical nor physical adds only its type to the sum.
            if (const auto* logical = dynamic_cast<const ILdfLogicalValue*>(value)) {
                sum += logical->GetSignalValue() + Touch(logical->GetTextInfo());
            } else if (const auto* physical = dynamic_cast<const ILdfPhysicalValue*>(value)) {
                sum += physical->GetMinValue() + physical->GetMaxValue() + Touch(physical->GetScaleText()) +
                       Touch(physical->GetOffsetText()) + Touch(physical->GetTextInfo());
                // For a floating-point number the comparison with itself is true unless it is NaN,
                // so each one adds 1 or 0. This reads the number without converting it to an
                // integer, which is undefined for values out of range.
                sum += static_cast<size_t>(physical->GetScale() == physical->GetScale()) +
                       static_cast<size_t>(physical->GetOffset() == physical->GetOffset());
            }
        }
        for (size_t j = 0; j < encoding->GetSignalsCount(); ++j) {
            sum += Touch(encoding->GetSignal(j)->GetName());
        }
    }
    for (size_t i = 0; i < file.GetSignalRepresentationsCount(); ++i) {
        const ILdfSignalRepresentation* representation = file.GetSignalRepresentation(i);
        // An encoding type is required here, unlike the optional links elsewhere, so a
        // representation without one ends the run.
        if (representation->GetEncodingType() == nullptr) {
            Fail("a representation has no encoding type");
        }
        for (size_t j = 0; j < representation->GetSignalsCount(); ++j) {
            sum += Touch(representation->GetSignal(j)->GetName());
        }
    }
    return sum;
}

// The generic network of the file: one message per unconditional frame, one
// signal per standard signal, every text readable.
size_t WalkNetwork(NetConfigLdfFile& file)
{
    // Built once on the first call and shared by all later runs, so it outlives every
    // configuration that is given its address.
    static const NetFileFormats formats{LdfFileFormat()};
    NetConfig config(&formats);
    ConvertLdfToNet(&config, &file);
    const INetDataBase* database = config.GetDataBase(0);
    // Only unconditional frames become messages: a file with two of them and one diagnostic frame
    // must give two. The null test comes first because the counts are asked of the database
    // itself.
    if (database == nullptr || database->GetMessageCount() != file.GetUnconditionalFramesCount() ||
        database->GetSignalCount() != file.GetStandardSignalsCount() ||
        database->GetEcuCount() != file.GetNodesCount()) {
        Fail("the generic network does not hold the file's frames, signals and nodes");
    }
    size_t sum = Touch(database->GetName());
    for (size_t i = 0; i < database->GetSignalCount(); ++i) {
        const INetSignal* signal = database->GetSignal(i);
        sum += Touch(signal->GetValueTypeName()) + Touch(signal->GetExtraText());
        for (size_t j = 0; j < signal->GetVTabValueCount(); ++j) {
            sum += Touch(signal->GetVTabValue(j)->GetText());
        }
    }
    for (size_t i = 0; i < database->GetMessageCount(); ++i) {
        sum += database->GetMessage(i)->GetSignalCount() + database->GetMessage(i)->GetReceiverCount();
    }
    return sum;
}

// Folds the whole model into one number, which the entry point compares between two reads. So only
// content may go in, such as lengths, counts and values, never an address. Equal sums do not prove
// equal models, as two names of the same length add the same.
size_t Walk(const NetConfigLdfFile& file)
{
    size_t sum = Touch(file.GetLog()) + Touch(file.GetNetworkName()) + Touch(file.GetProtocolVersion());
    sum += Touch(file.GetLanguageVersion()) + Touch(file.GetFileRevision()) + Touch(file.GetChannelName());
    sum += static_cast<size_t>(file.GetSpeed());
    for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
        sum += Touch(file.GetComment(i));
    }
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        sum += WalkNode(file, file.GetNode(i));
    }
    for (size_t i = 0; i < file.GetSlaveNodesCount(); ++i) {
        sum += Touch(file.GetSlaveNode(i)->GetName());
    }
    // A text may leave the file without a master node, and the walk runs after failed reads too.
    if (file.GetMasterNode() != nullptr) {
        sum += Touch(file.GetMasterNode()->GetName());
    }
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        sum += Touch(configuration->GetName());
        for (size_t j = 0; j < configuration->GetCompositeNodeGroupsCount(); ++j) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(j);
            // A group may lack its composite node, but its logical nodes are used without a test.
            if (group->GetCompositeNode() != nullptr) {
                sum += Touch(group->GetCompositeNode()->GetName());
            }
            for (size_t k = 0; k < group->GetLogicalNodesCount(); ++k) {
                sum += Touch(group->GetLogicalNode(k)->GetName());
            }
        }
    }
    return sum + WalkSignals(file) + WalkFrames(file) + WalkEncodings(file);
}

} // namespace

// Reads the bytes, walks the model, reads them again into the same object and compares, then
// converts the file and clears it. The order matters: the conversion gets a file it could change,
// so it runs after the comparison, and Clear needs a filled model to prove anything.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetConfigLdfFile file;
    const bool result = file.LoadText(text);
    // These rules hold whether the read succeeded or not: the result equals the loaded flag, and
    // neither 255 nor 254 may remain as the error code.
    if (result != file.IsLoaded() || file.GetErrorCode() == 255 || file.GetErrorCode() == 254) {
        Fail("result, loaded flag and error code disagree");
    }
    const size_t sum = Walk(file);
    // A copy, since GetLog returns a pointer into the file and the next read may replace the text
    // behind it.
    const std::string log = file.GetLog();
    const uint8_t code = file.GetErrorCode();
    // The object is not cleared in between, so LoadText itself must drop the earlier model; nodes
    // left from the first read would raise the sum. LoadText has to stand first, because the
    // operands after it look at the state it leaves.
    if (file.LoadText(text) != result || log != file.GetLog() || code != file.GetErrorCode() || Walk(file) != sum) {
        Fail("a second read of the same bytes differs");
    }
    // The sum is not needed here; the checks and reads inside are the test.
    WalkNetwork(file);
    // After Clear the lists asked about here must be empty and the master link null, as a link
    // left set would point to a node that is gone.
    file.Clear();
    if (file.GetFramesCount() != 0 || file.GetSignalEncodingTypesCount() != 0 ||
        file.GetSignalRepresentationsCount() != 0) {
        Fail("Clear left frames or encodings behind");
    }
    if (file.GetNodesCount() != 0 || file.GetConfigurationsCount() != 0 || file.GetMasterNode() != nullptr ||
        file.GetSignalsCount() != 0 || file.GetSignalGroupsCount() != 0) {
        Fail("Clear left objects behind");
    }
    return 0;
}
