// The ODX parameter reader: one PARAM with its position, lengths, coded
// value, data type and value table, and the structures, tables and
// multiplexers it expands into children and cases (fields of items:
// OdxFieldReader.cpp).
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"
#include "diag/MessageWriter.h"
#include "diag/odx/OdxParamReading.h"
#include "diag/odx/OdxPhysicalValue.h"
#include "diag/odx/OdxReadContext.h"
#include "quarvel/DiagTypes.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Depth of the search for a BIT-LENGTH below the parameter's source.
constexpr uint64_t kBitLengthSearchDepth = 20;
using odx_param::kFieldElementBits;
using odx_param::kMaxBitLength;
using odx_param::NewNested;
using odx_param::ReadUnsignedSize;

// ParseCSigned32 of a text; a text of at most nine decimal digits (as
// positions and lengths nearly always are) is read here.
int32_t ParseOdxSigned32(std::string_view text)
{
    if (!text.empty() && text.size() <= 9) {
        int32_t value = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;  // before anything but a digit is added: nine of them fit
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits) {
            return value;
        }
    }
    return ParseCSigned32(text);
}

// value clamped to 0..cap; beyond, one note naming the element and the
// parameter.
uint32_t ClampSize(OdxReadContext& context, int64_t value, uint32_t cap, const NanoXML& element,
                   std::string_view paramName)
{
    if (value >= 0 && value <= int64_t(cap)) {
        return static_cast<uint32_t>(value);
    }
    const uint32_t taken = value < 0 ? 0 : cap;
    context.Note("ODX Warning: " + element.GetName() + " \"" + element.GetText() + "\" of \"" +
                 std::string(paramName) + "\" is beyond 0.." + std::to_string(cap) + " and taken as " +
                 std::to_string(taken) + "\r\n");
    return taken;
}

// A signed decimal length of the element within 0..cap.
uint32_t ReadDecimalSize(OdxReadContext& context, const NanoXML& element, uint32_t cap, std::string_view paramName)
{
    std::string scratch;
    return ClampSize(context, ParseOdxSigned32(OdxTextView(&element, scratch)), cap, element, paramName);
}

// The table that a TABLE-SNREF, else a TABLE-REF child of element refers
// to; reference is the element used (null without either).
const NanoXML* TableReference(const NanoXML* element, const NanoXML*& reference)
{
    reference = FindOdxChild(element, "TABLE-SNREF");
    if (reference == nullptr) {
        reference = FindOdxChild(element, "TABLE-REF");
    }
    return reference != nullptr ? reference->GetLink() : nullptr;
}

// A child of a TABLE as a row: a TABLE-ROW-REF stands for its link.
const NanoXML* TableRow(const NanoXML* child)
{
    const NanoXML* row = child->GetName() == "TABLE-ROW-REF" ? child->GetLink() : child;
    return row != nullptr && row->GetName() == "TABLE-ROW" ? row : nullptr;
}

// The range of a table key that is no integer literal: a value-table entry
// of the owning service's requests, else the COMPU-SCALE whose VT is the
// key, searched outwards from source.
bool FindKeyRange(const CParam& param, const NanoXML* source, const std::string& key, uint32_t& start, uint32_t& end)
{
    if (param.GetOwner() == nullptr) {
        return false;
    }
    if (param.GetOwner()->FindVTabRangeByText(key, start, end)) {
        return true;
    }
    // An empty text is no key of a VT: the search would take any.
    if (key.empty()) {
        return false;
    }
    const NanoXML* text = source->FindFirst("VT", key, "COMPU-CONST");
    if (text == nullptr) {
        return false;
    }
    const NanoXML* scale = text->GetParent();
    if (scale->GetParent() != nullptr) {
        scale = scale->GetParent();
    }
    const NanoXML* lower = FindOdxChild(scale, "LOWER-LIMIT");
    start = lower != nullptr ? ParseCUnsigned32(lower->GetText()) : 0;
    end = start;
    if (lower != nullptr) {
        if (const NanoXML* upper = FindOdxChild(scale, "UPPER-LIMIT")) {
            end = ParseCUnsigned32(upper->GetText());
        }
    }
    return true;
}

// An attribute's value as a view into the element; empty when absent.
std::string_view AttributeView(const NanoXML* element, std::string_view attribute)
{
    const NanoXmlString* value = element != nullptr ? element->FindAttribute(attribute) : nullptr;
    return value != nullptr ? value->view() : std::string_view();
}

// The text of a reference for the notes: kind "" or "SN", key "ID" or
// "SHORT-NAME".
struct DopReference {
    const NanoXML* element = nullptr;
    std::string_view kind;
    std::string_view key;
    std::string_view attribute; // that holds the name: "ID-REF" or "SHORT-NAME"

    // The name referred to, a view into the document (looked up when needed:
    // most references are resolved and never name it).
    std::string_view Name() const { return AttributeView(element, attribute); }
};

// The COMPU-SCALES of a COMPU-METHOD of category TEXTTABLE; null for any
// other method and for none.
const NanoXML* TextTableScales(const NanoXML* method)
{
    std::string scratch;
    if (method == nullptr || OdxTextView(FindOdxChild(method, "CATEGORY"), scratch) != "TEXTTABLE") {
        return nullptr;
    }
    return method->FindChildByAttribute("COMPU-SCALES", "", "", 1);
}

// The bits from a structure's start to the end of its furthest member.
uint64_t MembersExtent(const CParam& param)
{
    uint64_t extent = 0;
    for (const auto& member : param.GetChildren()) {
        if (member->bytePosition < 0) {
            continue;
        }
        const uint64_t start = uint64_t(member->bytePosition) * 8 + uint64_t(std::max(member->bitPosition, 0));
        extent = std::max(extent, start + member->MinimumBits());
    }
    return extent;
}

// Whether a member of the structure has a bit mask that leaves bits of its
// field to others.
bool MembersShareBits(const CParam& param)
{
    for (const auto& member : param.GetChildren()) {
        if (member->UsedBits() != MessageWriter::AllBits) {
            return true;
        }
    }
    return false;
}

void CopyDataType(CParam& to, const CParam& from)
{
    to.dataTypeCode = from.dataTypeCode;
    to.baseDataType = from.baseDataType;
}

bool AddEntry(CParam& param, OdxReadContext& context, std::string text, uint32_t start, uint32_t end)
{
    if (!context.TakeObject()) {
        return false;
    }
    param.AddVTabValue(std::make_unique<CVTabValue>(std::move(text), start, end));
    return true;
}

