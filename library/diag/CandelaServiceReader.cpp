// The CANdela reader's variants, classes, services, requests and responses:
// one "VAR" becomes one ECU; each service takes its request and responses
// from the protocol service its template names and fills their data proxies
// from its instance.
#include "diag/CECU.h"
#include "diag/CFunctionalClass.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/CandelaReadContext.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <string_view>

namespace {

// Accepts null so that lookups can be chained on elements that may be absent.
const NanoXML* Child(const NanoXML* element, std::string_view name)
{
    return element != nullptr ? element->FindChild(name) : nullptr;
}

// The instance a "DIAGINST" or "DIAGINSTREF" stands for; null for any other element.
const NanoXML* InstanceOf(const NanoXML* element)
{
    if (element->GetName() == "DIAGINST") {
        return element;
    }
    if (element->GetName() == "DIAGINSTREF") {
        // A reference whose target is not found gives null as well, so callers skip it like any
        // unrelated element.
        return FindCandelaDiagInst(element->GetAttribute("idref"));
    }
    return nullptr;
}

// Sets the context's instance while one service is read.
class InstanceScope {
public:
    InstanceScope(CandelaReadContext& context, const NanoXML* instance) : context_(context)
    {
        context_.DiagInst = instance;
    }
    // Resets to null instead of the earlier instance, so these scopes must not be nested. While
    // DiagInst is null, NoteContentUsed marks nothing.
    ~InstanceScope() { context_.DiagInst = nullptr; }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

private:
    CandelaReadContext& context_;
};

// "SIMPLECOMPCONT", "MUXCOMPCONT" and the like: a container of components.
bool IsContentContainer(std::string_view kind)
{
    constexpr std::string_view suffix = "COMPCONT";
    // The length must be greater, so "COMPCONT" alone does not count. "MUXCOMPCONT" has 11
    // characters and the suffix 8, so the part from position 3 is compared.
    return kind.size() > suffix.size() && kind.substr(kind.size() - suffix.size()) == suffix;
}

// The components of instance content that filled nothing, each kind named once.
void NoteContentNotRead(CandelaReadContext& context, const NanoXML& content, uint32_t depth)
{
    for (const NanoXML* child : content.GetChildren()) {
        const NanoXmlString& kind = child->GetName();
        if (kind.empty() || IsCandelaDescription(kind)) {
            continue;
        }
        // A multiplexer's content holds one container per case.
        if (depth == 0 && IsContentContainer(kind)) {
            NoteContentNotRead(context, *child, depth + 1);
        } else {
            context.NoteNotRead(*child);
        }
    }
}

void AddInstanceServices(CFunctionalClass& functionalClass, const NanoXML& instance)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    // Cleared here as well as at the end, because the returns on an exhausted build leave entries
    // behind.
    context.usedContents.clear();
    for (const NanoXML* child : instance.GetChildren()) {
        if (context.IsExhausted()) {
            return;
        }
        if (child->GetName() == "SERVICE") {
            functionalClass.AddService(CUDSService::ReadCandelaService(child, &instance));
        }
    }
    // A stopped build has not tried all contents, so reporting the unused ones now would name
    // elements that were merely not reached.
    if (context.IsExhausted()) {
        return;
    }
    // A second pass, after all services: one content may fill the request of one service and
    // another content the response of a different one. Only what no message took is left over.
    // Contents are told by their "shproxyref", whatever their element name.
    for (const NanoXML* child : instance.GetChildren()) {
        const NanoXmlString* proxy = child->FindAttribute("shproxyref");
        if (proxy != nullptr && context.usedContents.count(child) == 0) {
            NoteContentNotRead(context, *child, 0);
        }
    }
    context.usedContents.clear();
}

std::unique_ptr<CFunctionalClass> ReadInstanceClass(const NanoXML& instance)
{
    // The object is counted before it is made, so a refused class costs no reading.
    if (!CandelaReadContext::Current().TakeObject()) {
        return nullptr;
    }
    auto functionalClass = std::make_unique<CFunctionalClass>(GetCandelaText(Child(&instance, "NAME")));
    functionalClass->xmlLocation.SetElement(&instance, "id");
    AddInstanceServices(*functionalClass, instance);
    return functionalClass;
}

