/*
 * Implements a message parameter as a node in a tree: children and cases link up to their parent,
 * and the topmost parameter links to its function. Rarely needed lists and coding live in one
 * optional record, whose address carries tags telling which parts it has. Type names become codes
 * and default lengths through an ordered rule table, lengths are summed from the children, and
 * PlaceAfter then works out positions one parameter after the other. Values are kept as text and
 * turned into masked numbers on reading; setting one also updates a linked count and is passed on
 * for grouped services.
 */
#include "diag/CParam.h"

#include "diag/CECU.h"
#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"
#include "diag/MessageWriter.h"
#include "diag/RemoveFromList.h"
#include "quarvel/DiagTypes.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace {

// The coded number of a text, masked to 32 bits.
uint32_t MaskedValue(std::string_view text, uint32_t dataTypeCode, uint32_t mask)
{
    return static_cast<uint32_t>(ParamCodedNumber(text, dataTypeCode) & mask);
}

// Saturates a 64-bit length to the 32 bits of a parameter's length.
uint32_t ClampToLength(uint64_t bits)
{
    return static_cast<uint32_t>(std::min<uint64_t>(bits, std::numeric_limits<uint32_t>::max()));
}

// A length of its own wins; otherwise the children's lengths are added up recursively, so a
// parameter without a length whose children have 8 and 16 bits gives 24. The depth limit ends the
// descent in very deep trees, and the 64-bit sum leaves the saturation to the caller.
uint64_t ComputeBitLengthAt(const CParam& param, uint32_t depth)
{
    if (param.bitLength != 0 || depth >= diag_limits::MaxParamNesting) {
        return param.bitLength;
    }
    uint64_t sum = 0;
    for (const auto& child : param.GetChildren()) {
        sum += ComputeBitLengthAt(*child, depth + 1);
    }
    return sum;
}

// Most rules search for a part of the name, so their order matters: "UINT16" contains "INT16",
// hence each unsigned row stands before its signed one, and plain "FLOAT" comes after the sized
// names.
struct DataTypeRule {
    std::string_view text; // searched in the upper-cased type name
    bool exact;         // the whole name instead of a part of it
    ParamDataType code;
    uint32_t defaultBits; // 0: none
    bool isSigned;
};

// In the order of the tests; the first that holds decides.
constexpr DataTypeRule kDataTypeRules[] = {
    {"UINT8", false, ParamDataType::Uint8, 8, false},
    {"INT8", false, ParamDataType::Int8, 8, true},
    {"UINT16", false, ParamDataType::Uint16, 16, false},
    {"INT16", false, ParamDataType::Int16, 16, true},
    {"UINT32", false, ParamDataType::Uint32, 32, false},
    {"INT32", false, ParamDataType::Int32, 32, true},
    {"UINT64", false, ParamDataType::Uint64, 64, false},
    {"INT64", false, ParamDataType::Int64, 64, true},
    {"ASCII", false, ParamDataType::Ascii, 8, true},
    {"ASC", true, ParamDataType::Ascii, 8, true},
    {"BYTEFIELD", false, ParamDataType::ByteField, 8, false},
    {"UINT", true, ParamDataType::ByteField, 8, false},
    {"UTF8STRING", false, ParamDataType::Utf8String, 8, true},
    {"UTF", true, ParamDataType::Utf8String, 8, true},
    {"UTF16STRING", false, ParamDataType::Utf16String, 16, true},
    {"FLOAT32", false, ParamDataType::Float32, 32, true},
    {"FLOAT64", false, ParamDataType::Float64, 64, true},
    {"FLOAT", false, ParamDataType::Float32, 32, true},
    {"DOUBLE", false, ParamDataType::Float64, 64, true},
    {"STRUCT", false, ParamDataType::Struct, 0, false},
};

} // namespace

// ---- Construction ------------------------------------------------------------------

// A large ODX load holds over 100,000 parameters, each taking its size in
// block storage: a guard that the parameter does not grow unnoticed.
static_assert(sizeof(CParam) <= 168, "a parameter takes 168 bytes");
static_assert(alignof(CUDSFunction) > 1, "the owner tag takes the low bit of a function address");