// The first child of each name that the parameter reader looks at, found in
// one walk over the children of a PARAM (or a table row, switch key or
// case) or of its data object.
struct ParamChildren {
    const NanoXML* shortName = nullptr;
    const NanoXML* longName = nullptr;
    const NanoXML* bytePosition = nullptr;
    const NanoXML* bitPosition = nullptr;
    const NanoXML* bitLength = nullptr;
    const NanoXML* byteLength = nullptr;
    const NanoXML* minLength = nullptr;
    const NanoXML* maxLength = nullptr;
    const NanoXML* codedValue = nullptr;
    const NanoXML* codedValues = nullptr;
    const NanoXML* diagCodedType = nullptr;
    const NanoXML* compuMethod = nullptr;
    const NanoXML* structureRef = nullptr;
    const NanoXML* physConstantValue = nullptr;
    const NanoXML* physicalDefaultValue = nullptr;
    const NanoXML* dopRef = nullptr;
    const NanoXML* dataObjectPropRef = nullptr;
    const NanoXML* dopSnRef = nullptr;
    const NanoXML* tableRowRef = nullptr;
    const NanoXML* tableKeyRef = nullptr;
    const NanoXML* tableSnRef = nullptr;
    const NanoXML* tableRef = nullptr;

    explicit ParamChildren(const NanoXML* element)
    {
        if (element == nullptr) {
            return;
        }
        for (const NanoXML* child : element->GetChildren()) {
            const NanoXML** slot = SlotOf(child->GetName().view());
            if (slot != nullptr && *slot == nullptr) {
                *slot = child;
            }
        }
    }

    // The member that keeps a child of that tag; null for other tags. Asked
    // for every child: by length first.
    const NanoXML** SlotOf(std::string_view tag)
    {
        switch (tag.size()) {
        case 7:
            return tag == "DOP-REF" ? &dopRef : nullptr;
        case 9:
            return tag == "LONG-NAME"   ? &longName
                   : tag == "DOP-SNREF" ? &dopSnRef
                   : tag == "TABLE-REF" ? &tableRef
                                        : nullptr;
        case 10:
            return tag == "SHORT-NAME"   ? &shortName
                   : tag == "BIT-LENGTH" ? &bitLength
                   : tag == "MIN-LENGTH" ? &minLength
                   : tag == "MAX-LENGTH" ? &maxLength
                                         : nullptr;
        case 11:
            return tag == "BYTE-LENGTH"   ? &byteLength
                   : tag == "CODED-VALUE" ? &codedValue
                   : tag == "TABLE-SNREF" ? &tableSnRef
                                          : nullptr;
        case 12:
            return tag == "BIT-POSITION"   ? &bitPosition
                   : tag == "CODED-VALUES" ? &codedValues
                   : tag == "COMPU-METHOD" ? &compuMethod
                                           : nullptr;
        case 13:
            return tag == "BYTE-POSITION"   ? &bytePosition
                   : tag == "STRUCTURE-REF" ? &structureRef
                   : tag == "TABLE-ROW-REF" ? &tableRowRef
                   : tag == "TABLE-KEY-REF" ? &tableKeyRef
                                            : nullptr;
        case 15:
            return tag == "DIAG-CODED-TYPE" ? &diagCodedType : nullptr;
        case 19:
            return tag == "PHYS-CONSTANT-VALUE" ? &physConstantValue : nullptr;
        case 20:
            return tag == "DATA-OBJECT-PROP-REF" ? &dataObjectPropRef : nullptr;
        case 22:
            return tag == "PHYSICAL-DEFAULT-VALUE" ? &physicalDefaultValue : nullptr;
        default:
            return nullptr;
        }
    }

    // The table that the TABLE-SNREF, else the TABLE-REF refers to;
    // reference is the one used (null without either).
    const NanoXML* Table(const NanoXML*& reference) const
    {
        reference = tableSnRef != nullptr ? tableSnRef : tableRef;
        return reference != nullptr ? reference->GetLink() : nullptr;
    }
};

// What a DIAG-CODED-TYPE says, read once: its attributes (views into the
// document), its first BIT-LENGTH, BIT-MASK, MIN-LENGTH and MAX-LENGTH and
// their numbers before the bounds are applied.
struct CodedType {
    std::string_view codedType; // "xsi:type"
    std::string_view base;      // "BASE-DATA-TYPE"
    std::string_view order;     // "IS-HIGHLOW-BYTE-ORDER"
    std::string_view termination; // "TERMINATION"
    std::string_view encoding;    // "BASE-TYPE-ENCODING"
    std::string_view condensed;   // "IS-CONDENSED"
    const NanoXML* length = nullptr;
    const NanoXML* mask = nullptr;
    const NanoXML* minimum = nullptr;
    const NanoXML* maximum = nullptr;
    const NanoXML* lengthKeyRef = nullptr; // "LENGTH-KEY-REF" of a PARAM-LENGTH-INFO-TYPE
    int64_t lengthValue = 0;
    int64_t minimumValue = 0;
    int64_t maximumValue = 0;
    uint32_t bitMask = 0;
};

CodedType ReadCodedType(const NanoXML* element)
{
    CodedType read;
    if (element == nullptr) {
        return read;
    }
    // The first attribute of each name, by length first.
    const NanoXmlString* codedType = nullptr;
    const NanoXmlString* base = nullptr;
    const NanoXmlString* order = nullptr;
    const NanoXmlString* termination = nullptr;
    const NanoXmlString* encoding = nullptr;
    const NanoXmlString* condensed = nullptr;
    for (const NanoXmlAttribute* attribute : element->attributes) {
        const std::string_view name = attribute->name.view();
        if (name.size() == 8) {
            if (codedType == nullptr && name == "xsi:type") {
                codedType = &attribute->value;
            }
        } else if (name.size() == 11) {
            if (termination == nullptr && name == "TERMINATION") {
                termination = &attribute->value;
            }
        } else if (name.size() == 14) {
            if (base == nullptr && name == "BASE-DATA-TYPE") {
                base = &attribute->value;
            }
        } else if (name.size() == 21) {
            if (order == nullptr && name == "IS-HIGHLOW-BYTE-ORDER") {
                order = &attribute->value;
            }
        } else if (name.size() == 18) {
            if (encoding == nullptr && name == "BASE-TYPE-ENCODING") {
                encoding = &attribute->value;
            }
        } else if (name.size() == 12) {
            if (condensed == nullptr && name == "IS-CONDENSED") {
                condensed = &attribute->value;
            }
        }
    }
    read.codedType = codedType != nullptr ? codedType->view() : std::string_view();
    read.base = base != nullptr ? base->view() : std::string_view();
    read.order = order != nullptr ? order->view() : std::string_view();
    read.termination = termination != nullptr ? termination->view() : std::string_view();
    read.encoding = encoding != nullptr ? encoding->view() : std::string_view();
    read.condensed = condensed != nullptr ? condensed->view() : std::string_view();
    for (const NanoXML* child : element->GetChildren()) {
        const std::string_view tag = child->GetName().view();
        const NanoXML** slot = nullptr;
        if (tag.size() == 10) {
            slot = tag == "BIT-LENGTH" ? &read.length
                   : tag == "MIN-LENGTH" ? &read.minimum
                   : tag == "MAX-LENGTH" ? &read.maximum
                                         : nullptr;
        } else if (tag.size() == 8 && tag == "BIT-MASK") {
            slot = &read.mask;
        } else if (tag.size() == 14 && tag == "LENGTH-KEY-REF") {
            slot = &read.lengthKeyRef;
        }
        if (slot != nullptr && *slot == nullptr) {
            *slot = child;
        }
    }
    std::string scratch;
    if (read.length != nullptr) {
        read.lengthValue = ParseOdxSigned32(OdxTextView(read.length, scratch));
    }
    // Hex-binary, as ODX writes masks ("0FF0").
    if (read.mask != nullptr) {
        read.bitMask = ParseCUnsigned32InBase(OdxTextView(read.mask, scratch), 16);
    }
    if (read.minimum != nullptr) {
        read.minimumValue = ParseOdxSigned32(OdxTextView(read.minimum, scratch));
    }
    if (read.maximum != nullptr) {
        read.maximumValue = ParseOdxSigned32(OdxTextView(read.maximum, scratch));
    }
    return read;
}

