// The ODX readers of fields of items: END-OF-PDU-FIELD, STATIC-FIELD,
// DYNAMIC-LENGTH-FIELD and DYNAMIC-ENDMARKER-FIELD, each a parameter whose
// children are its item (and count or end mark); and the check of the
// length keys of a message.
#include "diag/CParam.h"
#include "diag/DiagLimits.h"
#include "diag/MessageWriter.h"
#include "diag/odx/OdxParamReading.h"
#include "diag/odx/OdxPhysicalValue.h"
#include "diag/odx/OdxReadContext.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using odx_param::kFieldElementBits;
using odx_param::kMaxBitLength;
using odx_param::NewNested;
using odx_param::ReadUnsignedSize;

namespace {

// The STRUCTURE that a BASIC-STRUCTURE-REF or -SNREF refers to; a note when
// it is unresolved.
const NanoXML* BasicStructure(const NanoXML* reference, OdxReadContext& context)
{
    // A field without any structure reference passes null and gets no note here; the note below is
    // for a reference that is present but has no link.
    if (reference == nullptr) {
        return nullptr;
    }
    const NanoXML* structure = reference->GetLink();
    if (structure == nullptr) {
        // The two reference kinds name their target in different attributes, so the note quotes
        // the one that this kind has.
        const char* attribute = reference->GetName() == "BASIC-STRUCTURE-REF" ? "ID-REF" : "SHORT-NAME";
        context.Note("ODX Warning: unresolved " + reference->GetName() + ": \"" + reference->GetAttribute(attribute) +
                     "\"\r\n");
    }
    return structure;
}

bool IsBasicStructureReference(const NanoXmlString& tag)
{
    return tag == "BASIC-STRUCTURE-REF" || tag == "BASIC-STRUCTURE-SNREF";
}

// The name of a field's item: that of its structure, "Item" without one.
std::string ItemName(const NanoXML* structure)
{
    return structure != nullptr ? GetOdxShortName(structure) : std::string("Item");
}

// The members of a field's item from its structure (none when unresolved);
// the item is as long as they are where the structure gives no size.
void ReadFieldItem(CParam& item, const NanoXML* structure, OdxReadContext& context)
{
    if (structure == nullptr) {
        return;
    }
    item.ReadOdxParamsInto(structure, context);
    // ReadOdxParamsInto sets the length from the structure's BYTE-SIZE, and that length stands
    // even where the members take less. Only a length still 0 is summed from the members.
    if (item.bitLength == 0) {
        item.SumChildBitLengths();
    }
}

} // namespace

// The members of the item become direct children of this parameter, with no item parameter between
// them as in the dynamic fields. The expansion is entered before any member is changed, so a
// refused one leaves the parameter as it was.
void CParam::ReadOdxEndOfPduField(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    // Without a minimum the field may hold no item.
    arraySizeMin = 0;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag.empty() || tag == "SHORT-NAME" || tag == "LONG-NAME" || tag == "DESC") {
            continue;
        }
        if (tag == "MIN-NUMBER-OF-ITEMS") {
            // Read with base 0 rather than the base 10 of the other fields' counts. A number above
            // MaxArraySize is noted and taken as MaxArraySize.
            arraySizeMin = ReadUnsignedSize(context, *child, diag_limits::MaxArraySize, true, name);
        } else if (tag == "MAX-NUMBER-OF-ITEMS") {
            arraySizeMax = ReadUnsignedSize(context, *child, diag_limits::MaxArraySize, true, name);
            // Records that the element is there whatever number it holds, so a stated maximum of 0
            // still counts as a maximum.
            hasItemMaximum = true;
        } else if (IsBasicStructureReference(tag)) {
            if (const NanoXML* structure = BasicStructure(child, context)) {
                ReadOdxParamsInto(structure, context);
            }
        } else {
            context.Note("ODX Warning: unresolved END-OF-PDU-FIELD entry: \"" + tag + "\"\r\n");
        }
    }
    // The number of items is the user's to set; it starts at the minimum.
    fieldKind = ParamFieldKind::SetCountItems;
    // The value text of this kind of field is its item count: a minimum of 2 gives "2", none gives
    // "0". ReadOdxParam copies it to defaultValueStr afterwards.
    valueStr = std::to_string(arraySizeMin);
}

