#include "diag/CandelaReadContext.h"

#include "xml/NanoXML.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigitOfBase(char c, int base)
{
    if (c >= '0' && c <= '9') {
        return c - '0' < base;
    }
    if (base == 16) {
        return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    return false;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
}

// A number after blanks and one sign: its magnitude (saturated), its sign and
// whether it overflowed 64 bits.
struct ScannedNumber {
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
};

// autoBase: "0x"/"0X" before a hex digit selects base 16, a leading "0" base 8.
ScannedNumber ScanNumber(std::string_view text, bool autoBase)
{
    ScannedNumber number;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (autoBase && i < text.size() && text[i] == '0') {
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && IsDigitOfBase(text[i + 2], 16)) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    for (; i < text.size() && IsDigitOfBase(text[i], base); ++i) {
        const uint64_t digit = static_cast<uint64_t>(DigitValue(text[i]));
        if (number.magnitude > (kMax - digit) / static_cast<uint64_t>(base)) {
            number.overflow = true;
            number.magnitude = kMax;
        } else if (!number.overflow) {
            number.magnitude = number.magnitude * static_cast<uint64_t>(base) + digit;
        }
    }
    return number;
}

// The 32-bit rule of an unsigned conversion.
uint32_t ToUnsigned32(const ScannedNumber& number)
{
    if (number.overflow || number.magnitude > std::numeric_limits<uint32_t>::max()) {
        return std::numeric_limits<uint32_t>::max();
    }
    const uint32_t value = static_cast<uint32_t>(number.magnitude);
    return number.negative ? uint32_t(0) - value : value;
}

} // namespace

// ---- Build state ----------------------------------------------------------------------------

CandelaBuildState::CandelaBuildState(CandelaReadLimits limits, uint64_t elements) : limits_(limits)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t perElement = limits.objectsPerElement;
    const uint64_t forElements = perElement != 0 && elements > kMax / perElement ? kMax : elements * perElement;
    maxObjects_ = forElements > kMax - limits.baseObjects ? kMax : limits.baseObjects + forElements;
}

void CandelaBuildState::Warn(const std::string& line)
{
    if (written_.insert(line).second) {
        log_ += line;
    }
}

bool CandelaBuildState::TakeObject()
{
    if (objects_ >= maxObjects_) {
        if (!exhausted_) {
            exhausted_ = true;
            log_ += "CANDELA ERROR: the description makes more than " + std::to_string(maxObjects_) +
                    " objects; the rest of it is not read\r\n";
        }
        return false;
    }
    ++objects_;
    return true;
}

// ---- Context ------------------------------------------------------------------------------

CandelaReadContext& CandelaReadContext::Current()
{
    thread_local CandelaReadContext context;
    return context;
}

void CandelaReadContext::Open(const NanoXML* root, CandelaBuildState& state)
{
    Clear();
    build = &state;
    const NanoXML* document = root != nullptr ? root->FindChild(std::string_view("ECUDOC")) : nullptr;
    if (document == nullptr) {
        return;
    }
    Ecu = document->FindChild(std::string_view("ECU"));
    Templates = document->FindChild(std::string_view("DCLTMPLS"));
    DataTypes = document->FindChild(std::string_view("DATATYPES"));
    DtcStatusMask = document->FindChild(std::string_view("DTCSTATUSMASK"));
    ProtocolServices = document->FindChild(std::string_view("PROTOCOLSERVICES"));
    if (Templates != nullptr) {
        FaultMemoryTemplate = Templates->FindChildByAttribute("DCLTMPL", "cls", "ftm", 0);
    }
    if (DataTypes != nullptr) {
        for (const NanoXML* child : DataTypes->GetChildren()) {
            const std::string* id = child->FindAttribute("id");
            if (id != nullptr && !id->empty()) {
                dataTypeIndex_.emplace(*id, child); // the first of an id stays
            }
        }
    }
}

void CandelaReadContext::Clear()
{
    Ecu = nullptr;
    Templates = nullptr;
    FaultMemoryTemplate = nullptr;
    DataTypes = nullptr;
    DtcStatusMask = nullptr;
    ProtocolServices = nullptr;
    DiagInst = nullptr;
    build = nullptr;
    nesting = 0;
    expanding.clear();
    dataTypeIndex_.clear();
}

const NanoXML* CandelaReadContext::FindDataType(const std::string& id) const
{
    if (id.empty()) {
        return nullptr;
    }
    const auto found = dataTypeIndex_.find(id);
    return found != dataTypeIndex_.end() ? found->second : nullptr;
}

bool CandelaReadContext::IsExpanding(const NanoXML* element) const
{
    for (const NanoXML* open : expanding) {
        if (open == element) {
            return true;
        }
    }
    return false;
}

void CandelaReadContext::Warn(const std::string& line) const
{
    if (build != nullptr) {
        build->Warn(line);
    }
}

bool CandelaReadContext::TakeObject() const
{
    return build == nullptr || build->TakeObject();
}

CandelaContextScope::CandelaContextScope(const NanoXML* root, CandelaBuildState* state)
    : context_(CandelaReadContext::Current())
{
    if (state == nullptr) {
        ownState_ = std::make_unique<CandelaBuildState>();
        state = ownState_.get();
    }
    context_.Open(root, *state);
}

CandelaContextScope::~CandelaContextScope()
{
    context_.Clear();
}

// ---- Texts -----------------------------------------------------------------------------