// A parent takes precedence over an owner, because a nested parameter reaches its function through
// its parents. The tag bit tells the two kinds of address apart in the single upward link, and 0
// means neither.
CParam::CParam(CUDSFunction* owner, CParam* parent, std::string paramName)
    : name(paramName),
      isVisible(true),
      isSigned(false),
      isKey(false),
      isConditional(false),
      isValid(true),
      isOptional(false),
      isBitStream(false),
      hasItemMaximum(false),
      up_(parent != nullptr ? reinterpret_cast<uintptr_t>(parent)
                            : owner != nullptr ? reinterpret_cast<uintptr_t>(owner) | kOwnerTag : 0)
{
}

CParam::~CParam()
{
    // The record is held as a tagged integer, so nothing would free it without this call.
    DeleteExtra(extra_);
}

// Makes a deep copy whose top has neither parent nor owner; the caller has to attach it with
// SetOwner, AddChild or AddCase before GetOwner finds a function. Nested copies are attached on
// the way by the Add methods below.
std::unique_ptr<CParam> CParam::Copy(const CParam& source)
{
    auto copy = std::make_unique<CParam>(nullptr, nullptr, std::string());
    copy->name = source.name;
    // The copy's texts are empty: only the others are assigned (copies of
    // inherited services take many parameters, most of whose texts are empty).
    const auto copyText = [](DiagSparseText& to, const DiagSparseText& from) {
        if (!from.empty()) {
            to = from;
        }
    };
    copyText(copy->semantic, source.semantic);
    copyText(copy->dataType, source.dataType);
    copyText(copy->baseDataType, source.baseDataType);
    copyText(copy->type, source.type);
    copyText(copy->valueStr, source.valueStr);
    copyText(copy->defaultValueStr, source.defaultValueStr);
    copyText(copy->dtrefId, source.dtrefId);
    copyText(copy->qualifier, source.qualifier);
    copy->xmlLocation = source.xmlLocation;
    copyText(copy->unit, source.unit);
    copy->bitLength = source.bitLength;
    copy->bitPosition = source.bitPosition;
    copy->bytePosition = source.bytePosition;
    copy->startBit = source.startBit;
    copy->bitMask = source.bitMask;
    copy->arraySizeMin = source.arraySizeMin;
    copy->arraySizeMax = source.arraySizeMax;
    copy->isVisible = source.isVisible;
    copy->isSigned = source.isSigned;
    copy->isKey = source.isKey;
    copy->isConditional = source.isConditional;
    copy->isValid = source.isValid;
    copy->isOptional = source.isOptional;
    copy->isBitStream = source.isBitStream;
    copy->hasItemMaximum = source.hasItemMaximum;
    copy->fieldKind = source.fieldKind;
    copy->numberCoding = source.numberCoding;
    copy->dataTypeCode = source.dataTypeCode;
    copy->byteOrder = source.byteOrder;
    copy->displayFormat = source.displayFormat;
    // The links name partners by place, so the copy's name its own.
    copy->countLinks_ = source.countLinks_;
    if (source.extra_ == 0) {
        return copy;
    }
    // The record of the parts the source has, made at once.
    const Lists& lists = source.ReadLists();
    const bool listed = !lists.children.empty() || !lists.cases.empty() || !lists.vtab.empty();
    // Making both parts in one go avoids a Reshape in the middle of the copy. A source record
    // whose lists are all empty counts as having none, so the copy does not carry empty lists
    // along.
    copy->extra_ = NewExtra((listed ? kHasLists : 0) | (source.extra_ & kHasCoding));
    if (const ParamCoding* coding = source.CodingOrNull()) {
        copy->Coding() = *coding;
    }
    if (!listed) {
        return copy;
    }
    // This reference stays valid through the loops below: the lists part already exists, so the
    // Add methods do not exchange the record.
    Lists& own = *ListsOf(copy->extra_);
    own.children.reserve(lists.children.size());
    own.cases.reserve(lists.cases.size());
    own.vtab.reserve(lists.vtab.size());
    for (const auto& child : lists.children) {
        copy->AddChild(Copy(*child));
    }
    for (const auto& selected : lists.cases) {
        copy->AddCase(Copy(*selected));
    }
    for (const auto& entry : lists.vtab) {
        copy->AddVTabValue(std::make_unique<CVTabValue>(*entry));
    }
    return copy;
}

