// The ODX service reader: a DIAG-SERVICE with its request, responses and
// allowed sessions, the functional class it names, and the messages it
// refers to.
#include "diag/CFunctionalClass.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/odx/OdxReadContext.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Steps from a COMPU-CONST up to its COMPU-SCALE.
constexpr int kMaxScaleSteps = 15;
// Depth of the searches from a request to its sub-function and its values.
constexpr int kMaxSessionSearchDepth = 20;

// The number at the start of text as strtol reads it in 32 bits: blanks, a
// sign and decimal digits. False without digits or outside the signed
// 32-bit range.
bool ParseSessionNumber(const std::string& text, int64_t& value)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digits = at;
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
            return false;
        }
    }
    if (at == digits) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The session text that a RELATED-DIAG-COMM-REF of relation "SESSION"
// leads to: the LOWER-LIMIT of the COMPU-SCALE whose constant is the
// sub-function's value; empty when any step is missing.
std::string SessionText(const NanoXML* relatedRef)
{
    const NanoXML* relatedService = relatedRef->GetLink();
    const NanoXML* requestRef = FindOdxChild(relatedService, "REQUEST-REF");
    const NanoXML* request = requestRef != nullptr ? requestRef->GetLink() : nullptr;
    if (request == nullptr) {
        return {};
    }
    const NanoXML* param = request->FindDescendantByAttribute("PARAM", "SEMANTIC", "SUBFUNCTION",
                                                              kMaxSessionSearchDepth);
    if (param == nullptr) {
        return {};
    }
    const NanoXML* constant = FindOdxChild(param, "PHYS-CONSTANT-VALUE");
    const NanoXML* dopRef = FindOdxChild(param, "DOP-REF");
    if (constant == nullptr || dopRef == nullptr) {
        return {};
    }
    const std::string value = constant->GetText();
    std::vector<NanoXML*> texts;
    dopRef->FindAllLinked(texts, "VT", value, "COMPU-CONST", kMaxSessionSearchDepth);
    // The search takes an empty text for any; only equal texts count.
    texts.erase(std::remove_if(texts.begin(), texts.end(), [&value](const NanoXML* vt) { return vt->text != value; }),
                texts.end());
    if (texts.empty()) {
        return {};
    }
    const NanoXML* current = texts.front()->GetParent();
    for (int steps = 0; current->GetParent() != nullptr && current->GetName() != "COMPU-SCALE" &&
                        steps < kMaxScaleSteps;
         ++steps) {
        current = current->GetParent();
    }
    return GetOdxChildText(current, "LOWER-LIMIT");
}

} // namespace

void CFunctionalClass::ReadOdxFunctClass(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    xmlLocation.SetElement(element, "ID");
    if (element->GetName() == "FUNCT-CLASS") {
        if (const NanoXML* longName = FindOdxChild(element, "LONG-NAME")) {
            name = longName->GetText();
        }
    }
}

namespace {

// A request or response made from a reference element: read from its
// target, or, without one, empty and named after the missing ID.
std::unique_ptr<CUDSFunction> FunctionFromReference(CUDSService* owner, const NanoXML* reference,
                                                    OdxReadContext& context)
{
    auto function = std::make_unique<CUDSFunction>(owner);
    if (const NanoXML* target = reference->GetLink()) {
        function->ReadOdxFunction(target, context);
    } else {
        function->name = "ID-REF:" + reference->GetAttribute("ID-REF");
    }
    return function;
}

} // namespace

void CUDSService::ReadOdxService(const NanoXML* element, OdxReadContext& context)
{
    requestSeen = false;
    if (element == nullptr) {
        return;
    }
    xmlLocation.SetElement(element, "");
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "SHORT-NAME") {
            name = child->GetText();
        } else if (tag == "LONG-NAME") {
            description = child->GetText();
            longName = description;
        } else if (tag == "DESC") {
            // Put together first, so that the text takes storage of its final size.
            std::string text = description.str();
            for (const NanoXML* paragraph : child->GetChildren()) {
                if (!paragraph->GetName().empty()) {
                    text += "\r\n" + paragraph->GetText();
                }
            }
            description = text;
        } else if (tag == "REQUEST-REF") {
            requestSeen = true;
            AddRequest(FunctionFromReference(this, child, context));
        } else if (tag == "POS-RESPONSE-REFS" || tag == "NEG-RESPONSE-REFS") {
            const bool positive = tag == "POS-RESPONSE-REFS";
            for (const NanoXML* reference : child->GetChildren()) {
                if (reference->GetName() == (positive ? "POS-RESPONSE-REF" : "NEG-RESPONSE-REF")) {
                    auto function = FunctionFromReference(this, reference, context);
                    positive ? AddPositiveResponse(std::move(function)) : AddNegativeResponse(std::move(function));
                }
            }
        } else if (tag == "RELATED-DIAG-COMM-REFS") {
            for (const NanoXML* related : child->GetChildren()) {
                if (related->GetName() != "RELATED-DIAG-COMM-REF" || related->GetLink() == nullptr) {
                    continue;
                }
                const auto first = std::find_if(related->GetChildren().begin(), related->GetChildren().end(),
                                                [](const NanoXML* c) { return !c->GetName().empty(); });
                if (first == related->GetChildren().end() || (*first)->GetText() != "SESSION") {
                    continue;
                }
                int64_t number = 0;
                if (!ParseSessionNumber(SessionText(related), number)) {
                    continue;
                }
                const auto session = static_cast<uint8_t>(number & 0xFF);
                if (!IsSessionAllowed(session)) {
                    allowedSessions.push_back(session);
                }
            }
        }
    }
}

void CUDSFunction::ReadOdxFunction(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    xmlLocation.SetElement(element, "");
    const NanoXmlString* id = element->FindAttribute("ID");
    odxId = id != nullptr ? id->view() : std::string_view();
    std::string scratch;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "SHORT-NAME") {
            name = OdxTextView(child, scratch);
        } else if (tag == "LONG-NAME") {
            description = OdxTextView(child, scratch);
        } else if (tag == "PARAMS") {
            params_.reserve(params_.size() + child->GetChildren().size());
            const CParam* previous = nullptr;
            for (const NanoXML* paramElement : child->GetChildren()) {
                if (paramElement->GetName().empty()) {
                    continue;
                }
                if (!context.TakeObject()) {
                    break;
                }
                auto param = std::make_unique<CParam>(this, nullptr, "");
                param->ReadOdxParam(paramElement, context);
                PlaceOdxParamAfter(*param, paramElement, previous);
                previous = AddParam(std::move(param));
            }
            CParam::CheckOdxLengthKeys(params_, context);
        }
    }
}