// The protocol service of a service element through its template; null when
// a link of the chain is missing.
const NanoXML* FindProtocolService(const NanoXML& serviceElement)
{
    const CandelaReadContext& context = CandelaReadContext::Current();
    const std::string templateRef = serviceElement.GetAttribute("tmplref");
    if (templateRef.empty() || context.Templates == nullptr) {
        return nullptr;
    }
    // The first of two hops, both through an attribute called "tmplref": the service's names an
    // element among the templates, and that element's names the protocol service.
    const NanoXML* serviceTemplate = context.FindTemplate(templateRef);
    if (serviceTemplate == nullptr || context.ProtocolServices == nullptr) {
        return nullptr;
    }
    const std::string protocolRef = serviceTemplate->GetAttribute("tmplref");
    if (protocolRef.empty()) {
        return nullptr;
    }
    return context.FindProtocolService(protocolRef);
}

// The instance's fill of one request or response: the contents of its data
// proxies and the value of its static component.
void FillFromInstance(CUDSFunction& function, const NanoXML& instance, const CandelaDataProxyList& dataProxies,
                      CParam* staticParam)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    for (const NanoXML* child : instance.GetChildren()) {
        if (context.IsExhausted()) {
            return;
        }
        if (child->GetName() == "STATICVALUE") {
            const std::string value = child->GetAttribute("v");
            // Without a "STATICCOMP" in this message there is nothing to take the value. An empty
            // "v" leaves the component as it was read.
            if (!value.empty() && staticParam != nullptr) {
                staticParam->SetOwnValueStr(value.c_str());
            }
            continue;
        }
        if (child->GetName() != "SIMPLECOMPCONT") {
            continue;
        }
        CParam* proxy = ResolveCandelaShProxy(child, dataProxies);
        // Not an error: this runs once per message over all contents of the instance, and most
        // likely matches elsewhere are left for the other messages. The content stays unmarked
        // here.
        if (proxy == nullptr) {
            continue;
        }
        // Marked before its components are read, so a content that found its proxy counts as used
        // even if none of them turns out valid.
        context.usedContents.insert(child);
        CandelaSiblings siblings;
        for (const NanoXML* content : child->GetChildren()) {
            std::unique_ptr<CParam> param = CParam::ReadCandelaComponent(&function, nullptr, content);
            if (!param || !param->isValid) {
                continue;
            }
            if (!proxy->GetChildren().empty()) {
                // Must happen before AddChild, after which the last child would be the parameter
                // itself. Components dropped above leave no gap, since the next one follows the
                // last that was added. If two contents name the same proxy, the second continues
                // after the first.
                param->PlaceAfter(proxy->GetChildren().back().get(), context.IsDataTypeMode());
            }
            // The parameter is moved away, so the pointer that AddChild returns is the one to
            // remember. The siblings are made anew for each content, so a list finds its count
            // only within the same container.
            siblings.Add(*content, proxy->AddChild(std::move(param)));
        }
        // Waits until the container is read to its end, because a list may name a count that
        // stands after it.
        siblings.LinkCounts();
        // Summed once, when the children of this content are in. A proxy that got none skips this
        // step.
        if (!proxy->GetChildren().empty()) {
            proxy->SumChildBitLengths();
        }
    }
}

} // namespace

// ---- Variants -----------------------------------------------------------------------------