// ---- Coding ---------------------------------------------------------------------------

bool ParamCoding::IsDefault() const
{
    // Comparing with a freshly made record keeps this right when a default changes, but a field
    // added to the coding has to be added here too.
    const ParamCoding none;
    return factor == none.factor && divisor == none.divisor && offset == none.offset &&
           linearConversion == none.linearConversion && lowerLimit == none.lowerLimit &&
           upperLimit == none.upperLimit && countId.empty();
}

const ParamCoding& CParam::NoCoding()
{
    static const ParamCoding none;
    return none;
}

// Makes the coding part on first use, so only call it to write. The reference ends as soon as a
// part is added or dropped later, for instance by the first AddChild, because Reshape puts the
// data into a new record.
ParamCoding& CParam::Coding()
{
    AddPart(kHasCoding);
    return *CodingOf(extra_);
}

// ---- Lists and coding record -----------------------------------------------------------

uintptr_t CParam::NewExtra(uintptr_t parts)
{
    static_assert(alignof(Lists) > kExtraTags && alignof(ParamCoding) > kExtraTags &&
                      alignof(ListsAndCoding) > kExtraTags,
                  "the tags take the two low bits of a record address");
    void* record = nullptr;
    // The parts choose the record's type, and the same bits stored in its address later tell
    // DeleteExtra which type to delete. Without parts the result is 0, the state of a parameter
    // that has no record.
    switch (parts & kExtraTags) {
    case kHasLists:
        record = new Lists();
        break;
    case kHasCoding:
        record = new ParamCoding();
        break;
    case kHasLists | kHasCoding:
        record = new ListsAndCoding();
        break;
    default:
        return 0;
    }
    return reinterpret_cast<uintptr_t>(record) | (parts & kExtraTags);
}

void CParam::AddPart(uintptr_t part)
{
    if ((extra_ & part) == 0) {
        Reshape((extra_ & kExtraTags) | part);
    }
}

void CParam::DropPart(uintptr_t part)
{
    // Dropping a part destroys its contents, for the lists also the children, cases and table
    // entries. When it was the last part, Reshape leaves 0 behind.
    if ((extra_ & part) != 0) {
        Reshape(extra_ & kExtraTags & ~part);
    }
}

void CParam::Reshape(uintptr_t parts)
{
    // The new record is made before anything is changed, so a failed allocation leaves the
    // parameter as it was.
    const uintptr_t old = extra_;
    const uintptr_t made = NewExtra(parts);
    // Only the list containers move; the parameters in them keep their addresses, and their upward
    // links name this parameter instead of the record, so both stay valid.
    if (Lists* lists = ListsOf(old); lists != nullptr && (parts & kHasLists) != 0) {
        *ListsOf(made) = std::move(*lists);
    }
    if (const ParamCoding* coding = CodingOf(old); coding != nullptr && (parts & kHasCoding) != 0) {
        *CodingOf(made) = *coding;
    }
    // Set before the old record goes, as a reset would.
    extra_ = made;
    DeleteExtra(old);
}

void CParam::DeleteExtra(uintptr_t extra)
{
    // The tags must be cleared to get the real address back, and the type deleted below must be
    // the one NewExtra made for the same tags.
    const uintptr_t address = extra & ~kExtraTags;
    switch (extra & kExtraTags) {
    case kHasLists:
        delete reinterpret_cast<Lists*>(address);
        break;
    case kHasCoding:
        delete reinterpret_cast<ParamCoding*>(address);
        break;
    case kHasLists | kHasCoding:
        delete reinterpret_cast<ListsAndCoding*>(address);
        break;
    default:
        break;
    }
}

// ---- Lists ---------------------------------------------------------------------------

const CParam::Lists& CParam::NoLists()
{
    static const Lists none;
    return none;
}

CParam::Lists& CParam::OwnLists()
{
    // Creates the lists when there are none yet, which is why code that merely reads goes through
    // the const getters instead.
    AddPart(kHasLists);
    return *ListsOf(extra_);
}

