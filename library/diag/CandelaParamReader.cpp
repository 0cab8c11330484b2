// The CANdela reader's components and data types: one message component
// element becomes one param with its children and value table.
#include "diag/CParam.h"

#include "diag/CandelaReadContext.h"
#include "diag/DiagLimits.h"
#include "quarvel/DiagTypes.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kMaxBitLength = static_cast<uint32_t>(diag_limits::MaxMessageBits);
constexpr uint32_t kMaxArraySize = diag_limits::MaxArraySize;

// The kinds of the component table and the kinds read like them (a proxy
// filled from domain data like a simple proxy, an iteration counted by
// another field like one that ends with the message, alternative layouts of
// the same bytes, and the data of an identifier declared elsewhere); others
// are read by their data type.
constexpr std::string_view kTableKinds[] = {
    "CONSTCOMP",   "GAPDATAOBJ",  "SIMPLEPROXYCOMP", "DOMAINDATAPROXYCOMP", "MUXCOMP", "STATUSDTCPROXYCOMP",
    "EOSITERCOMP", "NUMITERCOMP", "CONTENTCOMP",     "UNION",               "DIDDATAREF",
};

bool IsTableKind(std::string_view kind)
{
    for (std::string_view listed : kTableKinds) {
        if (kind == listed) {
            return true;
        }
    }
    return false;
}

// Elements such as "NAME" or "QUAL" can never give a valid param; they are
// passed over before anything is made of them.
bool CanBeComponent(const NanoXML& element)
{
    const NanoXmlString& kind = element.GetName();
    if (kind.empty()) {
        return false;
    }
    if (IsTableKind(kind) || kind == "STATICCOMP" || kind == "STRUCT") {
        return true;
    }
    const NanoXmlString* dtref = element.FindAttribute("dtref");
    return dtref != nullptr && !dtref->empty();
}

CandelaLabel Label(const char* kind, const NanoXML& element)
{
    return CandelaLabel{kind, &element};
}

uint32_t MaxNesting(const CandelaReadContext& context)
{
    return context.build != nullptr ? context.build->Limits().maxNesting : CandelaReadLimits().maxNesting;
}

// Counts one component level while it is read.
class NestingLevel {
public:
    explicit NestingLevel(CandelaReadContext& context) : context_(context) { ++context_.nesting; }
    ~NestingLevel() { --context_.nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    CandelaReadContext& context_;
};

// An attribute that is absent or empty leaves the text as it is.
template <typename Text>
void ReadText(const NanoXML& element, const char* attribute, Text& text)
{
    const NanoXmlString* value = element.FindAttribute(attribute);
    if (value != nullptr && !value->empty()) {
        text = *value;
    }
}

void ReadDisplayFormat(std::string_view code, uint32_t& displayFormat)
{
    if (code == "hex") {
        displayFormat = static_cast<uint32_t>(ParamDisplayFormat::Hex);
    } else if (code == "dec") {
        displayFormat = static_cast<uint32_t>(ParamDisplayFormat::Dec);
    } else if (code == "flt") {
        displayFormat = static_cast<uint32_t>(ParamDisplayFormat::Float);
    } else if (code == "text" || code == "txt") {
        displayFormat = static_cast<uint32_t>(ParamDisplayFormat::Text);
    }
}

// A real attribute sets its field and the linear-conversion flag.
void ReadScaling(const NanoXML& element, const char* attribute, CParam& param, double ParamCoding::*field)
{
    const NanoXmlString* value = element.FindAttribute(attribute);
    if (value != nullptr && !value->empty()) {
        ParamCoding& coding = param.Coding();
        coding.*field = ReadCandelaReal(*value);
        coding.linearConversion = 1;
    }
}

// False, with a warning, when components are nested too deep below what to
// read one more level.
bool MayNest(CandelaReadContext& context, const CandelaLabel& what)
{
    if (context.nesting < MaxNesting(context)) {
        return true;
    }
    context.Warn("CANDELA Warning: components nested deeper than " + std::to_string(MaxNesting(context)) +
                 " levels in " + what.Text() + "; the deeper ones are not read\r\n");
    return false;
}

// Each child element of source, in order, as a child param of param, placed
// after the one appended before it.
void ReadChildParams(CParam& param, const NanoXML& source, const CandelaLabel& what)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    if (!MayNest(context, what)) {
        return;
    }
    const CParam* previous = nullptr;
    CandelaSiblings siblings;
    for (const NanoXML* child : source.GetChildren()) {
        if (context.IsExhausted()) {
            break;
        }
        std::unique_ptr<CParam> read = CParam::ReadCandelaComponent(param.GetOwner(), &param, child);
        if (!read || !read->isValid) {
            continue;
        }
        read->PlaceAfter(previous, context.IsDataTypeMode());
        CParam* added = param.AddChild(std::move(read));
        siblings.Add(*child, added);
        previous = added;
    }
    siblings.LinkCounts();
}

