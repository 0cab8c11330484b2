// The guards and number readings that the ODX parameter and DTC readers
// share.
#include "diag/odx/OdxReadContext.h"

#include "xml/NanoXML.h"

#include <limits>
#include <utility>

namespace {

struct ScannedNumber {
    bool negative = false;
    bool overflow = false;
    uint64_t magnitude = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

// Blanks, a sign, the prefix of the base (base 0: chosen by the prefix) and
// the digits up to the first other byte, as the C conversions read them;
// the magnitude saturates at 64 bits.
ScannedNumber ScanNumber(std::string_view text, int base)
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
    const bool hexPrefix = i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                           DigitValue(text[i + 2]) < 16;
    if (base == 0) {
        base = hexPrefix ? 16 : (i < text.size() && text[i] == '0') ? 8 : 10;
    }
    if (base == 16 && hexPrefix) {
        i += 2;
    }
    const auto factor = static_cast<uint64_t>(base);
    for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
        const auto digit = static_cast<uint64_t>(DigitValue(text[i]));
        if (number.overflow || number.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / factor) {
            number.overflow = true;
            number.magnitude = std::numeric_limits<uint64_t>::max();
        } else {
            number.magnitude = number.magnitude * factor + digit;
        }
    }
    return number;
}

uint32_t ToUnsigned32(const ScannedNumber& number)
{
    if (number.overflow || number.magnitude > std::numeric_limits<uint32_t>::max()) {
        return std::numeric_limits<uint32_t>::max();
    }
    const auto value = static_cast<uint32_t>(number.magnitude);
    return number.negative ? uint32_t(0) - value : value;
}

} // namespace

// ---- Numbers ---------------------------------------------------------------------------

int32_t ReadOdxDecimal(std::string_view text)
{
    const ScannedNumber number = ScanNumber(text, 10);
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int32_t>::max());
    if (number.negative) {
        return number.magnitude > kMax + 1 ? std::numeric_limits<int32_t>::min()
                                           : static_cast<int32_t>(-static_cast<int64_t>(number.magnitude));
    }
    return number.magnitude > kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(number.magnitude);
}

uint32_t ReadOdxUnsigned(std::string_view text)
{
    return ToUnsigned32(ScanNumber(text, 10));
}

uint32_t ReadOdxUnsignedAuto(std::string_view text)
{
    return ToUnsigned32(ScanNumber(text, 0));
}

uint32_t ReadOdxUnsignedInBase(std::string_view text, int base)
{
    return ToUnsigned32(ScanNumber(text, base == 16 ? 16 : 10));
}

bool IsOdxIntegerLiteral(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    std::string suffix;
    for (; i < text.size(); ++i) {
        suffix += static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
    }
    return suffix.empty() || suffix == "U" || suffix == "UL" || suffix == "ULL" || suffix == "L" || suffix == "LL";
}

const NanoXML* FindOdxElementByShortName(const std::vector<NanoXML*>& elements, std::string_view shortName)
{
    for (const NanoXML* element : elements) {
        if (element != nullptr && GetOdxShortName(element) == shortName) {
            return element;
        }
    }
    return nullptr;
}

// ---- Budget and guards --------------------------------------------------------------------

OdxObjectBudget::OdxObjectBudget(const OdxReadLimits& limits, uint64_t elements)
{
    const uint64_t perElement = limits.objectsPerElement;
    const uint64_t scaled = perElement != 0 && elements > std::numeric_limits<uint64_t>::max() / perElement
                                ? std::numeric_limits<uint64_t>::max()
                                : elements * perElement;
    bound_ = scaled > std::numeric_limits<uint64_t>::max() - limits.baseObjects ? std::numeric_limits<uint64_t>::max()
                                                                                : scaled + limits.baseObjects;
    left_ = bound_;
}

bool OdxObjectBudget::Take()
{
    if (left_ == 0) {
        return false;
    }
    --left_;
    return true;
}

bool OdxReadContext::TakeObject()
{
    if (budget == nullptr) {
        return true;
    }
    if (budget->IsExhausted()) {
        return false;
    }
    budget->Take();
    if (budget->IsExhausted()) {
        Note("ODX Warning: the descriptions make more than " + std::to_string(budget->GetBound()) +
             " parameters and value-table entries; the rest is not read\r\n");
    }
    return true;
}

OdxNestedRead::OdxNestedRead(OdxReadContext& context)
    : context_(context), containerId_(std::move(context.containerId)), dops_(context.dops)
{
    context_.containerId.clear();
    context_.dops = nullptr;
}

OdxNestedRead::~OdxNestedRead()
{
    context_.containerId = std::move(containerId_);
    context_.dops = dops_;
}

OdxExpansion::OdxExpansion(OdxReadContext& context, const NanoXML* element) : context_(context)
{
    if (element == nullptr) {
        return;
    }
    const std::string where = element->GetName() + " ID=\"" + element->GetAttribute("ID") + "\"";
    for (const NanoXML* open : context_.expanding) {
        if (open == element) {
            context_.Note("ODX Warning: " + where + " leads back to itself; not expanded again\r\n");
            return;
        }
    }
    if (context_.expanding.size() >= context_.limits.maxNesting) {
        context_.Note("ODX Warning: " + where + " nested deeper than " + std::to_string(context_.limits.maxNesting) +
                      " levels; not expanded\r\n");
        return;
    }
    context_.expanding.push_back(element);
    entered_ = true;
}

OdxExpansion::~OdxExpansion()
{
    if (entered_) {
        context_.expanding.pop_back();
    }
}
