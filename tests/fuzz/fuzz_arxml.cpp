// Fuzz target of the ARXML file object: any bytes, written to a file and
// loaded (parse, reference index and resolver, readers of both releases),
// then every PDU with its signals and signal groups, every cluster with its
// ECUs, their PDU groups and sent and received PDUs walked through their
// interfaces, and the file converted into generic networks, which are walked
// too. The resolver runs with several workers, so that a sanitizer sees
// their work too.
#include "arxml/ArxmlFileFormat.h"
#include "arxml/ArxmlToNet.h"
#include "arxml/NetConfigArxmlFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlEcu.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlPduGroup.h"
#include "quarvel/IArxmlSignal.h"
#include "quarvel/IArxmlSignalGroup.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/INetVTabValue.h"
#include "xml/NanoXML.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Touches every text so that a dangling pointer or a missing terminator shows.
size_t Touch(const char* text)
{
    // Null counts as length 0. Reading byte by byte up to the terminator is what lets a sanitizer
    // report text that was freed or never terminated.
    size_t length = 0;
    while (text != nullptr && text[length] != 0) {
        ++length;
    }
    return length;
}

// A number folded into the sum whatever its value (also NaN or infinite).
size_t Fold(double value)
{
    // NaN is the one value unequal to itself. The upper bound stays below the 64-bit size_t range,
    // since converting a double that does not fit is undefined behaviour. So 12.7 gives 12, while
    // 0, -2.5, NaN and infinity all give 1.
    return value == value && value > 0 && value < 1e18 ? static_cast<size_t>(value) : 1;
}

size_t WalkSignal(const IArxmlSignal& signal)
{
    size_t sum = Touch(signal.GetName()) + Touch(signal.GetDescription()) + Touch(signal.GetUnit());
    sum += signal.GetBitSize() + signal.GetStartBit() + static_cast<size_t>(signal.GetByteOrder());
    sum += static_cast<size_t>(signal.GetMaximum() - signal.GetMinimum());
    // The bound is inclusive: with 3 values the indexes 0 to 3 are asked for, and a signal without
    // values is still asked for index 0. GetValue therefore has to cope with an index one past the
    // end, and GetValueText with whatever it then returns.
    for (size_t i = 0; i <= signal.GetValueCount(); ++i) {
        sum += Touch(signal.GetValueText(signal.GetValue(i)));
    }
    return sum + (signal.GetPdu() != nullptr ? 1 : 0);
}

// Needs the owning file besides the PDU, because the PDU's own name is also looked up through the
// file's index. The lookup may fail; it only adds 0 or 1 to the sum.
size_t WalkPdu(const NetConfigArxmlFile& file, const IArxmlPdu& pdu)
{
    size_t sum = Touch(pdu.GetName()) + pdu.GetLength() + pdu.GetUnusedBitPattern() + pdu.GetId();
    // The three times are added before folding, so one NaN among them turns the whole term into 1.
    sum += Fold(pdu.GetRepeatingTime() + pdu.GetStartingTime() + pdu.GetMinimumDelay());
    sum += pdu.GetNumberOfRepetitions() + (file.FindPduByName(pdu.GetName()) != nullptr ? 1 : 0);
    sum += Touch(pdu.GetCanFrameRxBehavior()) + Touch(pdu.GetCanFrameTxBehavior());
    for (size_t j = 0; j < pdu.GetSignalCount(); ++j) {
        // Dereferenced without a null check: each index below the count must yield a signal. The
        // other walks rely on the same rule for their counted lists.
        sum += WalkSignal(*pdu.GetSignal(j));
    }
    for (size_t j = 0; j < pdu.GetSignalGroupCount(); ++j) {
        const IArxmlSignalGroup* group = pdu.GetSignalGroup(j);
        sum += Touch(group->GetName());
        for (size_t k = 0; k < group->GetSignalCount(); ++k) {
            sum += Touch(group->GetSignal(k)->GetName());
        }
    }
    return sum;
}

size_t WalkEcu(const IArxmlEcu& ecu)
{
    size_t sum = Touch(ecu.GetName()) + Touch(ecu.GetLongName()) + Touch(ecu.GetDescription());
    // The yes/no getters add 0 or 1; calling them matters here, not their answer.
    sum += ecu.GetDiagnosticAddress() + ecu.IsSleepModeSupported() + ecu.IsWakeUpOverBusSupported();
    sum += Touch(ecu.GetLinProtocolVersion()) + Fold(ecu.GetLinTimeBase()) + ecu.IsLinMaster();
    sum += ecu.IsCanFdSupported() + Fold(ecu.GetCanFdMaxSamplePoint()) + Fold(ecu.GetCanMinSamplePoint());
    for (size_t i = 0; i < ecu.GetPduGroupCount(); ++i) {
        const IArxmlPduGroup* group = ecu.GetPduGroup(i);
        sum += Touch(group->GetName()) + Touch(group->GetCommunicationDirectionText()) +
               Touch(group->GetCommunicationModeText());
        for (size_t k = 0; k < group->GetPduCount(); ++k) {
            sum += Touch(group->GetPdu(k)->GetName());
        }
    }
    // Only the names of sent and received PDUs are read, which is enough to follow each pointer.
    // The full walk of a PDU starts from the file's own PDU list, so it is not repeated for every
    // ECU.
    for (size_t i = 0; i < ecu.GetTxPduCount(); ++i) {
        sum += Touch(ecu.GetTxPdu(i)->GetName());
    }
    for (size_t i = 0; i < ecu.GetRxPduCount(); ++i) {
        sum += Touch(ecu.GetRxPdu(i)->GetName());
    }
    return sum;
}