// The kind of field that a coded type of a string or byte field makes: a
// MIN-MAX-LENGTH-TYPE ends by its TERMINATION (a note for one that is none of
// the three, taken as END-OF-PDU), a LEADING-LENGTH-INFO-TYPE starts with
// its byte count; every other coded type is of fixed length.
ParamFieldKind FieldKindOf(const CodedType& read, std::string_view paramName, OdxReadContext& context)
{
    if (read.codedType == "LEADING-LENGTH-INFO-TYPE") {
        return ParamFieldKind::LeadingLength;
    }
    if (read.codedType == "PARAM-LENGTH-INFO-TYPE") {
        return ParamFieldKind::KeyedLength;
    }
    if (read.codedType != "MIN-MAX-LENGTH-TYPE") {
        return ParamFieldKind::Fixed;
    }
    if (read.termination == "ZERO") {
        return ParamFieldKind::ZeroTerminated;
    }
    if (read.termination == "HEX-FF") {
        return ParamFieldKind::HexFFTerminated;
    }
    if (read.termination != "END-OF-PDU") {
        context.Note("ODX Warning: TERMINATION \"" + std::string(read.termination) + "\" of \"" +
                     std::string(paramName) + "\" is none of ZERO, HEX-FF and END-OF-PDU and taken as END-OF-PDU\r\n");
    }
    return ParamFieldKind::EndOfPdu;
}

// How a coded type lays a whole number into its bits: its BASE-TYPE-ENCODING
// where that names a form of the base type's numbers; binary for the
// others, with a note for an encoding that the base type does not take.
ParamNumberCoding NumberCodingOf(const CodedType& read, std::string_view paramName, OdxReadContext& context)
{
    const std::string_view encoding = read.encoding;
    const std::string_view base = read.base;
    if (encoding.empty() || encoding == "NONE") {
        return ParamNumberCoding::Binary;
    }
    if (base == "A_UINT32" || base == "A_UINT64") {
        if (encoding == "BCD-P") {
            return ParamNumberCoding::PackedBcd;
        }
        if (encoding == "BCD-UP") {
            return ParamNumberCoding::UnpackedBcd;
        }
    } else if (base == "A_INT32" || base == "A_INT64") {
        if (encoding == "2C") {
            return ParamNumberCoding::Binary;
        }
        if (encoding == "1C") {
            return ParamNumberCoding::OnesComplement;
        }
        if (encoding == "SM") {
            return ParamNumberCoding::SignMagnitude;
        }
    } else if (base == "A_BYTEFIELD") {
        // Digits in a byte field are sent as the bytes hold them.
        if (encoding == "BCD-P" || encoding == "BCD-UP") {
            return ParamNumberCoding::Binary;
        }
    } else if (base == "A_ASCIISTRING" || base == "A_UTF8STRING" || base == "A_UNICODE2STRING") {
        // Characters are coded by the physical values' coder.
        if (encoding == "ISO-8859-1" || encoding == "ISO-8859-2" || encoding == "WINDOWS-1252" ||
            encoding == "UTF-8" || encoding == "UCS-2" || encoding == "UTF-16") {
            return ParamNumberCoding::Binary;
        }
    }
    context.Note("ODX Warning: BASE-TYPE-ENCODING \"" + std::string(encoding) + "\" of \"" +
                 std::string(paramName) + "\" is no form of " + std::string(base) +
                 " coded here; its values are sent as plain ones\r\n");
    return ParamNumberCoding::Binary;
}

// What ReadOdxDiagCodedType does once the data type texts are set: the byte
// order, the data type code by the rule of the base type, the bit length,
// mask and array sizes, with a note for each size beyond its bounds, and the
// kind of field.
void ApplyCodedType(CParam& param, const CodedType& read, const ParamDataTypeRule& rule, OdxReadContext& context)
{
    if (read.order == "true") {
        param.byteOrder = static_cast<uint32_t>(ParamByteOrder::HighLow);
    } else if (read.order == "false") {
        param.byteOrder = static_cast<uint32_t>(ParamByteOrder::LowHigh);
    }
    param.dataTypeCode = ApplyParamDataTypeRule(param, rule);
    param.bitLength =
        read.length != nullptr ? ClampSize(context, read.lengthValue, kMaxBitLength, *read.length, param.name) : 0;
    param.bitMask = read.bitMask;
    param.arraySizeMin = read.minimum != nullptr ? ClampSize(context, read.minimumValue, diag_limits::MaxArraySize,
                                                             *read.minimum, param.name)
                                                 : 0;
    param.arraySizeMax = read.maximum != nullptr ? ClampSize(context, read.maximumValue, diag_limits::MaxArraySize,
                                                             *read.maximum, param.name)
                                                 : 0;
    param.fieldKind = FieldKindOf(read, param.name, context);
    param.numberCoding = NumberCodingOf(read, param.name, context);
    if ((read.condensed == "true" || read.condensed == "1") && read.mask != nullptr) {
        context.Note("ODX Warning: the BIT-MASK of \"" + param.name +
                     "\" is condensed, which is not coded here; its value is sent under the mask as it stands\r\n");
    }
    if (param.fieldKind == ParamFieldKind::KeyedLength) {
        // The length key is named by its ID, which the encoder matches.
        const NanoXML* key = read.lengthKeyRef != nullptr ? read.lengthKeyRef->GetLink() : nullptr;
        if (key != nullptr) {
            param.dtrefId = AttributeView(key, "ID");
        } else if (read.lengthKeyRef != nullptr) {
            context.Note("ODX Warning: unresolved LENGTH-KEY-REF of \"" + param.name + "\" : with ID=\"" +
                         std::string(AttributeView(read.lengthKeyRef, "ID-REF")) +
                         "\"; its length is sent by no parameter\r\n");
        } else {
            context.Note("ODX Warning: PARAM-LENGTH-INFO-TYPE of \"" + param.name +
                         "\" has no LENGTH-KEY-REF; its length is sent by no parameter\r\n");
        }
    }
}

} // namespace