// ReadChildParams of an element that references lead back to: an element
// whose children are being read further up gives none.
void ExpandChildParams(CParam& param, const NanoXML& source, const CandelaLabel& what)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    if (context.IsExpanding(&source)) {
        context.Warn("CANDELA Warning: " + what.Text() + " contains itself; the inner one has no children\r\n");
        return;
    }
    CandelaExpansion expansion(context, &source);
    ReadChildParams(param, source, what);
}

// The members of a union, alternative layouts of the same bytes: each a case
// of the param, at the param's own position. The param takes the length of
// its first case, as a multiplexed field takes the length of the case chosen.
void ReadUnionMembers(CParam& param, const NanoXML& element)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    if (!MayNest(context, Label("union", element))) {
        return;
    }
    CandelaSiblings members;
    for (const NanoXML* child : element.GetChildren()) {
        if (context.IsExhausted()) {
            return;
        }
        std::unique_ptr<CParam> member = CParam::ReadCandelaComponent(param.GetOwner(), &param, child);
        if (member && member->isValid) {
            members.Add(*child, param.AddCase(std::move(member)));
        }
    }
    members.LinkCounts();
    param.isConditional = true;
    param.SelectOwnCase(0);
}

// The data of an identifier that a "DIDDATAREF" names: the members of the
// "DID"'s structure, as children of the param.
void ReadIdentifierData(CParam& param, const NanoXML& element)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    const std::string reference = element.GetAttribute("didRef");
    param.dtrefId = reference;
    const NanoXML* identifier = context.FindDid(reference);
    if (identifier == nullptr) {
        context.Warn("CANDELA Warning: data identifier \"" + reference + "\" of " +
                     Label("component", element).Text() + " is not declared; its data is not read\r\n");
        return;
    }
    if (param.name.empty()) {
        param.name = GetCandelaText(identifier->FindChild(std::string_view("NAME")));
    }
    if (param.qualifier.empty()) {
        param.qualifier = GetCandelaChildText(identifier, "QUAL");
    }
    if (const NanoXML* structure = identifier->FindChild(std::string_view("STRUCTURE"))) {
        ExpandChildParams(param, *structure, Label("data identifier", *identifier));
    }
}

void AddEntry(CParam& param, std::string text, uint32_t start, uint32_t end, const NanoXML& element)
{
    if (!CandelaReadContext::Current().TakeObject()) {
        return;
    }
    auto entry = std::make_unique<CVTabValue>(std::move(text), start, end);
    entry->xmlLocation.SetElement(&element, "id");
    param.AddVTabValue(std::move(entry));
}

