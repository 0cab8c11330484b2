// The ODX DTC reader: the trouble codes of a variant with their special
// data, and the value table of a parameter whose data object is a DTC-DOP.
#include "diag/CDTC.h"
#include "diag/CECU.h"
#include "diag/CParam.h"
#include "diag/odx/OdxReadContext.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {


// The DTC that a DTC-REF stands for: its link, or, when the resolver left
// it without one, the DTC of that ID in the reference's own document.
const NanoXML* ReferredDtc(const NanoXML* reference, const NanoXML* dtcDop)
{
    // The link is returned whatever element it leads to; ReadOdxDtcDop checks that it is a DTC.
    if (const NanoXML* link = reference->GetLink()) {
        return link;
    }
    const std::string id = reference->GetAttribute("ID-REF");
    if (id.empty()) {
        return nullptr;
    }
    // The search starts at the enclosing ODX element, or at the data object itself when there is
    // none, so an equal ID in another document is not found.
    const NanoXML* root = dtcDop->GetName() == "ODX" ? dtcDop : dtcDop->FindAncestor("ODX");
    if (root == nullptr) {
        root = dtcDop;
    }
    return root->FindChildByAttribute("DTC", "ID", id, 1);
}

} // namespace

bool CDTCStatusFlag::ReadOdxSd(const NanoXML* element)
{
    if (element == nullptr) {
        return false;
    }
    // SI is tested before any member is written, so a refused element leaves the flag as it was.
    std::string si = element->GetAttribute("SI");
    if (si.empty()) {
        return false;
    }
    name = std::move(si);
    description = element->GetText();
    return true;
}

bool CDTC::ReadOdxDtc(const NanoXML* element)
{
    if (element == nullptr || element->GetName() != "DTC") {
        return false;
    }
    // Only the presence of SHORT-NAME decides the result, even if its text is empty. The other
    // fields may be filled when this returns false, so the caller must drop the object then.
    bool named = false;
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "SHORT-NAME") {
            name = child->GetText();
            named = true;
        } else if (tag == "TROUBLE-CODE") {
            // Base 10 is fixed, so a leading 0 does not turn the number into octal.
            troubleCode = ParseCUnsigned32InBase(child->GetText(), 10);
        } else if (tag == "DISPLAY-TROUBLE-CODE") {
            displayTroubleCode = child->GetText();
        } else if (tag == "TEXT") {
            text = child->GetText();
        } else if (tag == "LEVEL") {
            // Only the low 8 bits are kept: a LEVEL of 300 becomes 44.
            level = static_cast<uint8_t>(ParseCUnsigned32InBase(child->GetText(), 10) & 0xFF);
        } else if (tag == "SDGS") {
            for (const NanoXML* group : child->GetChildren()) {
                if (group->GetName() != "SDG") {
                    continue;
                }
                // Only SD elements directly inside the SDG are read; those of a nested SDG are
                // passed over.
                for (const NanoXML* data : group->GetChildren()) {
                    if (data->GetName() != "SD") {
                        continue;
                    }
                    auto flag = std::make_unique<CDTCStatusFlag>();
                    if (flag->ReadOdxSd(data)) {
                        AddStatusFlag(std::move(flag));
                    }
                }
            }
        }
    }
    return named;
}

namespace {

// Every DTCS below the variant in document order, through children only,
// at most OdxMaxDtcsDepth levels below it.
void CollectDtcLists(const NanoXML* variant, std::vector<const NanoXML*>& lists)
{
    struct Pending {
        const NanoXML* element;
        uint32_t depth; // levels below the variant
    };
    std::vector<Pending> pending;
    const auto pushChildren = [&pending](const NanoXML* parent, uint32_t depth) {
        const auto& children = parent->GetChildren();
        // Children go onto the stack last to first, so the first is popped first and its whole
        // subtree is handled before its next sibling, which gives document order.
        for (size_t i = children.size(); i > 0; --i) {
            pending.push_back({children[i - 1], depth});
        }
    };
    pushChildren(variant, 1);
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (next.element->GetName() == "DTCS") {
            lists.push_back(next.element);
        }
        // An element at the depth limit is still tested for DTCS above, but its children are not
        // visited. A DTCS is itself searched further, so nested lists are found too.
        if (next.depth < OdxMaxDtcsDepth) {
            pushChildren(next.element, next.depth + 1);
        }
    }
}

} // namespace

void CECU::ReadOdxDtcs(const NanoXML* variant, const std::vector<const NanoXML*>* known)
{
    if (variant == nullptr) {
        return;
    }
    std::vector<const NanoXML*> collected;
    // Null means that the lists are not known yet and starts the walk; a given list that is empty
    // means there are none, and nothing is searched.
    if (known == nullptr) {
        CollectDtcLists(variant, collected);
    }
    for (const NanoXML* list : known != nullptr ? *known : collected) {
        for (const NanoXML* element : list->GetChildren()) {
            auto dtc = std::make_unique<CDTC>();
            // Entries other than DTC are refused here, so a DTC-REF adds nothing to the ECU,
            // whereas ReadOdxDtcDop follows it.
            if (dtc->ReadOdxDtc(element)) {
                AddDTC(std::move(dtc));
            }
        }
    }
}

void CParam::ReadOdxDtcDop(const NanoXML* element, OdxReadContext& context)
{
    if (element == nullptr) {
        return;
    }
    // Read ahead of the loop, so the coded type comes before any COMPU-METHOD wherever it stands
    // among the children.
    ReadOdxDiagCodedType(FindOdxChild(element, "DIAG-CODED-TYPE"), context);
    for (const NanoXML* child : element->GetChildren()) {
        const NanoXmlString& tag = child->GetName();
        if (tag == "SHORT-NAME") {
            // The data object's name is appended to one the parameter already has: "Code" and
            // "DtcDop" give "Code - DtcDop".
            if (!name.empty()) {
                name += " - ";
            }
            name += child->GetText();
        } else if (tag == "COMPU-METHOD") {
            ReadOdxCompuMethod(child, context);
        } else if (tag == "DTCS") {
            for (const NanoXML* entry : child->GetChildren()) {
                const NanoXML* dtc = entry->GetName() == "DTC-REF" ? ReferredDtc(entry, element) : entry;
                // References that lead nowhere or to another kind of element are skipped before
                // the budget is asked, so they take nothing from it.
                if (dtc == nullptr || dtc->GetName() != "DTC") {
                    continue;
                }
                // A refusal ends the whole read, not just this list: values already added stay,
                // and children after this DTCS are not read.
                if (!context.TakeObject()) {
                    return;
                }
                const NanoXML* code = FindOdxChild(dtc, "TROUBLE-CODE");
                // A DTC without TROUBLE-CODE still gets a table entry, with code 0.
                const uint32_t troubleCode = code != nullptr ? ParseCUnsigned32InBase(code->GetText(), 10) : 0;
                std::string text = GetOdxShortName(dtc);
                if (const NanoXML* description = FindOdxChild(dtc, "TEXT")) {
                    const std::string descriptionText = description->GetText();
                    // The description is added only if it differs from the short name: "P0100"
                    // with "Air flow" gives "P0100 : Air flow", while a TEXT of "P0100" leaves
                    // "P0100".
                    if (descriptionText != text) {
                        text += text.empty() ? descriptionText : " : " + descriptionText;
                    }
                }
                AddVTabValue(std::make_unique<CVTabValue>(std::move(text), troubleCode, troubleCode));
            }
        }
    }
}