namespace odx_param {

uint32_t ReadUnsignedSize(OdxReadContext& context, const NanoXML& element, uint32_t cap, bool autoBase,
                          std::string_view paramName)
{
    std::string scratch;
    const std::string_view text = OdxTextView(&element, scratch);
    return ClampSize(context, ParseCUnsigned32InBase(text, autoBase ? 0 : 10), cap, element, paramName);
}

std::unique_ptr<CParam> NewNested(CParam& param, OdxReadContext& context, const char* name)
{
    if (!context.TakeObject()) {
        return nullptr;
    }
    return std::make_unique<CParam>(param.GetOwner(), &param, name);
}

void ReadCountScaling(CParam& param, const NanoXML* dop, const std::string& subject, const std::string& number,
                      OdxReadContext& context)
{
    if (dop == nullptr) {
        return;
    }
    double factor = 1;
    double divisor = 1;
    double offset = 0;
    std::string category;
    if (!ReadOdxLinearMethod(dop, factor, divisor, offset, category)) {
        context.Note("ODX Warning: " + subject + " has a COMPU-METHOD of category \"" + category +
                     "\", which is not coded here; it is sent as " + number + " itself\r\n");
        return;
    }
    if (factor != 1 || divisor != 1 || offset != 0) {
        ParamCoding& coding = param.Coding();
        coding.factor = factor;
        coding.divisor = divisor;
        coding.offset = offset;
        coding.linearConversion = 1;
    }
}

} // namespace odx_param

// What the parameter reader takes from one DATA-OBJECT-PROP, worked out the
// first time a parameter refers to it: many parameters share a data object.
struct OdxDopMemo {
    struct Dop {
        // The children of the data object, found as a parameter's are; a
        // parameter reads its coded type, computation method and table
        // references from them, nothing else.
        ParamChildren children{nullptr};
        bool textTable = false; // its COMPU-METHOD has CATEGORY "TEXTTABLE"
        CodedType codedType;    // of children.diagCodedType
        DiagSparseText dataType;
        DiagSparseText baseDataType;
        ParamDataTypeRule rule; // of baseDataType
    };
    std::unordered_map<const NanoXML*, Dop> dops;

    const Dop& Of(const NanoXML* dop)
    {
        const auto [at, added] = dops.try_emplace(dop);
        Dop& memo = at->second;
        if (added) {
            memo.children = ParamChildren(dop);
            if (const NanoXML* method = memo.children.compuMethod) {
                std::string scratch;
                memo.textTable = OdxTextView(FindOdxChild(method, "CATEGORY"), scratch) == "TEXTTABLE";
            }
            if (memo.children.diagCodedType != nullptr) {
                memo.codedType = ReadCodedType(memo.children.diagCodedType);
                memo.dataType = memo.codedType.codedType;
                memo.baseDataType = memo.codedType.base;
                memo.rule = FindParamDataTypeRule(memo.baseDataType);
            }
        }
        return memo;
    }
};

namespace {

// The COMPU-INVERSE-VALUE of the first scale of a TEXTTABLE whose text is
// physical: the internal value that a text of a range of values is sent as.
// False when that scale has none (its lower limit is sent) or no scale has
// the text.
bool TextTableInverse(const NanoXML* method, std::string_view physical, std::string& coded)
{
    const NanoXML* scales = TextTableScales(method);
    if (scales == nullptr) {
        return false;
    }
    std::string scratch;
    for (const NanoXML* scale : scales->GetChildren()) {
        const NanoXML* text = scale->FindChildByPath({"COMPU-CONST", "VT"});
        if (text == nullptr || OdxTextView(text, scratch) != physical) {
            continue;
        }
        const NanoXML* inverse = scale->FindChildByPath({"COMPU-INVERSE-VALUE", "V"});
        if (inverse == nullptr) {
            return false;
        }
        const std::string_view value = TrimmedView(OdxTextView(inverse, scratch));
        if (!IsOdxIntegerLiteral(value)) {
            return false;
        }
        coded = value;
        return true;
    }
    return false;
}

// The value text of a PHYS-CONST or a physical default: the entry of a
// TEXTTABLE that has the physical value as text, else the value coded
// through the data object's computation method; a note when neither gives it.
void CodePhysicalConstant(CParam& param, const NanoXML* dop, const NanoXML* method, std::string_view physical,
                          OdxReadContext& context)
{
    if (std::string inverse; TextTableInverse(method, physical, inverse)) {
        param.valueStr = inverse;
        return;
    }
    for (const auto& entry : param.GetVTab()) {
        if (entry->text == physical) {
            param.valueStr = std::to_string(entry->rangeStart);
            return;
        }
    }
    std::string coded;
    std::string problem;
    if (GetOdxChildText(method, "CATEGORY") == "TEXTTABLE") {
        problem = "is no text of its TEXTTABLE";
    } else if (CodeOdxPhysicalValue(dop, physical, coded, problem)) {
        param.valueStr = coded;
        return;
    }
    context.Note("ODX Warning: physical value \"" + std::string(physical) + "\" of \"" + param.name + "\" " + problem +
                 "; it is sent as 0\r\n");
}

} // namespace

