/*
 * Decides what two tree views show of an XML element, without touching a widget. The AUTOSAR
 * functions sort elements into rules by tag, links and children and supply label and icon; the
 * Expert functions do the same work for the second view with their own fallbacks. Both share
 * CutLongText and the source file lookup. The functions keep no state and only read the element;
 * most of them accept null, but the two icon functions need a real element.
 */
#include "XmlViewRows.h"

#include "util/TextUtilDesktop.h"
#include "xml/NanoXML.h"
#include "xml/NanoXmlDesktop.h"

#include <algorithm>

namespace xmlview {

namespace {

template <size_t N>
bool Contains(const std::array<const char*, N>& table, std::string_view tag)
{
    // The string_view comparison compares the characters, not the pointers, and matches whole tags
    // with exact case.
    return std::any_of(table.begin(), table.end(), [tag](const char* entry) { return tag == entry; });
}

} // namespace

bool IsSkippedAutosarTag(std::string_view tag)
{
    return Contains(AutosarSkippedTags, tag);
}

bool IsTransparentAutosarTag(std::string_view tag)
{
    return Contains(AutosarTransparentTags, tag);
}

bool IsPropertyTextTag(std::string_view tag)
{
    return Contains(PropertyTextTags, tag);
}

std::string CutLongText(std::string text)
{
    // A text of exactly 1024 bytes stays whole; one of 1025 becomes 1024 plus the three dots.
    if (text.size() > MaxValueLength) {
        text.resize(MaxValueLength);
        text += "...";
    }
    return text;
}

AutosarRule ClassifyAutosarElement(const NanoXML* element)
{
    // The null test stands first because the rest reads the element.
    if (element == nullptr || IsSkippedAutosarTag(element->GetName())) {
        return AutosarRule::Skipped;
    }
    // Tested before the transparent tags, so an "ELEMENTS" without children is Hidden, not
    // Transparent. A link exempts an element from this rule, which keeps resolved references
    // visible although they are leaves.
    if (element->GetLink() == nullptr &&
        (element->GetChildCount() == 0 || IsPropertyTextTag(element->GetName()))) {
        return AutosarRule::Hidden;
    }
    return IsTransparentAutosarTag(element->GetName()) ? AutosarRule::Transparent : AutosarRule::Item;
}

std::string AutosarLabel(const NanoXML* element)
{
    if (element == nullptr) {
        return std::string();
    }
    const NanoXML* name = element->FindChild(std::string_view("SHORT-NAME"));
    if (name == nullptr) {
        name = element->FindChild(std::string_view("SHORT-LABEL"));
    }
    // An existing but empty SHORT-NAME gives an empty label; the fallbacks apply only when the
    // child is absent.
    return CutLongText(name != nullptr ? name->GetText() : element->GetText());
}

const char* AutosarIconKey(const NanoXML* element)
{
    // Asked first, so that an element which is also a reference still gets the unresolved icon.
    if (element->IsUnresolvedReference()) {
        return "xml-ref-un";
    }
    return element->IsReference() ? "xml-ref" : "xml-item";
}

std::string GetElementSourceFile(const NanoXML* element)
{
    if (element == nullptr) {
        return std::string();
    }
    const std::string source = element->GetAttribute("DiagnoseLibSrc");
    if (!source.empty()) {
        return GetFileName(source);
    }
    if (element->GetSourceFileCount() == 0) {
        return std::string();
    }
    return GetFileName(GetSourceFileName(element->GetSourceFileIndex(0)));
}

std::string ElementSourceFilesText(const NanoXML* element)
{
    std::string text;
    if (element == nullptr) {
        return text;
    }
    for (size_t i = 0; i < element->GetSourceFileCount(); ++i) {
        if (!text.empty()) {
            text += "; ";
        }
        // The names go in as GetSourceFileName gives them, without the GetFileName step of
        // GetElementSourceFile.
        text += GetSourceFileName(element->GetSourceFileIndex(i));
    }
    return text;
}

std::string ExpertValue(const NanoXML* element)
{
    if (element == nullptr) {
        return std::string();
    }
    const NanoXML* name = element->FindChild(std::string_view("SHORT-NAME"));
    // Unlike AutosarLabel, this does not look for a SHORT-LABEL.
    std::string value = CutLongText(name != nullptr ? name->GetText() : element->GetText());
    if (!value.empty()) {
        return value;
    }
    if (element->GetLink() != nullptr) {
        // The file is that of the link's target, not of the reference itself.
        return GetElementSourceFile(element->GetLink());
    }
    if (element->GetName() == "AUTOSAR") {
        return element->GetAttribute("DiagnoseLibSrc");
    }
    if (element->GetName() == "ARXML") {
        return element->GetAttribute("NodesCount");
    }
    return value;
}

const char* ExpertIconKey(const NanoXML* element)
{
    if (element->IsUnresolvedReference()) {
        return "xml-ref-un";
    }
    if (element->IsReference()) {
        return "xml-ref";
    }
    // Stands before the tag names, so a "DIAG-SERVICE" without children gets "xml-tag" and not
    // "uds".
    if (element->GetChildCount() == 0) {
        return "xml-tag";
    }
    const NanoXmlString& name = element->GetName();
    if (name == "BASE-VARIANT" || name == "ECU-VARIANT") {
        return "ecu";
    }
    if (name == "DIAG-SERVICE") {
        return "uds";
    }
    return name == "FUNCT-CLASS" ? "fc" : "xml-item";
}

ElementProperties CollectElementProperties(const NanoXML* element)
{
    ElementProperties properties;
    if (element == nullptr) {
        return properties;
    }
    const auto add = [&properties](std::string_view name, std::string text) {
        // The linear search keeps the properties in document order, which a map would not, and
        // drops later ones of a name already present.
        const bool known = std::any_of(properties.begin(), properties.end(),
            [&name](const std::pair<std::string, std::string>& property) { return property.first == name; });
        if (!known) {
            properties.emplace_back(std::string(name), std::move(text));
        }
    };
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName().empty()) {
            continue; // a text segment, not an element
        }
        // A linked leaf fails this test and, unless it has a property-text tag, adds no property.
        if (child->GetLink() == nullptr && child->GetChildCount() == 0) {
            add(child->GetName(), child->GetText());
        } else if (IsPropertyTextTag(child->GetName())) {
            const auto textTag = PropertyTextChildTags.find(child->GetName().str());
            if (textTag != PropertyTextChildTags.end()) {
                // A property-text element without the expected child adds nothing, so a later
                // element of the same name can still supply the property.
                if (const NanoXML* text = child->FindChild(std::string_view(textTag->second))) {
                    add(child->GetName(), text->GetText());
                }
            }
        }
    }
    return properties;
}

} // namespace xmlview
