#include "core/WorkspaceDiagFeed.h"

#include "util/LoadBudget.h"
#include "util/LogExcerpt.h"
#include "xml/NanoXML.h"

#include <string_view>
#include <utility>

WorkspaceDiagFeed::WorkspaceDiagFeed(const NanoXML& document, std::string path, LoadBudget& budget)
    : document_(document), path_(std::move(path)), budget_(budget)
{
}

WorkspaceDiagFeed::~WorkspaceDiagFeed()
{
    for (const Part& part : parts_) {
        if (!part.handedOver) {
            budget_.GiveBack(part.keptBytes);
        }
    }
    // A child cut off by the end of the file that no library took over.
    if (child_ != nullptr) {
        budget_.GiveBack(childBytes_);
    }
}

uint64_t WorkspaceDiagFeed::OwnBytes(const NanoXML& element, uint64_t depth, bool hadChildElements)
{
    uint64_t bytes = element.GetName().size();
    if (bytes != 0) {
        // "<name>" and "</name>", each on a line of its own when the element
        // has children, indented by three blanks per level and ended by CR LF.
        const uint64_t lines = hadChildElements || element.HasChildElements() ? 2 : 1;
        bytes = 2 * bytes + 5 + lines * (3 * depth + 2);
    }
    bytes += element.text.size();
    for (const NanoXmlAttribute* attribute : element.attributes) {
        // ' name="value"'.
        bytes += attribute->name.size() + attribute->value.size() + 4;
    }
    return bytes;
}

WorkspaceDiagFeed::Part& WorkspaceDiagFeed::PartOf(const NanoXML* element)
{
    for (Part& part : parts_) {
        if (part.element == element) {
            return part;
        }
    }
    parts_.emplace_back();
    parts_.back().element = element;
    return parts_.back();
}

bool WorkspaceDiagFeed::Take(NanoXML& element)
{
    // The ancestors of the element one and two levels below the document's
    // first child (the "Quarvel" element): the part and its child.
    NanoXML* top = &element;
    NanoXML* part = nullptr;
    NanoXML* child = nullptr;
    uint64_t depth = 1;
    while (top->GetParent() != nullptr && top->GetParent() != &document_) {
        child = part;
        part = top;
        top = top->GetParent();
        ++depth;
    }
    if (top->GetParent() != &document_ || part == nullptr || child == nullptr || part->GetName() != "DiagnoseLib") {
        return false;
    }
    // The first "Quarvel" child stays the first once it is there.
    if (quarvel_ == nullptr && top->GetName() == "Quarvel") {
        quarvel_ = document_.FindChild(std::string_view("Quarvel"));
    }
    if (top != quarvel_) {
        return false;
    }
    if (child != child_) {
        child_ = child;
        childBytes_ = 0;
        childAllBytes_ = 0;
        refusing_ = false;
    }
    Part& record = PartOf(part);
    // Children deleted as they completed still count for the element's form.
    const bool emptied = !emptied_.empty() && emptied_.back() == &element;
    if (emptied) {
        emptied_.pop_back();
    }
    const uint64_t bytes = OwnBytes(element, depth, emptied);
    childAllBytes_ += bytes;
    if (!refusing_) {
        if (budget_.Take(bytes).empty()) {
            childBytes_ += bytes;
        } else {
            if (record.leftOut == 0) {
                record.takenBeforeRefusal = budget_.GetTaken() - childBytes_;
            }
            // What the child kept so far goes with it when it completes.
            refusing_ = true;
        }
    }
    if (&element != child) {
        if (refusing_) {
            NanoXML* parent = element.GetParent();
            if (!element.GetName().empty() && (emptied_.empty() || emptied_.back() != parent)) {
                emptied_.push_back(parent);
            }
            parent->DeleteChild(&element);
        }
        return true;
    }
    // The child of the part is complete.
    EndChild(record, *part, element);
    emptied_.clear();
    return true;
}

void WorkspaceDiagFeed::EndChild(Part& record, NanoXML& part, NanoXML& child)
{
    if (refusing_) {
        budget_.GiveBack(childBytes_);
        ++record.leftOut;
        record.leftOutBytes += childAllBytes_;
        part.DeleteChild(&child);
    } else {
        ++record.kept;
        record.keptBytes += childBytes_;
    }
    child_ = nullptr;
    childBytes_ = 0;
    childAllBytes_ = 0;
    refusing_ = false;
}

uint64_t WorkspaceDiagFeed::HandOver(NanoXML& part)
{
    for (Part& record : parts_) {
        if (record.element != &part || record.handedOver) {
            continue;
        }
        if (child_ != nullptr && child_->GetParent() == &part) {
            EndChild(record, part, *child_);
        }
        record.handedOver = true;
        return record.keptBytes;
    }
    return 0;
}

std::string WorkspaceDiagFeed::LeftOutLine(const NanoXML& part) const
{
    for (const Part& record : parts_) {
        if (record.element != &part || record.leftOut == 0) {
            continue;
        }
        return "ERROR: Workspace file \"" + LogShownBytes(path_) + "\": " + std::to_string(record.leftOut) + " of the " +
               std::to_string(record.leftOut + record.kept) + " elements of its \"DiagnoseLib\" element were left out: " +
               "their " + std::to_string(record.leftOutBytes) + " bytes of XML and the " +
               std::to_string(record.takenBeforeRefusal) + " bytes loaded before are more than the " +
               std::to_string(budget_.GetLimit()) + " bytes of XML all diagnostic loads together may hold.\n";
    }
    return std::string();
}