namespace {

// A LENGTH-KEY: its type, the ID that fields of keyed length name, and the
// linear scaling of its data object, through which the bit length it holds
// is sent.
void ReadLengthKey(CParam& param, const NanoXML* element, const NanoXML* dop, OdxReadContext& context)
{
    param.type = kLengthKeyType;
    param.dtrefId = AttributeView(element, "ID");
    odx_param::ReadCountScaling(param, dop, "LENGTH-KEY \"" + param.name.str() + "\"", "the bit length", context);
}

// A base data type whose values are runs of bytes: text or a byte field.
bool IsOdxByteRunType(std::string_view base)
{
    return base == "A_ASCIISTRING" || base == "A_UTF8STRING" || base == "A_UNICODE2STRING" || base == "A_BYTEFIELD";
}

// The CODED-VALUE of a text or byte field, as its bytes: the characters in
// the coded type's encoding, the hex digits of a byte field.
void CodeCodedValue(CParam& param, const NanoXML* element, OdxReadContext& context)
{
    const std::string text = param.valueStr.str();
    std::string coded;
    std::string problem;
    if (CodeOdxCodedValue(element, text, coded, problem)) {
        param.valueStr = coded;
        return;
    }
    param.valueStr = std::string_view();
    context.Note("ODX Warning: CODED-VALUE \"" + text + "\" of \"" + param.name + "\" " + problem +
                 "; it is sent as 0\r\n");
}

} // namespace

