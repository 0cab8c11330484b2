/*
 * Turns a parsed CANDELA document into quick id lookups and carries the warnings, object count and
 * nesting guards shared while it is read. A CandelaContextScope opens a context on the root, which
 * fills the section pointers and id indexes, then publishes it through a thread-local pointer.
 * Free functions such as ReadCandelaSize and FindCandelaDiagInst reach it through Current()
 * instead of a parameter. Index keys are views of the document's own id strings, so the document
 * must outlive the scope with its ids unchanged. The build state is only pointed to and may span
 * several scopes, which lets one log and one object count run on from variant to variant.
 */
#include "diag/CandelaReadContext.h"

#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <cmath>
#include <limits>

// ---- Build state ----------------------------------------------------------------------------

CandelaBuildState::CandelaBuildState(CandelaReadLimits limits, uint64_t elements)
    : limits_(limits), objects_(limits.baseObjects, limits.objectsPerElement, elements)
{
}

void CandelaBuildState::Warn(const std::string& line)
{
    // The whole line is the key, so the same message about another id still counts as new.
    if (written_.insert(line).second) {
        log_ += line;
    }
}

void CandelaBuildState::NoteNotRead(const NanoXML& element)
{
    // Only the element name is the key. The kind is recorded before the line is written, so later
    // elements of that name stay silent wherever they stand.
    if (!kindsNotRead_.insert(element.GetName().str()).second) {
        return;
    }
    log_ += "CANDELA Warning: component not read: \"" + element.GetName().str() + "\" at " + element.GetXPath("id") +
            "; others of this kind are not named\r\n";
}

// Leaves the log, the object count and the exhausted flag alone: the limit runs over the whole
// build, and a build that ran out stays stopped in the next document.
void CandelaBuildState::StartDocument()
{
    written_.clear();
    kindsNotRead_.clear();
}

bool CandelaBuildState::TakeObject()
{
    if (objects_.Take()) {
        return true;
    }
    // The flag is set by the first refused object, not by the last one granted. Later refusals
    // return false without a second error line, and the readers' loops poll the flag to stop
    // early.
    if (!exhausted_) {
        exhausted_ = true;
        log_ += "CANDELA ERROR: the description makes more than " + std::to_string(objects_.GetBound()) +
                " objects; the rest of it is not read\r\n";
    }
    return false;
}

// ---- Context ------------------------------------------------------------------------------

namespace {

// A plain pointer: a thread-local object with a destructor would keep the
// shared library from being unloaded once a thread that outlives the library
// has read a description.
thread_local CandelaReadContext* currentContext = nullptr;

} // namespace

CandelaReadContext& CandelaReadContext::Current()
{
    // The reference handed out points into a scope object on some caller's frame, so it must not
    // be kept beyond that scope.
    if (currentContext != nullptr) {
        return *currentContext;
    }
    // Only lookups reach this context: every read of a variant, and with it
    // every component read that counts its nesting or marks what it expands,
    // runs inside a scope. A lookup here finds no reference and has no build
    // to write to, so the context shared by all threads stays as it is.
    static CandelaReadContext closed;
    return closed;
}

