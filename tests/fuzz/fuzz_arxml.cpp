// Fuzz target of the ARXML file object: any bytes, written to a file and
// loaded (parse, reference index and resolver, release-4 readers), then every
// PDU, signal and signal group walked through its interfaces. The resolver
// runs with several workers, so that a sanitizer sees their work too.
#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"
#include "quarvel/IArxmlSignalGroup.h"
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
    size_t length = 0;
    while (text != nullptr && text[length] != 0) {
        ++length;
    }
    return length;
}

size_t WalkSignal(const IArxmlSignal& signal)
{
    size_t sum = Touch(signal.GetName()) + Touch(signal.GetDescription()) + Touch(signal.GetUnit());
    sum += signal.GetBitSize() + signal.GetStartBit() + static_cast<size_t>(signal.GetByteOrder());
    sum += static_cast<size_t>(signal.GetMaximum() - signal.GetMinimum());
    for (size_t i = 0; i <= signal.GetValueCount(); ++i) {
        sum += Touch(signal.GetValueText(signal.GetValue(i)));
    }
    return sum + (signal.GetPdu() != nullptr ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/quarvel_fuzz_arxml_" + std::to_string(::getpid()) + ".arxml";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    std::fclose(out);
    if (!written) {
        std::remove(path.c_str());
        return 0;
    }
    NetConfigArxmlFile file;
    file.SetResolverWorkerCount(3);
    file.Load(path.c_str());
    std::remove(path.c_str());
    NanoXML::TakeLog();
    size_t sum = Touch(file.GetLog()) + file.GetClusterCount();
    for (size_t i = 0; i < file.GetPduCount(); ++i) {
        const IArxmlPdu* pdu = file.GetPdu(i);
        sum += Touch(pdu->GetName()) + pdu->GetLength() + pdu->GetUnusedBitPattern();
        sum += static_cast<size_t>(pdu->GetRepeatingTime() + pdu->GetStartingTime() + pdu->GetMinimumDelay());
        sum += pdu->GetNumberOfRepetitions() + (file.FindPduByName(pdu->GetName()) != nullptr ? 1 : 0);
        for (size_t j = 0; j < pdu->GetSignalCount(); ++j) {
            sum += WalkSignal(*pdu->GetSignal(j));
        }
        for (size_t j = 0; j < pdu->GetSignalGroupCount(); ++j) {
            const IArxmlSignalGroup* group = pdu->GetSignalGroup(j);
            for (size_t k = 0; k < group->GetSignalCount(); ++k) {
                sum += Touch(group->GetSignal(k)->GetName());
            }
        }
    }
    file.Clear();
    return sum == static_cast<size_t>(-1) ? 1 : 0;
}