IParam* CParam::GetParent() const
{
    return GetParentParam();
}

CUDSFunction* CParam::GetOwner() const
{
    // Only the topmost parameter stores the function, so the search climbs first. Clearing the tag
    // of an unset link gives null, the answer for a tree that belongs to no function.
    const CParam* top = this;
    while (CParam* parent = top->GetParentParam()) {
        top = parent;
    }
    return reinterpret_cast<CUDSFunction*>(top->up_ & ~kOwnerTag);
}

void CParam::SetOwner(CUDSFunction* owner)
{
    // This overwrites the whole upward link, including one to a parent, so it is meant for a
    // parameter at the top of its tree.
    up_ = owner != nullptr ? reinterpret_cast<uintptr_t>(owner) | kOwnerTag : 0;
}

IParam* CParam::GetChild(size_t index) const
{
    return ElementAt(GetChildren(), index);
}

CParam* CParam::GetCase(size_t index) const
{
    return ElementAt(GetCases(), index);
}

IVTabValue* CParam::GetVTabValue(size_t index) const
{
    return ElementAt(GetVTab(), index);
}

CParam* CParam::AddChild(std::unique_ptr<CParam> child)
{
    if (!child) {
        return nullptr;
    }
    // Replaces whatever link the child had; from here on it finds its function through this
    // parameter.
    child->up_ = reinterpret_cast<uintptr_t>(this);
    ParamList& children = OwnLists().children;
    children.push_back(std::move(child));
    return children.back().get();
}

CParam* CParam::AddCase(std::unique_ptr<CParam> selected)
{
    if (!selected) {
        return nullptr;
    }
    selected->up_ = reinterpret_cast<uintptr_t>(this);
    ParamList& cases = OwnLists().cases;
    cases.push_back(std::move(selected));
    return cases.back().get();
}

CVTabValue* CParam::AddVTabValue(std::unique_ptr<CVTabValue> entry)
{
    if (!entry) {
        return nullptr;
    }
    VTabList& vtab = OwnLists().vtab;
    vtab.push_back(std::move(entry));
    return vtab.back().get();
}

bool CParam::RemoveCase(const CParam* selected)
{
    // Testing the tag first keeps a removal from creating an empty record through OwnLists. The
    // parameter taken out is destroyed at once, so pointers to it end here.
    return (extra_ & kHasLists) != 0 && TakeFromList(OwnLists().cases, selected) != nullptr;
}

bool CParam::RemoveVTabValue(const CVTabValue* entry)
{
    return (extra_ & kHasLists) != 0 && TakeFromList(OwnLists().vtab, entry) != nullptr;
}

// ---- Cases and value tables -----------------------------------------------------------

size_t CParam::GetCaseCount() const
{
    // A key offers the entries of its value table as cases and a conditional parameter its case
    // list; the key test comes first and wins when both flags are set.
    if (isKey) {
        return GetVTab().size();
    }
    return isConditional ? GetCases().size() : 0;
}

IParam* CParam::SelectCase(size_t index)
{
    // The earlier text is kept to notice a change: selecting the entry that is already set passes
    // nothing on. For a conditional parameter only the length changes, and that is not passed on.
    const DiagSparseText before = valueStr;
    CParam* selected = SelectOwnCase(index);
    // A key's selection sets its value as SetValueStr does.
    if (isKey && !(valueStr == before)) {
        PassOnValue(false);
    }
    return selected;
}

CParam* CParam::SelectOwnCase(size_t index)
{
    if (isKey) {
        const uint32_t signedBits = SignedValueBits();
        // An index out of range or an entry that holds no value leaves the text untouched, and the
        // key itself is returned either way.
        if (index < GetVTab().size() && GetVTab()[index]->HoldsAnyValue(signedBits)) {
            valueStr = std::to_string(CVTabValue::LimitNumber(GetVTab()[index]->rangeStart, signedBits));
        }
        return this;
    }
    if (isConditional && index < GetCases().size()) {
        // The conditional parameter takes over the length of the chosen case. A bad index skips
        // this and returns the parameter itself, so the caller gets no null.
        bitLength = GetCases()[index]->bitLength;
        return GetCases()[index].get();
    }
    return this;
}

