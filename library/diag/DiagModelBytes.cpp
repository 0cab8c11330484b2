/*
 * Estimates the memory of a model object by walking what it owns. Each Of starts with the object's
 * own size in block storage, adds its texts and list buffers through the helpers, then descends: a
 * service into its functions, a function into its parameters, a parameter into its children, cases
 * and value table. Nothing is cached, so each call walks the whole subtree again.
 */
#include "diag/DiagModelBytes.h"

#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/CVTabValue.h"

#include <string>
#include <vector>

namespace diag_model_bytes {

namespace {

uint64_t TextBytes(const NanoXmlString& text)
{
    size_t bytes = 0;
    if (text.OwnStorage(bytes) == nullptr) {
        return 0;
    }
    // The size picks the rounding: up to kSmallObjectMax to 8 bytes, above it as a malloc block
    // with its header.
    return bytes <= nanoxml::kSmallObjectMax ? InBlocks(bytes) : Allocated(bytes);
}

// A sparse text has a block of its own (a size and the bytes with their
// closing zero) unless it is empty or one of the constant set.
uint64_t TextBytes(const DiagSparseText& text)
{
    return text.empty() || text.IsKnown() ? 0 : Allocated(sizeof(uint32_t) + text.size() + 1);
}

uint64_t TextBytes(const std::string& text)
{
    // A capacity up to 15 is taken to fit inside the string object, which its owner already
    // counts. A capacity of 31 gives 32 bytes with the closing zero, so 48 allocated.
    return text.capacity() > 15 ? Allocated(text.capacity() + 1) : 0;
}

// A location takes a word until its text is worked out.
uint64_t TextBytes(const DiagXmlLocation& location)
{
    if (location.empty() || location.IsPending()) {
        return 0;
    }
    return Allocated(sizeof(std::string)) + TextBytes(location.str());
}

// Counts the buffer by capacity, since reserved room takes memory too; what the elements point to
// is added by the callers.
template <typename T>
uint64_t ListBytes(const std::vector<T>& list)
{
    return list.capacity() != 0 ? Allocated(list.capacity() * sizeof(T)) : 0;
}

uint64_t EntryBytes(const CVTabValue& entry)
{
    // Unlike parameters and functions, a value table entry counts as a malloc block.
    return Allocated(sizeof(CVTabValue)) + TextBytes(entry.text) + TextBytes(entry.xmlLocation);
}

} // namespace

uint64_t Of(const CParam& param)
{
    uint64_t bytes = InBlocks(sizeof(CParam)) + TextBytes(param.name) + TextBytes(param.xmlLocation);
    for (const DiagSparseText* text : {&param.dataType, &param.baseDataType, &param.valueStr, &param.semantic,
                                       &param.type, &param.defaultValueStr, &param.dtrefId, &param.qualifier,
                                       &param.unit, &param.GetCoding().countId}) {
        bytes += TextBytes(*text);
    }
    const bool coding = !param.GetCoding().IsDefault();
    // Without lists there are no children, cases or entries to descend into, and a coding other
    // than the default takes a block alone.
    if (!param.HasLists()) {
        return bytes + (coding ? Allocated(sizeof(ParamCoding)) : 0);
    }
    // The three lists, with the coding when the parameter has one, take one block.
    bytes += Allocated(3 * sizeof(CParam::ParamList) + (coding ? sizeof(ParamCoding) : 0));
    bytes += ListBytes(param.GetChildren()) + ListBytes(param.GetCases()) + ListBytes(param.GetVTab());
    for (const auto& child : param.GetChildren()) {
        bytes += Of(*child);
    }
    for (const auto& selected : param.GetCases()) {
        bytes += Of(*selected);
    }
    for (const auto& entry : param.GetVTab()) {
        bytes += EntryBytes(*entry);
    }
    return bytes;
}

uint64_t Of(const CUDSFunction& function)
{
    uint64_t bytes = InBlocks(sizeof(CUDSFunction)) + TextBytes(function.type) + TextBytes(function.name) +
                     TextBytes(function.description) + TextBytes(function.odxId) + TextBytes(function.qualifier) +
                     TextBytes(function.xmlLocation) + ListBytes(function.GetParams());
    for (const auto& param : function.GetParams()) {
        bytes += Of(*param);
    }
    return bytes;
}

uint64_t Of(const CUDSService& service)
{
    uint64_t bytes = InBlocks(sizeof(CUDSService)) + TextBytes(service.name) + TextBytes(service.longName) +
                     TextBytes(service.description) + TextBytes(service.type) + TextBytes(service.odxIdRef) +
                     TextBytes(service.qualifier) + TextBytes(service.xmlLocation) +
                     TextBytes(service.securityExecLevels) + ListBytes(service.allowedSessions);
    // The three kinds of function count as one array of pointers: with 8-byte pointers, one of
    // each makes 24 bytes, so 32 allocated.
    const size_t functions =
        service.GetRequestCount() + service.GetPositiveResponseCount() + service.GetNegativeResponseCount();
    if (functions != 0) {
        bytes += Allocated(functions * sizeof(void*));
    }
    service.ForEachFunction([&bytes](const CUDSFunction& function) { bytes += Of(function); });
    return bytes;
}

} // namespace diag_model_bytes