// The children of a fault-memory multiplexer: the first case of the
// instance's multiplexer content that the template's proxy names.
void ReadFaultMemoryCases(CParam& param, const NanoXML& mux)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    const std::string id = mux.GetAttribute("id");
    if (id.empty() || context.FaultMemoryTemplate == nullptr || context.DiagInst == nullptr) {
        return;
    }
    const std::string templateRef = context.DiagInst->GetAttribute("tmplref");
    if (templateRef.empty() || templateRef != context.FaultMemoryTemplate->GetAttribute("id")) {
        return;
    }
    const std::string dest = mux.GetAttribute("dest");
    const NanoXML* proxy = nullptr;
    for (const NanoXML* child : context.FaultMemoryTemplate->GetChildren()) {
        if (child->GetName() != "SHPROXY" || child->GetAttribute("dest") != dest) {
            continue;
        }
        if (child->FindChildByAttribute("PROXYCOMPREF", "idref", id, 0) != nullptr) {
            proxy = child;
            break;
        }
    }
    const std::string proxyId = proxy != nullptr ? proxy->GetAttribute("id") : std::string();
    if (proxyId.empty()) {
        return;
    }
    const NanoXML* content = context.DiagInst->FindChildByAttribute("", "shproxyref", proxyId, 0);
    const NanoXML* muxType = content != nullptr ? content->FindChild(std::string_view("MUXDT")) : nullptr;
    const NanoXML* firstCase = muxType != nullptr ? muxType->FindChild(std::string_view("CASE")) : nullptr;
    const NanoXML* structure = firstCase != nullptr ? firstCase->FindChild(std::string_view("STRUCTURE")) : nullptr;
    // Content that holds its cases as containers ("MUXCOMPCONT") gives its first one.
    if (structure == nullptr && muxType == nullptr && content != nullptr) {
        structure = content->FindChild(std::string_view("SIMPLECOMPCONT"));
    }
    if (structure != nullptr) {
        CandelaReadContext::Current().NoteContentUsed(content);
        ExpandChildParams(param, *structure, Label("multiplexer", mux));
    }
}

// The children of a DTC status component: one per element of the status mask;
// the value text, when still empty, the mask of the children set to "1".
void ReadStatusBits(CParam& param)
{
    const NanoXML* mask = CandelaReadContext::Current().DtcStatusMask;
    if (mask == nullptr) {
        return;
    }
    ExpandChildParams(param, *mask, CandelaLabel{"the DTC status mask", nullptr});
    uint32_t bits = 0;
    const auto& children = param.GetChildren();
    // Bits beyond 31 have no place in the 32-bit mask.
    for (size_t i = 0; i < children.size() && i < 32; ++i) {
        if (children[i]->valueStr == "1") {
            bits |= uint32_t(1) << i;
        }
    }
    if (param.valueStr.empty()) {
        param.valueStr = std::to_string(bits);
    }
}

// A structure data type whose coded value is a field of a fixed size is
// that many elements long, and its members fill it once; one of a varying
// size is as long as its members.
void SizeStructure(CParam& param, const NanoXML& dataType)
{
    const NanoXML* coded = dataType.FindChild(std::string_view("CVALUETYPE"));
    if (coded == nullptr || CandelaAttribute(*coded, "qty") != "field") {
        return;
    }
    const std::string_view minimum = CandelaAttribute(*coded, "minsz");
    const bool fixed = !minimum.empty() && minimum == CandelaAttribute(*coded, "maxsz");
    const uint64_t bits = fixed ? uint64_t(param.bitLength) * diag_limits::ArrayFactor(param.arraySizeMin) : 0;
    param.bitLength = static_cast<uint32_t>(std::min<uint64_t>(bits, kMaxBitLength));
    param.arraySizeMin = 1;
    param.arraySizeMax = 1;
}