const char* CParam::FindVTabText(uint32_t value, bool* found)
{
    const char* text = nullptr;
    const uint32_t signedBits = SignedValueBits();
    // The loop does not stop at a hit, so where ranges overlap the text of the later entry is
    // returned. The pointer belongs to that entry and must not be used after the entry is gone.
    for (const auto& entry : GetVTab()) {
        if (entry->Holds(value, signedBits)) {
            text = entry->text.c_str();
        }
    }
    if (found != nullptr) {
        *found = text != nullptr;
    }
    return text;
}

bool CParam::IsSignedNumber() const
{
    const auto code = static_cast<ParamDataType>(dataTypeCode);
    return isSigned || code == ParamDataType::Int8 || code == ParamDataType::Int16 || code == ParamDataType::Int32 ||
           code == ParamDataType::Int64 || numberCoding == ParamNumberCoding::OnesComplement ||
           numberCoding == ParamNumberCoding::SignMagnitude;
}

uint32_t CParam::SignedValueBits() const
{
    // 0 stands for unsigned. The width is capped because table values are compared as 32-bit
    // numbers: a signed 12-bit parameter gives 12, a signed 64-bit one gives 32.
    return IsSignedNumber() ? std::min<uint32_t>(bitLength, 32) : 0;
}

// ---- Values ----------------------------------------------------------------------------

void CParam::RefreshValueText()
{
    // The value of a field of items is their count, not its item's value.
    if (!CountsItems() && GetChildren().size() == 1 && GetChildren().front().get() != this) {
        // Takes the child's text as stored, without refreshing the child first.
        valueStr = GetChildren().front()->valueStr;
    }
    // The start of the first table entry stands in for a missing value. It is stored, so the text
    // is no longer empty afterwards.
    if (valueStr.empty() && !GetVTab().empty()) {
        valueStr = std::to_string(GetVTab().front()->rangeStart);
    }
}

const char* CParam::GetValueStr()
{
    // A length key shows the length of its field as the field is now.
    if (IsLengthKey() && GetOwner() != nullptr) {
        SetLengthKeys(GetOwner()->GetParams());
    }
    RefreshValueText();
    return valueStr.c_str();
}

uint32_t CParam::GetValue(size_t)
{
    // The text has to be current before it is converted. With 12 bits and no mask given, the text
    // "0x1234" is masked with 0xFFF and reads as 0x234.
    RefreshValueText();
    return MaskedValue(valueStr, dataTypeCode, GetBitMask());
}

uint32_t CParam::GetDefaultValue() const
{
    return MaskedValue(defaultValueStr, dataTypeCode, GetBitMask());
}

uint32_t CParam::GetBitMask() const
{
    // A mask that is already set wins; otherwise one is worked out from the length, at most 32
    // bits, and remembered even though the method is const. With neither mask nor length the
    // result is 0, and values then read as 0.
    if (bitMask != 0 || bitLength == 0) {
        return bitMask;
    }
    bitMask = static_cast<uint32_t>(LowBitsMask(std::min<uint32_t>(bitLength, 32)));
    return bitMask;
}

void CParam::SetName(const char* newName)
{
    name = newName != nullptr ? newName : "";
}

void CParam::SetBitLength(uint32_t length)
{
    bitLength = length;
    // Both flags must be set; a plain test for non-zero would also accept one of them alone.
    if ((countLinks_ & (kCountsLinked | kCountsItemsOf)) == (kCountsLinked | kCountsItemsOf)) {
        LinkCountCoding();
    }
}

void CParam::SetValueStr(const char* text)
{
    // The value is stored first because PassOnValue hands over this parameter itself, with the
    // text it has by then.
    SetOwnValueStr(text);
    PassOnValue(true);
}

void CParam::PassOnValue(bool withCount) const
{
    const CUDSFunction* function = GetOwner();
    const CUDSService* service = function != nullptr ? function->GetOwner() : nullptr;
    // The flag must be tested before the cast: static_cast checks nothing, so it relies on grouped
    // copies being CGroupedService objects. A parameter without a function or service passes
    // nothing on.
    if (service != nullptr && service->IsGroupedCopy()) {
        static_cast<const CGroupedService*>(service)->GetEcu().PassOnGroupedValue(*service, *this, withCount);
    }
}