void CandelaReadContext::Open(const NanoXML* root, CandelaBuildState& state)
{
    // Clearing must come first. The indexes are filled with emplace, which keeps an existing key,
    // so ids left from an earlier document would win over the new ones. Clear also nulls build,
    // hence the assignment after it, and before the early return so that warnings and counting
    // work without an "ECUDOC".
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
    Dids = document->FindChild(std::string_view("DIDS"));
    if (Templates != nullptr) {
        FaultMemoryTemplate = Templates->FindChildByAttribute("DCLTMPL", "cls", "ftm", 0);
    }
    // The first of an id stays.
    const auto index = [](const NanoXML* section, const char* kind, auto& map) {
        if (section == nullptr) {
            return;
        }
        for (const NanoXML* child : section->GetChildren()) {
            const NanoXmlString* id = child->FindAttribute("id");
            // A null kind accepts every element name. Only direct children of the section are
            // looked at, and empty ids are left out.
            if (id != nullptr && !id->empty() && (kind == nullptr || child->GetName() == kind)) {
                map.emplace(*id, child);
            }
        }
    };
    index(DataTypes, nullptr, dataTypeIndex_);
    index(Dids, "DID", didIndex_);
    index(ProtocolServices, nullptr, protocolServiceIndex_);
    if (Templates != nullptr) {
        // The order of a search of Templates' descendants: its children, then
        // the children of each descendant in document order.
        std::vector<const NanoXML*> pending{Templates};
        // An explicit stack instead of recursion, so deeply nested templates cannot use up the
        // call stack.
        while (!pending.empty()) {
            const NanoXML* parent = pending.back();
            pending.pop_back();
            const auto& children = parent->GetChildren();
            for (const NanoXML* child : children) {
                const NanoXmlString* id = child->attributes.empty() ? nullptr : child->FindAttribute("id");
                if (id != nullptr && !id->empty()) {
                    templateIndex_.emplace(*id, child);
                    // Proxies get an index of their own because templateIndex_ keeps one element
                    // per id: an earlier element of another kind with the same id would hide the
                    // proxy there.
                    if (child->GetName() == "SHPROXY") {
                        shProxyIndex_.emplace(*id, child);
                    }
                }
            }
            // Pushed in reverse so that the first child is popped first. With children A and B,
            // where A holds a1, a1 holds x and B holds b1, the ids are entered as A, B, a1, x, b1.
            // This order decides which element wins a duplicate id.
            for (size_t i = children.size(); i > 0; --i) {
                if (children[i - 1]->GetChildCount() != 0) {
                    pending.push_back(children[i - 1]);
                }
            }
        }
    }
}

// Drops the pointer to the build state but does not touch the state itself, so its log and count
// survive a change of variant.
void CandelaReadContext::Clear()
{
    Ecu = nullptr;
    Templates = nullptr;
    FaultMemoryTemplate = nullptr;
    DataTypes = nullptr;
    DtcStatusMask = nullptr;
    ProtocolServices = nullptr;
    Dids = nullptr;
    DiagInst = nullptr;
    build = nullptr;
    nesting = 0;
    expanding.clear();
    usedContents.clear();
    dataTypeIndex_.clear();
    didIndex_.clear();
    templateIndex_.clear();
    shProxyIndex_.clear();
    protocolServiceIndex_.clear();
}

const NanoXML* CandelaReadContext::FindDataType(const std::string& id) const
{
    if (id.empty()) {
        return nullptr;
    }
    const auto found = dataTypeIndex_.find(id);
    return found != dataTypeIndex_.end() ? found->second : nullptr;
}

const NanoXML* CandelaReadContext::FindDid(const std::string& id) const
{
    if (id.empty()) {
        return nullptr;
    }
    // When the document has no "DIDS" section the index is empty, so the lookup ends in null
    // without a separate check.
    const auto found = didIndex_.find(id);
    return found != didIndex_.end() ? found->second : nullptr;
}

const NanoXML* CandelaReadContext::FindTemplate(std::string_view id, bool shProxy) const
{
    if (id.empty()) {
        return nullptr;
    }
    const auto& index = shProxy ? shProxyIndex_ : templateIndex_;
    const auto found = index.find(id);
    return found != index.end() ? found->second : nullptr;
}

const NanoXML* CandelaReadContext::FindProtocolService(std::string_view id) const
{
    if (id.empty()) {
        return nullptr;
    }
    const auto found = protocolServiceIndex_.find(id);
    return found != protocolServiceIndex_.end() ? found->second : nullptr;
}