// Components of no kind of the table: by their data type reference.
void ReadGeneralComponent(CParam& param, const NanoXML& element)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    const NanoXmlString& kind = element.GetName();
    ReadText(element, "def", param.valueStr);
    if (param.valueStr.empty() && kind == "DTCSTATUSBITGROUP") {
        const std::string_view conversion = CandelaAttribute(element, "conv");
        if (conversion == "req") {
            param.valueStr = "1";
        } else if (conversion == "optno") {
            param.valueStr = "0";
        }
    }
    param.dtrefId = element.GetAttribute("dtref");
    if (!param.dtrefId.empty()) {
        param.isValid = true;
        if (const NanoXML* dataType = context.FindDataType(param.dtrefId.str())) {
            param.ReadCandelaDataType(dataType);
            for (const NanoXML* child : dataType->GetChildren()) {
                if (child->GetName() != "TEXTMAP") {
                    continue;
                }
                const NanoXML* text = child->FindChild(std::string_view("TEXT"));
                if (text != nullptr) {
                    AddEntry(param, GetCandelaText(text), ParseCUnsigned32InBase(CandelaAttribute(*child, "s"), 10),
                             ParseCUnsigned32InBase(CandelaAttribute(*child, "e"), 10), *child);
                }
            }
            if (dataType->GetName().find("STRUCT") != std::string::npos) {
                ExpandChildParams(param, *dataType, Label("data type", *dataType));
                SizeStructure(param, *dataType);
            } else {
                // The layouts of a multiplexed data type are not read; the first is named.
                for (const NanoXML* child : dataType->GetChildren()) {
                    if (child->GetName() == "STRUCTURE" || child->GetName() == "CASE") {
                        context.NoteNotRead(*child);
                        break;
                    }
                }
            }
        }
    } else if (kind == "STATICCOMP") {
        ReadCandelaSize(element, "bl", kMaxBitLength, Label("component", element), param.bitLength);
        ReadText(element, "v", param.valueStr);
        param.isValid = true;
    } else {
        param.isValid = false;
    }
    if (kind == "STRUCT") {
        ReadChildParams(param, element, Label("component", element));
        param.isValid = true;
    }
}

// A component whose "dest" is "dtc" takes the fault-memory records of its
// instance as data type and value table.
void ReadFaultMemoryRecords(CParam& param, const NanoXML& element)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    const NanoXML* instance = context.DiagInst;
    if (instance == nullptr || CandelaAttribute(element, "dest") != "dtc") {
        return;
    }
    const NanoXML* records = instance->FindChildByAttribute("RECORDDATAOBJ", "rtSpec", "faultMemory", 1);
    const NanoXML* recordType = records != nullptr ? records->FindChild(std::string_view("RECORDDT")) : nullptr;
    if (recordType == nullptr) {
        return;
    }
    context.NoteContentUsed(records);
    param.ReadCandelaDataType(recordType);
    for (const NanoXML* record : recordType->GetChildren()) {
        if (record->GetName() == "RECORD") {
            const uint32_t value = ParseCUnsigned32(CandelaAttribute(*record, "v"));
            AddEntry(param, GetCandelaText(record->FindChild(std::string_view("TEXT"))), value, value, *record);
        }
    }
}

} // namespace

namespace {

// A field of the message's stream and the bit it starts at, counted from the
// message's first bit.
struct StreamField {
    CParam* param;
    int64_t start;
};

// Collects the fields of params, whose byte positions count from byte
// startByte of the message, and of the structures among them, each
// structure's members moved on by the structure's bit position.
void CollectStream(const CParam::ParamList& params, int64_t startByte, uint32_t depth,
                   std::vector<StreamField>& fields)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    for (const auto& param : params) {
        if (param->bytePosition < 0 || param->bitPosition < 0) {
            continue;
        }
        const int64_t byte = startByte + param->bytePosition;
        fields.push_back({param.get(), byte * 8 + param->bitPosition});
        if (param->GetChildren().empty() || param->isConditional) {
            continue;
        }
        for (const auto& member : param->GetChildren()) {
            if (param->bitPosition == 0 || member->bytePosition < 0 || member->bitPosition < 0) {
                continue;
            }
            const int64_t bit = int64_t(member->bitPosition) + param->bitPosition;
            constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
            member->bytePosition = static_cast<int32_t>(std::min(member->bytePosition + bit / 8, kMax));
            member->bitPosition = static_cast<int32_t>(bit % 8);
        }
        CollectStream(param->GetChildren(), byte, depth + 1, fields);
    }
}