void CParam::SetOwnValueStr(const char* text)
{
    valueStr = text != nullptr ? text : "";
    // The later setting of a field's number of items and of its count wins.
    CParam* partner = CountsItems() ? ItemCountParam() : CountedField();
    // The partner's text is written directly. Going through its setter would look up this
    // parameter as the partner in turn and never end.
    if (partner != nullptr) {
        partner->valueStr = valueStr;
    }
}

uint32_t CParam::GetLinearScaling(double* factorOut, double* divisorOut, double* offsetOut) const
{
    const ParamCoding& coding = GetCoding();
    // The outputs are written only for a conversion of 1; for other results they keep what the
    // caller put in, so check the return value before using them. Null is accepted for outputs
    // that are not wanted.
    if (coding.linearConversion == 1) {
        if (factorOut != nullptr) {
            *factorOut = coding.factor;
        }
        if (divisorOut != nullptr) {
            *divisorOut = coding.divisor;
        }
        if (offsetOut != nullptr) {
            *offsetOut = coding.offset;
        }
    }
    return coding.linearConversion;
}

bool CParam::GetRangeLimits(uint32_t* lower, uint32_t* upper) const
{
    const ParamCoding& coding = GetCoding();
    // A limit of 0 counts as not set: 1 to 100 is reported as a range, while 0 to 100 gives false
    // and leaves the outputs alone.
    if (coding.lowerLimit == 0 || coding.upperLimit == 0) {
        return false;
    }
    if (lower != nullptr) {
        *lower = coding.lowerLimit;
    }
    if (upper != nullptr) {
        *upper = coding.upperLimit;
    }
    return true;
}

uint64_t ParseParamValueText(std::string_view text)
{
    // Reads hexadecimal or decimal text into 64 bits, with a negative number in two's complement:
    // "-5" becomes 2 to the power of 64 minus 5, which a caller's 8-bit mask turns into 0xFB. Text
    // of neither form counts as 0.
    uint64_t base = 0;
    if (IsHexLiteral(text)) {
        text.remove_prefix(2);
        base = 16;
    } else if (IsIntegerLiteral(text)) {
        base = 10;
    } else {
        return 0;
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Unsigned arithmetic wraps: a longer number leaves its low 64 bits. The
    // digits end at a suffix such as "UL".
    uint64_t number = 0;
    for (const char c : text) {
        const int digit = base == 16 ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) {
            break;
        }
        number = number * base + static_cast<uint64_t>(digit);
    }
    return negative ? uint64_t(0) - number : number;
}