void CParam::ReadOdxParam(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    bytePosition = 0;
    bitPosition = 0;
    xmlLocation.SetElement(element, "");
    const ParamChildren own(element);
    std::string scratch;
    if (own.shortName != nullptr) {
        name = OdxTextView(own.shortName, scratch);
    }
    if (own.longName != nullptr) {
        const std::string_view text = OdxTextView(own.longName, scratch);
        if (!text.empty()) {
            name = text;
        }
    }
    if (own.bytePosition != nullptr) {
        bytePosition = ParseOdxSigned32(OdxTextView(own.bytePosition, scratch));
    }
    if (own.bitPosition != nullptr) {
        bitPosition = ParseOdxSigned32(OdxTextView(own.bitPosition, scratch));
    }
    if (own.bitLength != nullptr) {
        bitLength = ReadDecimalSize(context, *own.bitLength, kMaxBitLength, name);
    } else if (own.byteLength != nullptr) {
        bitLength = ReadDecimalSize(context, *own.byteLength, kMaxBitLength / 8, name) * 8;
    }
    // A field keeps the length of one element; its sizes count the elements.
    if (own.minLength != nullptr) {
        arraySizeMin = ReadUnsignedSize(context, *own.minLength, diag_limits::MaxArraySize, false, name);
        if (bitLength == 0 && arraySizeMin > 0) {
            bitLength = kFieldElementBits;
        }
    }
    if (own.maxLength != nullptr) {
        arraySizeMax = ReadUnsignedSize(context, *own.maxLength, diag_limits::MaxArraySize, false, name);
    }
    if (own.codedValue != nullptr) {
        valueStr = OdxTextView(own.codedValue, scratch);
    }
    if (const NanoXML* codedValues = own.codedValues) {
        for (const NanoXML* value : codedValues->GetChildren()) {
            if (value->GetName().empty()) {
                continue;
            }
            std::string text = value->GetText();
            const uint32_t number = ParseCUnsigned32(text);
            if (!AddEntry(*this, context, std::move(text), number, number)) {
                break;
            }
        }
    }
    CodedType ownCodedType;
    ParamDataTypeRule ownRule;
    if (own.diagCodedType != nullptr) {
        ownCodedType = ReadCodedType(own.diagCodedType);
        baseDataType = ownCodedType.base;
        ownRule = FindParamDataTypeRule(baseDataType);
        dataTypeCode = ApplyParamDataTypeRule(*this, ownRule);
    }
    // The base type text of the last coded type applied and its rule, for
    // the classification at the end.
    std::string_view ruleText;
    const ParamDataTypeRule* rule = nullptr;
    if (own.compuMethod != nullptr) {
        ReadCompuMethodElement(own.compuMethod, context);
    }
    if (own.structureRef != nullptr) {
        ReadOdxStructureRef(element, context);
    }
    // "SEMANTIC" and "xsi:type", the first of each name.
    std::string_view kind;
    {
        const NanoXmlString* semanticValue = nullptr;
        const NanoXmlString* kindValue = nullptr;
        for (const NanoXmlAttribute* attribute : element->attributes) {
            const std::string_view attributeName = attribute->name.view();
            if (attributeName.size() != 8) {
                continue;
            }
            if (semanticValue == nullptr && attributeName == "SEMANTIC") {
                semanticValue = &attribute->value;
            } else if (kindValue == nullptr && attributeName == "xsi:type") {
                kindValue = &attribute->value;
            }
        }
        semantic = semanticValue != nullptr ? semanticValue->view() : std::string_view();
        kind = kindValue != nullptr ? kindValue->view() : std::string_view();
    }
    std::string constantScratch;
    const std::string_view physicalConstant = OdxTextView(
        own.physConstantValue != nullptr ? own.physConstantValue : own.physicalDefaultValue, constantScratch);

    const NanoXML* dop = nullptr;
    DopReference reference;
    if ((reference.element = own.dopRef) != nullptr || (reference.element = own.dataObjectPropRef) != nullptr) {
        reference.key = "ID";
        reference.attribute = "ID-REF";
    } else if ((reference.element = own.dopSnRef) != nullptr) {
        reference.kind = "SN";
        reference.key = "SHORT-NAME";
        reference.attribute = "SHORT-NAME";
    }
    if (reference.element != nullptr) {
        const NanoXML* target = reference.element->GetLink();
        // A DOP-SNREF of a service inherited from another container names a
        // data object of the container being read.
        if (reference.kind == "SN" && !context.containerId.empty() && context.dops != nullptr) {
            const NanoXML* container = reference.element->FindAncestor("DIAG-LAYER-CONTAINER");
            if (container != nullptr && AttributeView(container, "ID") != context.containerId) {
                const auto entry = context.dops->find(context.containerId);
                if (entry != context.dops->end()) {
                    if (const NanoXML* inContainer = FindOdxElementByShortName(entry->second, reference.Name())) {
                        target = inContainer;
                    }
                }
            }
        }
        const std::string_view tag = target != nullptr ? target->GetName().view() : std::string_view();
        if (target == nullptr) {
            context.Note("ODX Warning: unresolved DOP-" + std::string(reference.kind) + "REF of \"" + name +
                         "\" : with " + std::string(reference.key) + "=\"" + std::string(reference.Name()) + "\" \r\n");
        } else if (tag == "DATA-OBJECT-PROP") {
            dop = target;
        } else if (tag == "STRUCTURE") {
            ReadOdxParamsInto(target, context);
        } else if (tag == "END-OF-PDU-FIELD") {
            ReadOdxEndOfPduField(target, context);
        } else if (tag == "STATIC-FIELD") {
            ReadOdxStaticField(target, context);
        } else if (tag == "DYNAMIC-LENGTH-FIELD") {
            ReadOdxDynamicLengthField(target, context);
        } else if (tag == "DYNAMIC-ENDMARKER-FIELD") {
            ReadOdxEndMarkerField(target, context);
        } else if (tag == "DTC-DOP") {
            ReadOdxDtcDop(target, context);
        } else if (tag == "MUX") {
            if (auto holder = NewNested(*this, context, "???")) {
                holder->ReadOdxMux(target, context);
                const CParam* added = AddChild(std::move(holder));
                if (bitLength == 0) {
                    bitLength = added->bitLength;
                    CopyDataType(*this, *added);
                }
            }
        } else {
            context.Note("ODX Warning: unhandled DOP-" + std::string(reference.kind) + "REF type: \"" +
                         std::string(tag) + "\" : with " + std::string(reference.key) + "=\"" +
                         std::string(reference.Name()) + "\" \r\n");
        }
    }

    const NanoXML* source = dop != nullptr ? dop : element;
    const OdxDopMemo::Dop* ofDop = nullptr;
    if (dop != nullptr) {
        if (context.dopMemo == nullptr) {
            context.dopMemo = std::make_shared<OdxDopMemo>();
        }
        ofDop = &context.dopMemo->Of(dop);
    }
    const ParamChildren& fromSource = ofDop != nullptr ? ofDop->children : own;
    if (ofDop != nullptr) {
        if (fromSource.diagCodedType != nullptr) {
            dataType = ofDop->dataType;
            baseDataType = ofDop->baseDataType;
            ApplyCodedType(*this, ofDop->codedType, ofDop->rule, context);
            ruleText = ofDop->baseDataType.view();
            rule = &ofDop->rule;
        }
        if (ofDop->textTable) {
            ReadCompuMethodElement(ofDop->children.compuMethod, context);
        }
        if (valueStr.empty() && !physicalConstant.empty()) {
            CodePhysicalConstant(*this, dop, ofDop->children.compuMethod, physicalConstant, context);
        }
    } else if (own.diagCodedType != nullptr) {
        dataType = ownCodedType.codedType;
        baseDataType = ownCodedType.base;
        ApplyCodedType(*this, ownCodedType, ownRule, context);
        ruleText = ownCodedType.base;
        rule = &ownRule;
        if (own.codedValue != nullptr && IsOdxByteRunType(ownCodedType.base)) {
            CodeCodedValue(*this, element, context);
        }
    }
    if (const NanoXML* rowReference = fromSource.tableRowRef) {
        if (const NanoXML* row = rowReference->GetLink()) {
            OdxExpansion expansion(context, row);
            if (expansion.IsEntered()) {
                ReadOdxStructureRef(row, context);
            }
        }
    }

    if (kind == "TABLE-KEY") {
        isKey = true;
    } else if (kind == "TABLE-STRUCT") {
        isConditional = true;
        if (const NanoXML* keyReference = fromSource.tableKeyRef) {
            const NanoXML* key = keyReference->GetLink();
            if (key == nullptr) {
                context.Note("Unresolved: TABLE-KEY-REF : " + keyReference->GetAttribute("ID-REF") + "\r\n");
            } else {
                const NanoXML* tableReference = nullptr;
                const NanoXML* table = TableReference(key, tableReference);
                OdxExpansion expansion(context, table);
                if (table != nullptr && expansion.IsEntered()) {
                    for (const NanoXML* child : table->GetChildren()) {
                        const NanoXML* row = TableRow(child);
                        if (row == nullptr) {
                            continue;
                        }
                        OdxExpansion rowExpansion(context, row);
                        if (!rowExpansion.IsEntered()) {
                            continue;
                        }
                        auto selected = NewNested(*this, context, "???");
                        if (selected == nullptr) {
                            break;
                        }
                        selected->ReadOdxParam(row, context);
                        if (selected->dataTypeCode == 0) {
                            selected->dataTypeCode = static_cast<uint32_t>(ParamDataType::Struct);
                            selected->baseDataType = "STRUCT";
                        }
                        const CParam* added = AddCase(std::move(selected));
                        if (GetCases().size() == 1) {
                            bitLength = added->bitLength;
                        }
                    }
                }
            }
        }
    }

    const NanoXML* tableReference = nullptr;
    const NanoXML* table = fromSource.Table(tableReference);
    if (tableReference != nullptr && table == nullptr) {
        context.Note("ODX Warning: unresolved TABLE-SNREF: \"" + tableReference->GetAttribute("SHORT-NAME") +
                     "\"\r\n");
    } else if (table != nullptr) {
        for (const NanoXML* child : table->GetChildren()) {
            const NanoXML* row = TableRow(child);
            const NanoXML* keyElement = FindOdxChild(row, "KEY");
            if (keyElement == nullptr) {
                continue;
            }
            std::string text = GetOdxChildText(row, "LONG-NAME");
            if (text.empty()) {
                text = GetOdxShortName(row);
            }
            if (text.empty()) {
                continue;
            }
            const std::string key = keyElement->GetText();
            uint32_t start = 0;
            uint32_t end = 0;
            if (IsOdxIntegerLiteral(key)) {
                start = end = ParseCUnsigned32InBase(key, 10);
            } else if (!FindKeyRange(*this, source, key, start, end)) {
                start = end = 0;
                context.Note("Warning: Non-numerical key value: " + key + "\r\n");
            }
            if (!AddEntry(*this, context, std::move(text), start, end)) {
                break;
            }
        }
    }

    defaultValueStr = valueStr;
    if (bitLength == 0) {
        const bool typed = !baseDataType.empty();
        const uint32_t code = dataTypeCode;
        SumChildBitLengths();
        // A structure reaches as far as its furthest member, gaps included,
        // and no further where members of bit masks share bytes.
        const uint64_t extent = MembersExtent(*this);
        if (extent > bitLength || (extent > 0 && extent < bitLength && MembersShareBits(*this))) {
            bitLength = static_cast<uint32_t>(std::min<uint64_t>(extent, kMaxBitLength));
            if (!typed) {
                baseDataType = std::string_view();
                dataTypeCode = code;
            }
            CompleteDataType();
        }
        if (bitLength == 0) {
            if (const NanoXML* length =
                    source->FindDescendantByAttribute("BIT-LENGTH", "", "", kBitLengthSearchDepth)) {
                bitLength = ReadDecimalSize(context, *length, kMaxBitLength, name);
            }
        }
    }
    if (semantic == "SERVICE-ID" || semantic == "SUBFUNCTION") {
        type = "CONSTCOMP";
    } else if (kind == kLengthKeyType) {
        ReadLengthKey(*this, element, dop, context);
    }
    // The kinds whose value the tester works out when it sends them.
    if (kind == "SYSTEM") {
        context.Note("ODX Warning: SYSTEM parameter \"" + name + "\" takes the tester's \"" +
                     std::string(AttributeView(element, "SYSPARAM")) +
                     "\" when sent, which is not worked out here; it is sent as the value it is given\r\n");
    } else if (kind == "DYNAMIC" || kind == "TABLE-ENTRY") {
        context.Note("ODX Warning: " + std::string(kind) + " parameter \"" + name +
                     "\" is not coded here; it is sent as the value it is given\r\n");
    }
    if (baseDataType.empty()) {
        if (!isKey && !isConditional && GetChildren().size() == 1) {
            baseDataType = GetChildren().front()->baseDataType;
        } else if (bitLength <= 8) {
            baseDataType = "UINT8";
        } else if (bitLength <= 16) {
            baseDataType = "UINT16";
        } else if (bitLength <= 32) {
            baseDataType = "UINT32";
        } else if (bitLength <= 64) {
            baseDataType = "UINT64";
        }
    }
    // Mostly the type of the coded type, whose rule is known.
    dataTypeCode = rule != nullptr && baseDataType.view() == ruleText ? ApplyParamDataTypeRule(*this, *rule)
                                                                       : ParseParamDataType(*this, baseDataType);
    if (bitLength == 0) {
        bitLength = kFieldElementBits;
    }
}