void CParam::ReadOdxStaticField(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    // Only remembered in the loop and read after it. ReadOdxParamsInto takes a structure's
    // BYTE-SIZE only while bitLength is 0, so ITEM-BYTE-SIZE has to be set first, wherever it
    // stands among the children. With an ITEM-BYTE-SIZE of 4 the length is 32 bits, even if the
    // structure says 6 bytes.
    const NanoXML* reference = nullptr;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "FIXED-NUMBER-OF-ITEMS") {
            // Equal minimum and maximum make the number of items fixed.
            arraySizeMin = arraySizeMax = ReadUnsignedSize(context, *child, diag_limits::MaxArraySize, false, name);
        } else if (tag == "ITEM-BYTE-SIZE") {
            // The cap is divided by 8 so that the product stays within kMaxBitLength.
            bitLength = ReadUnsignedSize(context, *child, kMaxBitLength / 8, false, name) * 8;
        } else if (IsBasicStructureReference(tag) && reference == nullptr) {
            reference = child;
        }
    }
    if (const NanoXML* structure = BasicStructure(reference, context)) {
        ReadOdxParamsInto(structure, context);
    }
    // Holds for a FIXED-NUMBER-OF-ITEMS of 0 as well as for a missing one that leaves the minimum
    // at 0; otherwise fieldKind stays as it was.
    if (arraySizeMin == 0) {
        fieldKind = ParamFieldKind::Items;
    }
}

// Makes two children, the count first and then one item that describes them all. The children of
// the element may come in any order, as they are collected first and read afterwards.
void CParam::ReadOdxDynamicLengthField(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    uint32_t offset = 0;
    const NanoXML* determine = nullptr;
    const NanoXML* reference = nullptr;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "OFFSET") {
            offset = ReadUnsignedSize(context, *child, kMaxBitLength / 8, false, name);
        } else if (tag == "DETERMINE-NUMBER-OF-ITEMS") {
            determine = determine != nullptr ? determine : child;
        } else if (IsBasicStructureReference(tag) && reference == nullptr) {
            reference = child;
        }
    }
    const NanoXML* structure = BasicStructure(reference, context);
    auto count = NewNested(*this, context, "NumberOfItems");
    auto item = NewNested(*this, context, ItemName(structure).c_str());
    // Both objects are taken from the budget before either is read, so a refusal leaves the field
    // without children and with its kind and length unchanged, not with a count that lacks its
    // item.
    if (count == nullptr || item == nullptr) {
        return;
    }
    OdxNestedRead nested(context);
    if (determine != nullptr) {
        // DETERMINE-NUMBER-OF-ITEMS is read like a PARAM: its BYTE-POSITION, BIT-POSITION and data
        // object give the count's place and coding. Without a name of its own it stays
        // "NumberOfItems".
        count->ReadOdxParam(determine, context);
        // The count's physical value is the number of items; it is sent coded.
        const NanoXML* dopReference = FindOdxChild(determine, "DATA-OBJECT-PROP-REF");
        dopReference = dopReference != nullptr ? dopReference : FindOdxChild(determine, "DOP-REF");
        odx_param::ReadCountScaling(*count, dopReference != nullptr ? dopReference->GetLink() : nullptr,
                                    "the count of \"" + name.str() + "\"", "the number of items", context);
    }
    // The offset was capped at kMaxBitLength / 8, so it fits the signed position.
    item->bytePosition = static_cast<int32_t>(offset);
    ReadFieldItem(*item, structure, context);
    // The count and the offset are there whatever the number of items.
    const uint64_t countEnd = uint64_t(std::max(count->bytePosition, 0)) * 8 +
                              uint64_t(std::max(count->bitPosition, 0)) + count->bitLength;
    bitLength = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(uint64_t(offset) * 8, countEnd),
                                                         kMaxBitLength));
    // A bitLength above 0 also keeps ReadOdxParam from summing the children, which would include
    // the length of an item.
    fieldKind = ParamFieldKind::ItemCount;
    // The count is moved away here, so its position and length must be read before this.
    AddChild(std::move(count));
    AddChild(std::move(item));
}