std::string GetCandelaText(const NanoXML* element, std::string_view language)
{
    if (element == nullptr) {
        return std::string();
    }
    const NanoXML* first = nullptr;
    const NanoXML* match = nullptr;
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() != "TUV") {
            continue;
        }
        if (first == nullptr) {
            first = child;
        }
        for (const NanoXmlAttribute* attribute : child->attributes) {
            if (attribute->name == "xml:lang" && attribute->value.find(language) != std::string::npos) {
                match = child;
                break;
            }
        }
    }
    if (match != nullptr) {
        return CollectCandelaText(match);
    }
    return first != nullptr ? CollectCandelaText(first) : std::string();
}

std::string CollectCandelaText(const NanoXML* tuv)
{
    if (tuv == nullptr) {
        return std::string();
    }
    if (tuv->GetChildCount() == 0) {
        return tuv->GetText();
    }
    std::string result;
    const auto contribute = [&result](const std::string& piece) {
        if (!result.empty()) {
            result += "\r\n";
        }
        result += piece;
    };
    for (const NanoXML* child : tuv->GetChildren()) {
        if (child->GetChildCount() == 0) {
            contribute(child->GetText());
            continue;
        }
        for (const NanoXML* grandChild : child->GetChildren()) {
            contribute(grandChild->GetText());
        }
    }
    return result;
}

std::string GetCandelaChildText(const NanoXML* element, const char* childName)
{
    const NanoXML* child = element != nullptr ? element->FindChild(std::string_view(childName)) : nullptr;
    return child != nullptr ? child->GetText() : std::string();
}

// ---- Numbers -----------------------------------------------------------------------------

int64_t ReadCandelaDecimal(std::string_view text)
{
    const ScannedNumber number = ScanNumber(text, false);
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max());
    if (number.negative) {
        return number.magnitude > kLimit ? std::numeric_limits<int64_t>::min() : -int64_t(number.magnitude);
    }
    return number.magnitude > kLimit ? std::numeric_limits<int64_t>::max() : int64_t(number.magnitude);
}

uint32_t ReadCandelaUnsigned(std::string_view text)
{
    return ToUnsigned32(ScanNumber(text, false));
}

uint32_t ReadCandelaUnsignedAuto(std::string_view text)
{
    return ToUnsigned32(ScanNumber(text, true));
}

double ReadCandelaReal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    // from_chars takes a "-" but no "+".
    if (i + 1 < text.size() && text[i] == '+' && text[i + 1] != '-') {
        ++i;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

bool ReadCandelaStrictUnsigned(std::string_view text, uint32_t& value)
{
    if (text.empty()) {
        return false;
    }
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (number > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
    }
    value = static_cast<uint32_t>(number);
    return true;
}

bool ReadCandelaSize(const NanoXML& element, const char* attribute, uint32_t cap, const std::string& what,
                     uint32_t& value)
{
    const std::string* text = element.FindAttribute(attribute);
    if (text == nullptr || text->empty()) {
        return false;
    }
    const int64_t number = ReadCandelaDecimal(*text);
    if (number >= 0 && uint64_t(number) <= cap) {
        value = static_cast<uint32_t>(number);
        return true;
    }
    value = number < 0 ? 0 : cap;
    CandelaReadContext::Current().Warn("CANDELA Warning: \"" + std::string(attribute) + "\" " + *text + " of " + what +
                                       (number < 0 ? " is negative" : " is beyond " + std::to_string(cap)) +
                                       " and taken as " + std::to_string(value) + "\r\n");
    return true;
}

// ---- Lookups -------------------------------------------------------------------------------

const NanoXML* FindCandelaDiagInst(const std::string& id)
{
    const NanoXML* ecu = CandelaReadContext::Current().Ecu;
    if (ecu == nullptr || id.empty()) {
        return nullptr;
    }
    const auto hasId = [&id](const NanoXML* element) {
        const std::string* value = element->FindAttribute("id");
        return value != nullptr && *value == id;
    };
    for (const NanoXML* variant : ecu->GetChildren()) {
        if (variant->GetName() != "VAR") {
            continue;
        }
        for (const NanoXML* child : variant->GetChildren()) {
            if (child->GetName() == "DIAGINST" && hasId(child)) {
                return child;
            }
            if (child->GetName() != "DIAGCLASS") {
                continue;
            }
            for (const NanoXML* instance : child->GetChildren()) {
                if (instance->GetName() == "DIAGINST" && hasId(instance)) {
                    return instance;
                }
            }
        }
    }
    return nullptr;
}

CParam* ResolveCandelaShProxy(const NanoXML* simpleCompCont, const CandelaDataProxyList& dataProxies)
{
    const NanoXML* templates = CandelaReadContext::Current().Templates;
    if (simpleCompCont == nullptr || dataProxies.empty() || templates == nullptr) {
        return nullptr;
    }
    const std::string reference = simpleCompCont->GetAttribute("shproxyref");
    if (reference.empty()) {
        return nullptr;
    }
    const NanoXML* proxy = templates->FindChildByAttribute("SHPROXY", "id", reference, 1);
    if (proxy == nullptr) {
        return nullptr;
    }
    for (const NanoXML* child : proxy->GetChildren()) {
        if (child->GetName() != "PROXYCOMPREF") {
            continue;
        }
        const std::string idref = child->GetAttribute("idref");
        if (idref.empty()) {
            continue;
        }
        for (const auto& [component, param] : dataProxies) {
            if (component->GetAttribute("id") == idref) {
                return param;
            }
        }
    }
    return nullptr;
}