// A field of one value (no structure or case) whose bits lie in the stream.
bool IsStreamLeaf(const CParam& param)
{
    return param.GetChildren().empty() && param.GetCases().empty();
}

} // namespace

void KeepCandelaHighLowRuns(const std::vector<std::unique_ptr<CParam>>& params)
{
    std::vector<StreamField> fields;
    CollectStream(params, 0, 0, fields);
    // Where each field of one value starts, in order, for the fields that
    // share a byte with the end of another.
    std::vector<int64_t> starts;
    starts.reserve(fields.size());
    for (const StreamField& field : fields) {
        if (IsStreamLeaf(*field.param) || field.param->isConditional) {
            starts.push_back(field.start);
        }
    }
    std::sort(starts.begin(), starts.end());
    for (const StreamField& field : fields) {
        CParam& member = *field.param;
        const bool shape = IsStreamLeaf(member) && member.isBitStream &&
                           member.byteOrder == static_cast<uint32_t>(ParamByteOrder::HighLow) &&
                           member.fieldKind == ParamFieldKind::Fixed &&
                           diag_limits::ArrayFactor(member.arraySizeMin) == 1 && field.start % 8 == 0 &&
                           member.bitLength > 8 && member.bitLength % 8 != 0;
        if (!shape) {
            continue;
        }
        // The bits of its last byte: from lastByte up to byteEnd; the field
        // itself starts a byte or more before.
        const int64_t lastByte = (field.start + member.bitLength - 1) / 8 * 8;
        const int64_t byteEnd = lastByte + 8;
        const auto next = std::lower_bound(starts.begin(), starts.end(), lastByte);
        if (next == starts.end() || *next >= byteEnd) {
            member.isBitStream = false;
        }
    }
}

void CandelaSiblings::LinkCounts() const
{
    const CandelaReadContext& context = CandelaReadContext::Current();
    for (const auto& [element, list] : read_) {
        const std::string id(list->GetCoding().countId.view());
        if (list->fieldKind != ParamFieldKind::SetCountItems || id.empty()) {
            continue;
        }
        CParam* count = nullptr;
        const NanoXML* countElement = nullptr;
        for (const auto& [other, param] : read_) {
            if (param != list && CandelaAttribute(*other, "id") == id) {
                count = param;
                countElement = other;
                break;
            }
        }
        const bool wholeNumber = count != nullptr && count->fieldKind == ParamFieldKind::Fixed &&
                                 count->GetChildren().empty() && count->GetCases().empty() &&
                                 count->bitLength > 0 && count->bitLength <= 64;
        const char* problem = count == nullptr                       ? "is no component beside it"
                              : !wholeNumber                         ? "is no whole number"
                              : !count->GetCoding().countId.empty() ? "counts another list"
                                                                     : nullptr;
        if (problem != nullptr) {
            context.Warn("CANDELA Warning: the count \"" + id + "\" that " + Label("component", *element).Text() +
                         " names " + problem + "; its items are sent without a count\r\n");
            list->Coding().countId = std::string_view();
            continue;
        }
        // A mask that keeps some bits of the component for other uses is not
        // applied: the count is the whole component.
        uint32_t mask = 0;
        const std::string_view maskText = CandelaAttribute(*element, "selbm");
        const uint32_t countBits = count->bitLength >= 32 ? ~uint32_t(0) : (uint32_t(1) << count->bitLength) - 1;
        if (!maskText.empty() && count->bitLength <= 32 && ReadCandelaStrictUnsigned(maskText, mask) &&
            (mask & countBits) != countBits) {
            context.Warn("CANDELA Warning: the bit mask \"" + std::string(maskText) + "\" of the count of " +
                         Label("component", *element).Text() + " is not applied; all " +
                         std::to_string(count->bitLength) + " bits of " + Label("component", *countElement).Text() +
                         " count its items\r\n");
        }
        count->Coding().countId = id;
        count->valueStr = list->valueStr;
    }
}