std::unique_ptr<CECU> CECU::ReadCandelaEcuDoc(const NanoXML* ecuElement, const NanoXML* variant,
                                              CandelaBuildState* build)
{
    auto ecu = std::make_unique<CECU>(std::string());
    const NanoXML* root = ecuElement != nullptr ? ecuElement->FindAncestor("CANDELA") : nullptr;
    // Every reader called below finds its references through this scope, so it must live until the
    // function returns. Without a "CANDELA" ancestor the root is null and all references stay
    // null.
    CandelaContextScope scope(root, build);
    const CandelaReadContext& context = scope.Context();
    ecu->shortName = GetCandelaText(Child(ecuElement, "NAME"));
    // Without a variant the result carries just the ECU's name.
    if (variant == nullptr) {
        return ecu;
    }
    ecu->variantName = GetCandelaText(Child(variant, "NAME"));
    ecu->qualifier = GetCandelaChildText(variant, "QUAL");
    ecu->xmlLocation.SetElement(variant, "id");
    ecu->isBaseVariant = variant->GetAttribute("base") == "1";
    // Instances directly under the variant come first and the "DIAGCLASS" elements in a second
    // pass, so the classes do not follow document order when the two are mixed. An instance
    // without a "NAME" makes no class.
    for (const NanoXML* child : variant->GetChildren()) {
        // When the build runs out, the loop ends and the ECU is returned with what was read so
        // far.
        if (context.IsExhausted()) {
            break;
        }
        const NanoXML* instance = InstanceOf(child);
        if (instance != nullptr && Child(instance, "NAME") != nullptr) {
            ecu->AddFunctionalClass(ReadInstanceClass(*instance));
        }
    }
    for (const NanoXML* child : variant->GetChildren()) {
        if (context.IsExhausted()) {
            break;
        }
        if (child->GetName() == "DIAGCLASS") {
            ecu->AddFunctionalClass(CFunctionalClass::ReadCandelaDiagClass(child));
        }
    }
    return ecu;
}

std::unique_ptr<CFunctionalClass> CFunctionalClass::ReadCandelaDiagClass(const NanoXML* diagClass)
{
    const CandelaReadContext& context = CandelaReadContext::Current();
    // The null test stands first so that a missing element uses up no object.
    if (diagClass == nullptr || !context.TakeObject()) {
        return nullptr;
    }
    auto functionalClass = std::make_unique<CFunctionalClass>(GetCandelaText(Child(diagClass, "NAME")));
    functionalClass->odxId.clear();
    functionalClass->qualifier = GetCandelaChildText(diagClass, "QUAL");
    functionalClass->xmlLocation.SetElement(diagClass, "id");
    for (const NanoXML* child : diagClass->GetChildren()) {
        if (context.IsExhausted()) {
            break;
        }
        if (const NanoXML* instance = InstanceOf(child)) {
            // The instances get no class of their own here: their services all go into this one,
            // and a "NAME" is not required of them.
            AddInstanceServices(*functionalClass, *instance);
        }
    }
    return functionalClass;
}

// ---- Services ------------------------------------------------------------------------------

std::unique_ptr<CUDSService> CUDSService::ReadCandelaService(const NanoXML* serviceElement, const NanoXML* instance)
{
    CandelaReadContext& context = CandelaReadContext::Current();
    if (serviceElement == nullptr || !context.TakeObject()) {
        return nullptr;
    }
    if (instance == nullptr) {
        instance = serviceElement->GetParent();
    }
    auto service = std::make_unique<CUDSService>(std::string());
    // Takes the service's parent, not the instance argument, which may differ if a caller passes
    // another one. The argument supplies names and defaults; the parent holds the contents that
    // fill the messages.
    InstanceScope instanceScope(context, serviceElement->GetParent());

    service->xmlLocation.SetElement(serviceElement, "id");
    // Put together first, so that the name takes storage of its final size.
    std::string name = GetCandelaText(Child(instance, "NAME"));
    const std::string serviceName = GetCandelaText(Child(serviceElement, "NAME"));
    // An instance "Speed" with a service "Read" gives "Speed Read"; an unnamed service leaves
    // "Speed".
    if (!serviceName.empty()) {
        name += " " + serviceName;
    }
    service->name = name;
    std::string levels = serviceElement->GetAttribute("mayBeExec");
    // The service's own levels replace those of the instance; the two are not merged. Parentheses
    // are then removed, so "(1,2)" is kept as "1,2".
    if (levels.empty() && instance != nullptr) {
        levels = instance->GetAttribute("mayBeExec");
    }
    ReplaceAll(levels, "(", "");
    ReplaceAll(levels, ")", "");
    service->securityExecLevels = levels;

    const NanoXML* qualifier = Child(serviceElement, "QUAL");
    if (qualifier == nullptr) {
        qualifier = Child(instance, "QUAL");
    }
    const NanoXML* shortcut = Child(serviceElement, "SHORTCUTQUAL");
    if (shortcut == nullptr) {
        shortcut = Child(instance, "SHORTCUTQUAL");
    }
    // A shortcut beats a plain qualifier, even one of the instance against one of the service. The
    // order is service shortcut, instance shortcut, service "QUAL", instance "QUAL". Presence
    // decides, not text: an empty shortcut still wins, and the protocol service's "QUAL" then
    // steps in below.
    if (shortcut != nullptr) {
        qualifier = shortcut;
    }
    service->qualifier = qualifier != nullptr ? qualifier->GetText() : std::string();
    service->description = GetCandelaText(Child(instance, "DESC"));
    // Active unless "act" is exactly "0", so a missing attribute means active.
    service->isActive = instance == nullptr || instance->GetAttribute("act") != "0";

    const NanoXML* protocolService = FindProtocolService(*serviceElement);
    // A broken template chain is no failure: the service keeps its name and qualifier but has no
    // request or responses.
    if (protocolService == nullptr) {
        return service;
    }
    if (service->qualifier.empty()) {
        service->qualifier = GetCandelaChildText(protocolService, "QUAL");
    }
    if (const NanoXML* part = Child(protocolService, "REQ")) {
        service->AddRequest(CUDSFunction::ReadCandelaTemplate(service.get(), serviceElement, part));
    }
    if (const NanoXML* part = Child(protocolService, "POS")) {
        service->AddPositiveResponse(CUDSFunction::ReadCandelaTemplate(service.get(), serviceElement, part));
    }
    if (const NanoXML* part = Child(protocolService, "NEG")) {
        service->AddNegativeResponse(CUDSFunction::ReadCandelaTemplate(service.get(), serviceElement, part));
    }
    return service;
}