bool CandelaReadContext::IsExpanding(const NanoXML* element) const
{
    // Compares addresses, not ids, so two elements that share an id are told apart. The list is as
    // long as the expansions now open, each pushed and popped by a CandelaExpansion.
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

void CandelaReadContext::NoteNotRead(const NanoXML& element) const
{
    if (build != nullptr) {
        build->NoteNotRead(element);
    }
}

void CandelaReadContext::NoteContentUsed(const NanoXML* element)
{
    if (DiagInst == nullptr) {
        return;
    }
    // Climbs until the parent is the instance. An element outside the instance, or the instance
    // itself, climbs past the root to null and marks nothing.
    while (element != nullptr && element->GetParent() != DiagInst) {
        element = element->GetParent();
    }
    if (element != nullptr) {
        usedContents.insert(element);
    }
}

bool CandelaReadContext::TakeObject() const
{
    // Without a build there is no limit, so every object is granted.
    return build == nullptr || build->TakeObject();
}

CandelaContextScope::CandelaContextScope(const NanoXML* root, CandelaBuildState* state)
    : previous_(currentContext)
{
    // A state made here ends with the scope, and its log with it; a caller that wants the warnings
    // must pass its own state.
    if (state == nullptr) {
        ownState_ = std::make_unique<CandelaBuildState>();
        state = ownState_.get();
    }
    context_.Open(root, *state);
    // Published only after Open has finished. The pointer refers to a member, which is why the
    // scope must stay where it is and is not copyable.
    currentContext = &context_;
}

CandelaContextScope::~CandelaContextScope()
{
    // Scopes must close in the reverse order of opening, on the thread that opened them, or the
    // wrong context becomes current.
    currentContext = previous_;
}

// ---- Labels ------------------------------------------------------------------------------

std::string CandelaLabel::Text() const
{
    return element != nullptr ? std::string(kind) + " \"" + element->GetAttribute("id") + "\"" : std::string(kind);
}

std::string_view CandelaAttribute(const NanoXML& element, const char* name)
{
    const NanoXmlString* value = element.FindAttribute(name);
    return value != nullptr ? std::string_view(*value) : std::string_view();
}

bool IsCandelaDescription(std::string_view name)
{
    static constexpr std::string_view kDescriptions[] = {
        "NAME", "QUAL", "DESC", "SHORTCUTNAME", "SHORTCUTQUAL", "SEMANTIC",
        "CVALUETYPE", "PVALUETYPE", "COMP", "TEXTMAP", "TEXT",
    };
    // Whole names are compared, so "SIMPLEPROXYCOMP" is not taken for "COMP".
    for (std::string_view description : kDescriptions) {
        if (name == description) {
            return true;
        }
    }
    return false;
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
            // A substring test: "de" matches "de-DE". The break leaves only the attribute loop, so
            // a later matching "TUV" replaces this one.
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
        // The separator depends on the text so far, not on the piece. The pieces "", "A", "", "B"
        // give "A", an empty line and "B": a leading empty piece leaves no trace, one in the
        // middle does.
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

double ReadCandelaReal(std::string_view text)
{
    double value = 0.0;
    // Infinity and NaN become 0 too, so callers get a finite number in every case.
    return ParseFloating(text, &value) && std::isfinite(value) ? value : 0.0;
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
        // Checked after each digit, so the 64-bit number cannot wrap. For "4294967296" the first
        // nine digits give 429496729 and the last makes 4294967296, one above the 32-bit maximum,
        // so it is refused. Leading zeros are accepted, and value is written only on success.
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (number > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
    }
    value = static_cast<uint32_t>(number);
    return true;
}

bool ReadCandelaSize(const NanoXML& element, const char* attribute, uint32_t cap, const CandelaLabel& what,
                     uint32_t& value)
{
    const NanoXmlString* text = element.FindAttribute(attribute);
    if (text == nullptr || text->empty()) {
        return false;
    }
    const int64_t number = ParseCSigned64(*text);
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (number >= 0 && uint64_t(number) <= cap) {
        value = static_cast<uint32_t>(number);
        return true;
    }
    // With a cap of 32, "40" becomes 32 and "-3" becomes 0. Both still return true: the attribute
    // was there and value is usable.
    value = number < 0 ? 0 : cap;
    CandelaReadContext::Current().Warn("CANDELA Warning: \"" + std::string(attribute) + "\" " + *text + " of " +
                                       what.Text() +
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
        const NanoXmlString* value = element->FindAttribute("id");
        return value != nullptr && *value == id;
    };
    // Walks the tree on each call, and through every variant of the ECU, so a reference may lead
    // to an instance of a variant other than the one being read. The first match in document order
    // wins.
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
    const CandelaReadContext& context = CandelaReadContext::Current();
    if (simpleCompCont == nullptr || dataProxies.empty() || context.Templates == nullptr) {
        return nullptr;
    }
    const std::string_view reference = CandelaAttribute(*simpleCompCont, "shproxyref");
    if (reference.empty()) {
        return nullptr;
    }
    const NanoXML* proxy = context.FindTemplate(reference, true);
    if (proxy == nullptr) {
        return nullptr;
    }
    // The order of the "PROXYCOMPREF" elements decides before the order of the list. The list
    // belongs to one message, so content meant for another message of the service ends in null
    // here.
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