void CParam::ReadOdxEndMarkerField(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    const NanoXML* reference = nullptr;
    const NanoXML* endReference = nullptr;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (IsBasicStructureReference(tag) && reference == nullptr) {
            reference = child;
        } else if ((tag == "DYN-END-DOP-REF" || tag == "DATA-OBJECT-PROP-REF") && endReference == nullptr) {
            // DATA-OBJECT-PROP-REF: as files of the older ODX 2.0 name it.
            endReference = child;
        }
    }
    const NanoXML* structure = BasicStructure(reference, context);
    auto item = NewNested(*this, context, ItemName(structure).c_str());
    if (item == nullptr) {
        return;
    }
    OdxNestedRead nested(context);
    ReadFieldItem(*item, structure, context);
    // Set before the end mark is looked at: the returns below leave a field that has its item but
    // no mark.
    fieldKind = ParamFieldKind::EndMarked;
    // The field has no minimum: the number of items the user sets starts at 0.
    arraySizeMin = 0;
    valueStr = "0";
    AddChild(std::move(item));
    const std::string fieldName = GetOdxShortName(element);
    const NanoXML* endDop = endReference != nullptr ? endReference->GetLink() : nullptr;
    if (endDop == nullptr) {
        context.Note(endReference == nullptr
                         ? "ODX Warning: DYNAMIC-ENDMARKER-FIELD \"" + fieldName + "\" of \"" + name +
                               "\" has no DYN-END-DOP-REF; its items are sent without end mark\r\n"
                         : "ODX Warning: unresolved " + endReference->GetName() + " of \"" + name + "\" : with ID=\"" +
                               endReference->GetAttribute("ID-REF") + "\"; its items are sent without end mark\r\n");
        return;
    }
    auto mark = NewNested(*this, context, "EndMarker");
    if (mark == nullptr) {
        return;
    }
    // The location is the reference, not the data object, because the reference holds the
    // TERMINATION-VALUE.
    mark->xmlLocation.SetElement(endReference, "");
    mark->ReadOdxDiagCodedType(FindOdxChild(endDop, "DIAG-CODED-TYPE"), context);
    // The length is 0 when the data object has no DIAG-CODED-TYPE or that type gives no
    // BIT-LENGTH.
    if (mark->bitLength == 0) {
        mark->bitLength = kFieldElementBits;
    }
    mark->CompleteDataType();
    // The termination value is written as a coded value of the end mark's type.
    std::string scratch;
    // The view may point into scratch, which therefore has to live as long as termination is used.
    const std::string_view termination = OdxTextView(FindOdxChild(endReference, "TERMINATION-VALUE"), scratch);
    std::string coded;
    std::string problem;
    if (CodeOdxCodedValue(endDop, termination, coded, problem)) {
        mark->valueStr = coded;
    } else {
        context.Note("ODX Warning: TERMINATION-VALUE \"" + std::string(termination) + "\" of \"" + name + "\" " +
                     problem + "; it is sent as 0\r\n");
    }
    mark->defaultValueStr = mark->valueStr;
    // With 0 items at the start, the mark is all that the field takes.
    bitLength = mark->bitLength;
    AddChild(std::move(mark));
}

// Pairs each field of keyed length with its key through dtrefId, which ApplyCodedType sets to the
// ID of the referenced key and ReadLengthKey to the key's own ID.
void CParam::CheckOdxLengthKeys(const ParamList& params, OdxReadContext& context)
{
    std::vector<CParam*> fields;
    std::vector<CParam*> keys;
    CollectLengthKeys(params, fields, keys);
    for (CParam* field : fields) {
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [&](const CParam* candidate) { return candidate->dtrefId == field->dtrefId; });
        if (key == keys.end()) {
            context.Note("ODX Warning: no LENGTH-KEY of ID \"" + field->dtrefId.str() + "\" stands in the message of \"" +
                         field->name + "\"; its length is sent by no parameter\r\n");
            continue;
        }
        // A key this wide can hold whatever 64-bit number the length comes to.
        if ((*key)->bitLength >= 64) {
            continue;
        }
        const size_t bytes = field->SentKeyedLengthBytes(nullptr).size();
        // The key carries the length in bits, after its scaling. An 8-bit key without scaling
        // holds up to 255: 31 bytes give 248 and fit, 32 bytes give 256 and do not.
        if ((*key)->LengthKeyValue(uint64_t(8) * bytes) <= LowBitsMask((*key)->bitLength)) {
            continue;
        }
        context.Note("ODX Warning: the value of \"" + field->name + "\" takes " + std::to_string(bytes) +
                     " bytes, more than its LENGTH-KEY \"" + (*key)->name + "\" of " +
                     std::to_string((*key)->bitLength) + " bits can count; it is sent empty\r\n");
        // The default is emptied too, or it would still hold the value that is too long for the
        // key.
        field->valueStr = std::string_view();
        field->defaultValueStr = std::string_view();
    }
}