void PlaceOdxParamAfter(CParam& param, const NanoXML* element, const CParam* previous)
{
    if (previous == nullptr || element == nullptr || FindOdxChild(element, "BYTE-POSITION") != nullptr) {
        return;
    }
    // A field whose length its value decides is followed from its minimum
    // on: the writer places the next field where it really ends.
    const uint64_t bits = uint64_t(std::max(previous->bitPosition, 0)) + previous->MinimumBits();
    const uint64_t byte = uint64_t(std::max(previous->bytePosition, 0)) + (bits + 7) / 8;
    param.bytePosition = static_cast<int32_t>(std::min<uint64_t>(byte, diag_limits::MaxEncodedMessageBytes));
}

void CParam::ReadOdxParamsInto(const NanoXML* element, OdxReadContext& context)
{
    const NanoXML* params = FindOdxChild(element, "PARAMS");
    if (params == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    OdxNestedRead nested(context);
    // A STRUCTURE with a BYTE-SIZE is that many bytes, whatever its members take.
    if (const NanoXML* size = bitLength == 0 ? FindOdxChild(element, "BYTE-SIZE") : nullptr) {
        bitLength = ReadUnsignedSize(context, *size, kMaxBitLength / 8, false, name) * 8;
    }
    const CParam* previous = nullptr;
    for (const NanoXML* child : params->GetChildren()) {
        if (child->GetName().empty()) {
            continue;
        }
        auto member = NewNested(*this, context, "new param");
        if (member == nullptr) {
            return;
        }
        member->ReadOdxParam(child, context);
        PlaceOdxParamAfter(*member, child, previous);
        previous = AddChild(std::move(member));
    }
}

void CParam::ReadOdxStructureRef(const NanoXML* element, OdxReadContext& context)
{
    const NanoXML* reference = FindOdxChild(element, "STRUCTURE-REF");
    if (reference == nullptr) {
        return;
    }
    if (const NanoXML* structure = reference->GetLink()) {
        ReadOdxParamsInto(structure, context);
    } else {
        context.Note("ODX Warning: unresolved TABLE-ROW-REF: \"" + reference->GetAttribute("ID-REF") + "\"\r\n");
    }
}

void CParam::ReadOdxDiagCodedType(const NanoXML* element, OdxReadContext& context)
{
    const CodedType read = ReadCodedType(element);
    dataType = read.codedType;
    baseDataType = read.base;
    ApplyCodedType(*this, read, FindParamDataTypeRule(baseDataType), context);
}

void CParam::ReadOdxCompuMethod(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    ReadCompuMethodElement(element->GetName() == "COMPU-METHOD" ? element : FindOdxChild(element, "COMPU-METHOD"),
                           context);
}

void CParam::ReadCompuMethodElement(const NanoXML* method, OdxReadContext& context)
{
    const NanoXML* scales = TextTableScales(method);
    if (scales == nullptr) {
        return;
    }
    const unsigned base = dataTypeCode == static_cast<uint32_t>(ParamDataType::ByteField) ? 16 : 10;
    for (const NanoXML* scale : scales->GetChildren()) {
        const NanoXML* text = scale->FindChildByPath({"COMPU-CONST", "VT"});
        const NanoXML* lower = FindOdxChild(scale, "LOWER-LIMIT");
        const NanoXML* upper = FindOdxChild(scale, "UPPER-LIMIT");
        if (text == nullptr && lower == nullptr && upper == nullptr) {
            continue;
        }
        const uint32_t start = lower != nullptr ? ParseCUnsigned32InBase(lower->GetText(), base) : 0;
        const uint32_t end = upper != nullptr ? ParseCUnsigned32InBase(upper->GetText(), base) : start;
        if (!AddEntry(*this, context, text != nullptr ? text->GetText() : std::string(), start, end)) {
            return;
        }
    }
}

namespace {

// The data object of a multiplexer's SWITCH-KEY; null without a resolved one.
const NanoXML* SwitchKeyDop(const NanoXML* switchKey)
{
    const NanoXML* reference = FindOdxChild(switchKey, "DATA-OBJECT-PROP-REF");
    return reference != nullptr ? reference->GetLink() : nullptr;
}

// A range that holds no key value: a case that no key selects.
void NoKeyValues(uint32_t& start, uint32_t& end)
{
    start = 1;
    end = 0;
}

// The coded key values from the internal value lowest to highest: the whole
// numbers between them that the key's bits hold, a negative one of a signed
// key as its two's complement. A small tolerance keeps a limit that a coded
// value meets exactly from rounding past it. A signed key's range from a
// negative to a positive value ends below its start as unsigned numbers
// (0xFE to 0x03 for -2 to 3): the case rule compares a signed key's value
// and limits as signed numbers of its bits.
void CodedKeyRange(const CParam& key, double lowest, double highest, uint32_t& start, uint32_t& end)
{
    const double tolerance = 1e-9;
    const uint32_t bits = std::clamp<uint32_t>(key.bitLength, 1, 32);
    const bool isSigned = key.IsSignedNumber();
    const double bottom = isSigned ? -std::ldexp(1.0, int(bits) - 1) : 0.0;
    const double top = std::ldexp(1.0, isSigned ? int(bits) - 1 : int(bits)) - 1;
    const double first = std::max(std::ceil(lowest - tolerance), bottom);
    const double last = std::min(std::floor(highest + tolerance), top);
    if (!(first <= last)) {
        NoKeyValues(start, end);
        return;
    }
    const uint64_t mask = LowBitsMask(bits);
    start = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(first)) & mask);
    end = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(last)) & mask);
}