size_t WalkCluster(const IArxmlCluster& cluster)
{
    size_t sum = Touch(cluster.GetName()) + Touch(cluster.GetProtocolName()) + Touch(cluster.GetProtocolVersion());
    sum += static_cast<size_t>(cluster.GetClusterType()) + cluster.GetBaudrate() + cluster.GetCanFdBaudrate();
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        sum += WalkEcu(*cluster.GetEcu(i));
    }
    for (size_t i = 0; i < cluster.GetPduCount(); ++i) {
        sum += Touch(cluster.GetPdu(i)->GetName());
    }
    return sum;
}

// A template because databases, messages, signals and ECUs are all passed in and share these
// property and attribute getters. Both lists are read as name and value texts.
template <class Owner>
size_t WalkAttributes(const Owner& owner)
{
    size_t sum = 0;
    for (size_t i = 0; i < owner.GetPropertyCount(); ++i) {
        sum += Touch(owner.GetProperty(i)->GetName()) + Touch(owner.GetProperty(i)->GetValue());
    }
    for (size_t i = 0; i < owner.GetAttributeCount(); ++i) {
        sum += Touch(owner.GetAttribute(i)->GetName()) + Touch(owner.GetAttribute(i)->GetValue());
    }
    return sum;
}

size_t WalkNetworks(const NetConfig& config)
{
    size_t sum = 0;
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        sum += Touch(database.GetName()) + WalkAttributes(database);
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            const INetMessage& message = *database.GetMessage(m);
            sum += Touch(message.GetName()) + message.GetId() + message.GetSize() + WalkAttributes(message);
            // A message may have no sender, so this pointer is checked, unlike the counted list
            // entries.
            sum += message.GetSender() != nullptr ? Touch(message.GetSender()->GetName()) : 0;
            sum += database.FindMessageByName(message.GetName()) != nullptr ? 1 : 0;
            for (size_t k = 0; k < message.GetSignalCount(); ++k) {
                const INetSignal& signal = *message.GetSignal(k);
                sum += Touch(signal.GetName()) + Touch(signal.GetUnit()) + Touch(signal.GetDescription());
                sum += Fold(signal.GetFactor()) + Fold(signal.GetOffset()) + Fold(signal.GetMinimum()) +
                       Fold(signal.GetMaximum()) + WalkAttributes(signal) + signal.GetReceiverCount();
                // Stops at the last value, unlike the loop in WalkSignal that goes one past it.
                for (size_t v = 0; v < signal.GetVTabValueCount(); ++v) {
                    sum += Touch(signal.GetVTabValue(v)->GetText());
                }
            }
        }
        for (size_t e = 0; e < database.GetEcuCount(); ++e) {
            const INetEcu& ecu = *database.GetEcu(e);
            sum += Touch(ecu.GetName()) + ecu.GetTxMessageCount() + ecu.GetRxMessageCount() + WalkAttributes(ecu);
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process id keeps fuzzing processes that run side by side from overwriting each other's
    // input. Runs within one process reuse the same name.
    const std::string path = "/tmp/quarvel_fuzz_arxml_" + std::to_string(::getpid()) + ".arxml";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    // For size 0 the write is skipped, as data may be null then, and the empty file is still
    // loaded as a valid test case.
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    // Closing flushes the buffered bytes, so it has to come before Load, which opens the file by
    // its path.
    std::fclose(out);
    if (!written) {
        std::remove(path.c_str());
        return 0;
    }
    NetConfigArxmlFile file;
    // Must be set before Load, since the resolver runs during loading.
    file.SetResolverWorkerCount(3);
    // The result is not checked, so everything below also runs on input the loader rejected and
    // has to handle a partly filled or empty file object.
    file.Load(path.c_str());
    // Removed as soon as loading is over, so the walks below work from memory alone. A crash
    // inside Load leaves the file behind.
    std::remove(path.c_str());
    NanoXML::TakeLog();
    size_t sum = Touch(file.GetLog());
    for (size_t i = 0; i < file.GetPduCount(); ++i) {
        sum += WalkPdu(file, *file.GetPdu(i));
    }
    for (size_t i = 0; i < file.GetClusterCount(); ++i) {
        sum += WalkCluster(*file.GetCluster(i)) + (file.FindClusterByName(file.GetCluster(i)->GetName()) ? 1 : 0);
    }
    // Built on the first run and reused by later ones. The config receives its address, and static
    // storage guarantees that it outlives every config.
    static const NetFileFormats formats{ArxmlFileFormat()};
    NetConfig config(&formats);
    sum += ConvertArxmlToNet(config, file);
    sum += WalkNetworks(config);
    // Comes after all walks, because the interfaces they read were handed out by this file. The
    // config is still alive here and is destroyed before the file, being declared later.
    file.Clear();
    // Using the sum in the result keeps the compiler from dropping the reads that feed it. Its
    // value has no meaning and may wrap around; the result is 0 unless the sum happens to be the
    // largest size_t.
    return sum == static_cast<size_t>(-1) ? 1 : 0;
}