std::unique_ptr<CParam> CParam::ReadCandelaComponent(CUDSFunction* owner, CParam* parent, const NanoXML* element)
{
    if (element == nullptr) {
        return nullptr;
    }
    auto param = std::make_unique<CParam>(owner, parent, std::string());
    // Components follow each other bit by bit, whatever their byte order.
    param->isBitStream = true;
    CandelaReadContext& context = CandelaReadContext::Current();
    if (!CanBeComponent(*element)) {
        if (!element->GetName().empty() && !IsCandelaDescription(element->GetName())) {
            context.NoteNotRead(*element);
        }
        param->isValid = false;
        return param;
    }
    if (!context.TakeObject()) {
        param->isValid = false;
        return param;
    }
    NestingLevel level(context);
    const NanoXmlString& kind = element->GetName();
    const CandelaLabel label = Label("component", *element);
    param->xmlLocation.SetElement(element, "id");
    param->type = kind;
    param->isOptional = CandelaAttribute(*element, "must") == "0";
    param->qualifier = GetCandelaChildText(element, "QUAL");
    param->name = GetCandelaText(element->FindChild(std::string_view("NAME")));

    if (kind == "CONSTCOMP") {
        ReadCandelaSize(*element, "bl", kMaxBitLength, label, param->bitLength);
        ReadText(*element, "v", param->valueStr);
    } else if (kind == "GAPDATAOBJ") {
        ReadCandelaSize(*element, "bl", kMaxBitLength, label, param->bitLength);
    } else if (kind == "SIMPLEPROXYCOMP" || kind == "DOMAINDATAPROXYCOMP") {
        ReadCandelaSize(*element, "minbl", kMaxBitLength, label, param->bitLength);
        ReadText(*element, "v", param->valueStr);
    } else if (kind == "MUXCOMP") {
        ReadFaultMemoryCases(*param, *element);
        if (param->GetChildren().empty() && param->bitLength == 0) {
            ReadCandelaSize(*element, "minbl", kMaxBitLength, label, param->bitLength);
        }
    } else if (kind == "STATUSDTCPROXYCOMP") {
        ReadCandelaSize(*element, "minbl", kMaxBitLength, label, param->bitLength);
        ReadText(*element, "v", param->valueStr);
        if (CandelaAttribute(*element, "dest") == "dtcStatus") {
            ReadStatusBits(*param);
        }
    } else if (kind == "EOSITERCOMP" || kind == "NUMITERCOMP") {
        ReadCandelaSize(*element, "minNumOfItems", kMaxArraySize, label, param->arraySizeMin);
        if (ReadCandelaSize(*element, "maxNumOfItems", kMaxArraySize, label, param->arraySizeMax)) {
            param->hasItemMaximum = true;
        } else {
            param->arraySizeMax = 65535;
        }
        ReadChildParams(*param, *element, label);
        // The number of items is the user's to set; it starts at the minimum.
        param->fieldKind = ParamFieldKind::SetCountItems;
        param->valueStr = std::to_string(param->arraySizeMin);
        // The component that counts the items, found among the list's
        // siblings once they are read (CandelaSiblings).
        const std::string_view countReference = CandelaAttribute(*element, "selref");
        if (kind == "NUMITERCOMP" && !countReference.empty()) {
            param->Coding().countId = countReference;
        }
    } else if (kind == "CONTENTCOMP") {
        const NanoXML* content = element->FindChild(std::string_view("SIMPLECOMPCONT"));
        ReadChildParams(*param, content != nullptr ? *content : *element, label);
    } else if (kind == "UNION") {
        ReadUnionMembers(*param, *element);
    } else if (kind == "DIDDATAREF") {
        ReadIdentifierData(*param, *element);
    } else {
        ReadGeneralComponent(*param, *element);
    }
    if (!param->isValid) {
        return param;
    }
    ReadFaultMemoryRecords(*param, *element);
    param->CompleteDataType();
    return param;
}