// ---- Requests and responses --------------------------------------------------------------

std::unique_ptr<CUDSFunction> CUDSFunction::ReadCandelaTemplate(CUDSService* service, const NanoXML* serviceElement,
                                                                const NanoXML* part)
{
    const CandelaReadContext& context = CandelaReadContext::Current();
    if (serviceElement == nullptr || part == nullptr || !context.TakeObject()) {
        return nullptr;
    }
    auto function = std::make_unique<CUDSFunction>(service);
    function->xmlLocation.SetElement(serviceElement, "id", part);
    function->name = GetCandelaText(Child(serviceElement, "NAME"));
    function->qualifier = GetCandelaChildText(serviceElement, "QUAL");
    if (function->qualifier.empty()) {
        function->qualifier = GetCandelaChildText(part, "QUAL");
    }

    // Points into the parameters that the function owns. With several "STATICCOMP" elements the
    // last one read is kept, and it alone receives the instance's static value.
    CParam* staticParam = nullptr;
    CandelaDataProxyList dataProxies;
    CandelaSiblings siblings;
    for (const NanoXML* child : part->GetChildren()) {
        if (context.IsExhausted()) {
            break;
        }
        if (IsCandelaDescription(child->GetName())) {
            continue;
        }
        std::unique_ptr<CParam> param = CParam::ReadCandelaComponent(function.get(), nullptr, child);
        if (!param || !param->isValid) {
            continue;
        }
        // The added pointer stands in for param from here on, since ownership has moved to the
        // function.
        CParam* added = function->AddParam(std::move(param));
        siblings.Add(*child, added);
        if (child->GetName() == "STATICCOMP") {
            staticParam = added;
        } else if (child->GetName() == "SIMPLEPROXYCOMP" && CandelaAttribute(*child, "dest") == "data") {
            dataProxies.emplace_back(child, added);
        }
    }

    for (const char* typeSource : {"SEMANTIC", "SHORTCUTQUAL", "QUAL"}) {
        // The first of the three that exists decides, even if its text is empty.
        if (const NanoXML* typeElement = Child(serviceElement, typeSource)) {
            function->type = typeElement->GetText();
            break;
        }
    }

    siblings.LinkCounts();
    // The fill needs the complete proxy list, so it follows the loop over the part. It must also
    // precede the placement below, because filling adds children to a proxy and sums their
    // lengths.
    if (const NanoXML* instance = serviceElement->GetParent()) {
        FillFromInstance(*function, *instance, dataProxies, staticParam);
    }

    const CParam* previous = nullptr;
    for (const auto& param : function->GetParams()) {
        // Each parameter is placed after the one before it, the first after null. The order of the
        // list is therefore the order in the message.
        param->PlaceAfter(previous, context.IsDataTypeMode());
        previous = param.get();
    }
    KeepCandelaHighLowRuns(function->GetParams());
    return function;
}