// The coded range of the key values that a CASE selects. Its limits are
// physical values of the key's data object, taken back through its method:
// a text of the key's TEXTTABLE stands for the coded values of its range,
// and a limit that is none of its texts for no value; a number of an
// IDENTICAL, LINEAR or SCALE-LINEAR method for the coded values whose
// physical value lies between the limits, and a limit that is no number or
// lies in no scale for no value. Under a method that is not coded here, and
// without a data object, a limit is the coded value itself. The texts of
// limits of the table ("One", "One - Two"); empty for limits of numbers.
std::string CaseKeyRange(const NanoXML* caseElement, const CParam& key, const CParam::VTabList& texts,
                         const NanoXML* keyDop, uint32_t& start, uint32_t& end)
{
    std::string lowerScratch;
    std::string upperScratch;
    const NanoXML* lowerElement = FindOdxChild(caseElement, "LOWER-LIMIT");
    const NanoXML* upperElement = FindOdxChild(caseElement, "UPPER-LIMIT");
    const std::string_view lower = TrimmedView(OdxTextView(lowerElement, lowerScratch));
    const std::string_view upper =
        upperElement != nullptr ? TrimmedView(OdxTextView(upperElement, upperScratch)) : lower;
    if (!texts.empty()) {
        const auto text = [&](std::string_view limit) -> const CVTabValue* {
            for (const auto& entry : texts) {
                if (entry->text == limit) {
                    return entry.get();
                }
            }
            return nullptr;
        };
        const CVTabValue* lowerText = text(lower);
        const CVTabValue* upperText = text(upper);
        if (lowerText == nullptr || upperText == nullptr) {
            NoKeyValues(start, end);
            return std::string();
        }
        start = lowerText->rangeStart;
        end = upperText->rangeEnd;
        return lower == upper ? std::string(lower) : std::string(lower) + " - " + std::string(upper);
    }
    double lowerInternal = 0;
    double upperInternal = 0;
    std::string category;
    if (keyDop != nullptr && OdxInternalOfPhysical(keyDop, lower, lowerInternal, category) &&
        OdxInternalOfPhysical(keyDop, upper, upperInternal, category)) {
        CodedKeyRange(key, std::min(lowerInternal, upperInternal), std::max(lowerInternal, upperInternal), start,
                      end);
    } else if (keyDop != nullptr &&
               (category == "IDENTICAL" || category == "LINEAR" || category == "SCALE-LINEAR")) {
        NoKeyValues(start, end);
    } else {
        start = lowerElement != nullptr ? ParseCUnsigned32InBase(lower, 10) : 0;
        end = upperElement != nullptr ? ParseCUnsigned32InBase(upper, 10) : start;
    }
    return std::string();
}

} // namespace

void CParam::ReadOdxMux(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    OdxExpansion expansion(context, element);
    if (!expansion.IsEntered()) {
        return;
    }
    auto key = NewNested(*this, context, "MuxSwitchKey");
    auto cases = NewNested(*this, context, "Cases");
    if (key == nullptr || cases == nullptr) {
        return;
    }
    OdxNestedRead nested(context);
    // One case after the others, of its first member's data type; false
    // once the budget is spent.
    const auto addCase = [&](const NanoXML* caseElement) {
        auto selected = NewNested(*cases, context, "OdxMuxCase");
        if (selected == nullptr) {
            return false;
        }
        selected->ReadOdxParam(caseElement, context);
        selected->isConditional = true;
        if (!selected->GetChildren().empty()) {
            CopyDataType(*selected, *selected->GetChildren().front());
        }
        cases->AddCase(std::move(selected));
        return true;
    };
    const NanoXML* defaultCase = nullptr;
    const NanoXML* keyDop = nullptr;
    const NanoXML* caseList = nullptr;
    VTabList texts;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "DEFAULT-CASE") {
            defaultCase = defaultCase != nullptr ? defaultCase : child;
        } else if (tag == "LONG-NAME") {
            name = child->GetText();
        } else if (tag == "BYTE-POSITION") {
            bytePosition = ParseCSigned32(child->GetText());
        } else if (tag == "SWITCH-KEY") {
            key->ReadOdxParam(child, context);
            keyDop = SwitchKeyDop(child);
            // The key's entries are the cases; the texts of its data object
            // give the coded values of their limits.
            texts = std::move(key->VTabValues());
            key->VTabValues().clear();
        } else if (tag == "CASES") {
            caseList = child;
        }
    }
    if (caseList != nullptr) {
        uint32_t number = 0;
        for (const NanoXML* caseElement : caseList->GetChildren()) {
            if (caseElement->GetName().empty()) {
                continue;
            }
            if (!addCase(caseElement)) {
                break;
            }
            uint32_t start = 0;
            uint32_t end = 0;
            // A case of the key's texts shows as its texts.
            std::string caseName = CaseKeyRange(caseElement, *key, texts, keyDop, start, end);
            if (caseName.empty()) {
                caseName = "Case " + std::to_string(number);
            }
            if (!AddEntry(*key, context, std::move(caseName), start, end)) {
                break;
            }
            ++number;
        }
    }
    // The default case follows the others: a key value that no case holds
    // selects the case after the last one of the key's value table.
    if (defaultCase != nullptr) {
        addCase(defaultCase);
    }
    if (!cases->GetCases().empty()) {
        CopyDataType(*cases, *cases->GetCases().front());
    }
    key->isKey = true;
    cases->isConditional = true;
    // The first case that a key value selects, as loaded; where no case
    // can be selected, the key's value is 0.
    size_t first = 0;
    const auto& entries = key->GetVTab();
    const uint32_t signedBits = key->SignedValueBits();
    while (first < entries.size() && !entries[first]->HoldsAnyValue(signedBits)) {
        ++first;
    }
    if (first < entries.size()) {
        key->SelectOwnCase(first);
        cases->SelectOwnCase(first);
    } else {
        if (!entries.empty()) {
            key->valueStr = "0";
        }
        cases->SelectOwnCase(0);
    }
    const CParam* addedKey = AddChild(std::move(key));
    AddChild(std::move(cases));
    if (bitLength == 0) {
        bitLength = addedKey->bitLength;
        CopyDataType(*this, *addedKey);
    }
}