void CParam::ReadCandelaDataType(const NanoXML* typeElement)
{
    if (typeElement == nullptr) {
        return;
    }
    const CandelaReadContext& context = CandelaReadContext::Current();
    const CandelaLabel label = Label("data type", *typeElement);
    if (name.empty()) {
        name = GetCandelaText(typeElement->FindChild(std::string_view("NAME")));
    }
    if (qualifier.empty()) {
        qualifier = GetCandelaChildText(typeElement, "QUAL");
    }
    const std::string mask = typeElement->GetAttribute("bm");
    if (!mask.empty()) {
        uint32_t value = 0;
        if (ReadCandelaStrictUnsigned(mask, value)) {
            bitMask = value;
        } else {
            context.Warn("CANDELA Warning: bit mask \"" + mask + "\" in " + label.Text() +
                         " is no unsigned 32-bit decimal number; the mask stays\r\n");
        }
    }
    if (const NanoXML* coded = typeElement->FindChild(std::string_view("CVALUETYPE"))) {
        const std::string_view order = CandelaAttribute(*coded, "bo");
        if (order == "21") {
            byteOrder = static_cast<uint32_t>(ParamByteOrder::HighLow);
        } else if (order == "12") {
            byteOrder = static_cast<uint32_t>(ParamByteOrder::LowHigh);
        } else if (!order.empty()) {
            context.Warn("CANDELA Warning: unknown byte order \"" + std::string(order) + "\" in " + label.Text() +
                         "\r\n");
        }
        const std::string_view encoding = CandelaAttribute(*coded, "enc");
        if (encoding == "asc") {
            dataTypeCode = static_cast<uint32_t>(ParamDataType::Ascii);
        } else if (encoding == "utf") {
            dataTypeCode = static_cast<uint32_t>(ParamDataType::Utf8String);
        }
        ReadDisplayFormat(CandelaAttribute(*coded, "df"), displayFormat);
        ReadCandelaSize(*coded, "bl", kMaxBitLength, label, bitLength);
        isSigned = CandelaAttribute(*coded, "sig") == "1";
        // A field keeps the length of one element; its sizes count the elements.
        if (CandelaAttribute(*coded, "qty") == "field") {
            ReadCandelaSize(*coded, "minsz", kMaxArraySize, label, arraySizeMin);
            ReadCandelaSize(*coded, "maxsz", kMaxArraySize, label, arraySizeMax);
            if (arraySizeMin == 0 && (arraySizeMax == 255 || arraySizeMax == 65535)) {
                arraySizeMin = 1;
                arraySizeMax = 1;
            }
        }
        if (qualifier.find("ASCII") != std::string::npos && qualifier.find("nullterm") != std::string::npos) {
            ++arraySizeMin;
            ++arraySizeMax;
        }
    }
    const NanoXML* physical = typeElement->FindChild(std::string_view("PVALUETYPE"));
    const NanoXML* unitElement = physical != nullptr ? physical->FindChild(std::string_view("UNIT")) : nullptr;
    if (unitElement != nullptr) {
        unit = unitElement->GetText();
        ReadDisplayFormat(CandelaAttribute(*physical, "df"), displayFormat);
    }
    if (const NanoXML* conversion = typeElement->FindChild(std::string_view("COMP"))) {
        ReadScaling(*conversion, "f", *this, &ParamCoding::factor);
        ReadScaling(*conversion, "div", *this, &ParamCoding::divisor);
        ReadScaling(*conversion, "o", *this, &ParamCoding::offset);
        const std::string_view lower = CandelaAttribute(*conversion, "s");
        if (!lower.empty()) {
            Coding().lowerLimit = ParseCUnsigned32(lower);
        }
        const std::string_view upper = CandelaAttribute(*conversion, "e");
        if (!upper.empty()) {
            Coding().upperLimit = ParseCUnsigned32(upper);
        }
    }
}