uint64_t ParamCodedNumber(std::string_view text, uint32_t dataTypeCode)
{
    const auto type = static_cast<ParamDataType>(dataTypeCode);
    // Hexadecimal text is taken as the raw bit pattern even for floating-point types, so for
    // Float32 both "1.5" and "0x3FC00000" give 0x3FC00000.
    if ((type != ParamDataType::Float32 && type != ParamDataType::Float64) || IsHexLiteral(text)) {
        return ParseParamValueText(text);
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be a finite number. Left-over characters, a number out of range, "inf"
    // and "nan" drop to the integer reading, so "12UL" gives the integer 12 and not the bits of
    // 12.0.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return ParseParamValueText(text);
    }
    if (type == ParamDataType::Float32) {
        // Beyond the largest float the value is an infinity, as IEEE 754
        // rounds it; the conversion itself is not defined for it.
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        const float single = std::fabs(value) <= double(std::numeric_limits<float>::max()) ? static_cast<float>(value)
                             : value > 0                                                    ? kInfinity
                                                                                            : -kInfinity;
        uint32_t bits = 0;
        // Copying the bytes is the defined way to get at the bit pattern; a cast between pointer
        // types would break the aliasing rules.
        std::memcpy(&bits, &single, sizeof bits);
        return bits;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ---- Data types ------------------------------------------------------------------------

namespace {

// The index of the first rule that holds for the type name; none: the count.
size_t DataTypeRuleOf(std::string_view text)
{
    // The type names of the files are short: upper-cased on the stack.
    char small[64];
    std::string large;
    std::string_view upper;
    if (text.size() <= sizeof small) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            small[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        upper = std::string_view(small, text.size());
    } else {
        large = ToUpper(text);
        upper = large;
    }
    for (size_t i = 0; i < std::size(kDataTypeRules); ++i) {
        const DataTypeRule& rule = kDataTypeRules[i];
        // Partial matching lets prefixed names through, as "A_UINT32" matches "UINT32". The exact
        // rules do not: "uint" is a byte field, but "A_UINT" matches no row.
        if (rule.exact ? upper == rule.text : upper.find(rule.text) != std::string_view::npos) {
            return i;
        }
    }
    return std::size(kDataTypeRules);
}

// DataTypeRuleOf for the last names asked for on this thread: a file uses a
// handful of type names for all its parameters. Plain data: a thread-local
// object with a destructor would keep the shared library from being unloaded
// once a thread that outlives it has read a description.
size_t RememberedDataTypeRuleOf(std::string_view text)
{
    constexpr size_t kLongest = 64;
    struct Remembered {
        char text[kLongest];
        size_t size;
        size_t rule;
    };
    // Eight slots used in rotation, the oldest being overwritten first. Each thread has its own,
    // so no lock is needed; a size of 0 marks a slot not yet filled.
    thread_local Remembered remembered[8] = {};
    thread_local size_t next = 0;
    for (const Remembered& entry : remembered) {
        if (entry.size != 0 && entry.size == text.size() && std::string_view(entry.text, entry.size) == text) {
            return entry.rule;
        }
    }
    const size_t rule = DataTypeRuleOf(text);
    // Names longer than a slot are looked up afresh on each call, and an empty name is left out
    // because its size would mark the slot as unfilled.
    if (!text.empty() && text.size() <= kLongest) {
        Remembered& entry = remembered[next];
        std::copy(text.begin(), text.end(), entry.text);
        entry.size = text.size();
        entry.rule = rule;
        next = (next + 1) % std::size(remembered);
    }
    return rule;
}

} // namespace

ParamDataTypeRule FindParamDataTypeRule(std::string_view text)
{
    const size_t index = RememberedDataTypeRuleOf(text);
    // An unknown name is no error: it gives the code None without a default length.
    if (index >= std::size(kDataTypeRules)) {
        return {static_cast<uint32_t>(ParamDataType::None), 0, false};
    }
    const DataTypeRule& rule = kDataTypeRules[index];
    return {static_cast<uint32_t>(rule.code), rule.defaultBits, rule.isSigned};
}

uint32_t ParseParamDataType(CParam& param, std::string_view text)
{
    return ApplyParamDataTypeRule(param, FindParamDataTypeRule(text));
}

uint32_t CParam::ComputeBitLength() const
{
    return ClampToLength(ComputeBitLengthAt(*this, 0));
}

void CParam::CompleteDataType()
{
    if (bitLength == 0) {
        bitLength = ComputeBitLength();
    }
    // Seen as a signed number, lengths above 2147483647 turn negative, so they are left without a
    // type just like a length of 0.
    if (static_cast<int32_t>(bitLength) <= 0) {
        return;
    }
    // The type is the next standard width that holds the length: 12 bits give "INT16" or "UINT16"
    // by sign. Above 64 bits no width is added, and the rule table reads a bare "UINT" as a byte
    // field.
    if (baseDataType.empty()) {
        std::string text = isSigned ? "INT" : "UINT";
        if (bitLength <= 8) {
            text += "8";
        } else if (bitLength <= 16) {
            text += "16";
        } else if (bitLength <= 32) {
            text += "32";
        } else if (bitLength <= 64) {
            text += "64";
        }
        baseDataType = text;
    }
    // Has to follow the step above, since the code is derived from the base type's name. A code
    // that is already set is kept.
    if (dataTypeCode == 0) {
        dataTypeCode = ParseParamDataType(*this, baseDataType);
    }
    // The display text is rebuilt on each call from the base type; with a maximum of 4 elements,
    // "UINT8" becomes "UINT8[4]".
    if (arraySizeMax > 1) {
        dataType = baseDataType.str() + "[" + std::to_string(arraySizeMax) + "]";
    } else {
        dataType = baseDataType;
    }
}

void CParam::SumChildBitLengths()
{
    uint64_t sum = 0;
    for (const auto& child : GetChildren()) {
        // Children that are not of fixed kind count with their minimum size. A fixed child counts
        // once per minimum element, so 8 bits with 4 elements add 32; if either array size is 0 it
        // counts once.
        if (child->fieldKind != ParamFieldKind::Fixed) {
            sum += child->MinimumBits();
            continue;
        }
        const bool noSize = child->arraySizeMin == 0 || child->arraySizeMax == 0;
        sum += uint64_t(child->bitLength) * (noSize ? 1 : diag_limits::ArrayFactor(child->arraySizeMin));
    }
    // Replaces the earlier length. If the sum is 0, CompleteDataType tries again with the lengths
    // of deeper levels.
    bitLength = ClampToLength(sum);
    CompleteDataType();
}

void CParam::ResolveProxy()
{
    ResolveProxyAt(0);
}

void CParam::ResolveProxyAt(uint32_t depth)
{
    // The same nesting limit as for the length sum; parameters below it keep their types.
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    // (A type shorter than the word cannot hold it.)
    if (type.size() >= 5 && ToUpper(type).find("PROXY") != std::string::npos) {
        baseDataType = "PROXY";
        dataTypeCode = static_cast<uint32_t>(ParamDataType::Proxy);
    }
    if (!HasLists()) {
        return;
    }
    for (const auto& child : GetChildren()) {
        child->ResolveProxyAt(depth + 1);
    }
    for (const auto& selected : GetCases()) {
        selected->ResolveProxyAt(depth + 1);
    }
}

// ---- Placement ------------------------------------------------------------------------

void CParam::PlaceAfter(const CParam* previous, bool dataTypeMode)
{
    // The first parameter has no predecessor to follow, so positions not given, which are
    // negative, become 0. Each later call needs a predecessor that is already placed, so call this
    // in message order.
    if (previous == nullptr) {
        if (bitPosition < 1) {
            bitPosition = 0;
        }
        if (bytePosition <= 0) {
            bytePosition = 0;
        }
        return;
    }
    // In 64 bits: lengths and array sizes come from the file.
    const int64_t previousBit = previous->bitPosition;
    const int64_t previousByte = previous->bytePosition;
    const int64_t previousLength = previous->bitLength;
    // Where the predecessor ends: after all its elements when it is an array.
    const int64_t previousEnd =
        previousBit + previousLength * int64_t(diag_limits::ArrayFactor(previous->arraySizeMin));
    int64_t bit = bitPosition;
    int64_t byte = bytePosition;
    // A negative bit means that none was given, and in data type mode 0 means so too. If the byte
    // was given, only the offset within a byte is kept: after a predecessor of 12 bits from bit 0,
    // byte 5 without a bit becomes byte 5, bit 4.
    if (bit < 0 || (bit == 0 && dataTypeMode)) {
        bit = previousEnd;
        if (byte >= 0 && !dataTypeMode) {
            bit &= 7;
        }
    }
    // Without a byte, the bit is counted from the start of the message until the carry below
    // splits it again.
    if (byte < 0 || (byte == 0 && dataTypeMode)) {
        byte = 0;
        bit += previousByte * 8;
    }
    // Byte 0 with bit 0, or a byte before the predecessor's, is not taken as a position; the
    // parameter follows directly instead. Byte 1 after an 8-bit predecessor at byte 2 thus ends up
    // at byte 3.
    if ((byte == 0 && bit == 0) || byte < previousByte) {
        byte = previousByte;
        bit = previousEnd;
    }
    // Carries whole bytes over so that the bit stays below 8: byte 2 with bit 12 becomes byte 3,
    // bit 4.
    if (bit >= 8) {
        byte += bit / 8;
        bit %= 8;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Extreme lengths from a file saturate here instead of wrapping to a wrong position when
    // narrowed to 32 bits.
    bytePosition = static_cast<int32_t>(std::clamp(byte, kMin, kMax));
    bitPosition = static_cast<int32_t>(std::clamp(bit, kMin, kMax));
}
