// What the AUTOSAR View and the Extended View show of an XML element, as
// plain functions over the program's NanoXML: which elements get an item,
// their labels, values, icons and source files, and the properties of an
// element. The window's tree builders only place these on items.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NanoXML;

namespace xmlview {

// Elements left out of the AUTOSAR View together with their subtree.
inline constexpr std::array<const char*, 3> AutosarSkippedTags = {"ADMIN-DATA", "CANDELA", "ODX"};
// Elements of the AUTOSAR View without an item of their own: their children
// attach to the enclosing item.
inline constexpr std::array<const char*, 13> AutosarTransparentTags = {"Root", "ARXML", "AR-PACKAGES", "ELEMENTS",
    "TOP-LEVEL-PACKAGES", "VALUE", "DATA-CONSTR-RULES", "SW-DATA-DEF-PROPS", "SW-DATA-DEF-PROPS-VARIANTS",
    "SW-DATA-DEF-PROPS-CONDITIONAL", "COMPU-INTERNAL-TO-PHYS", "COMPU-SCALES", "I-SIGNAL-I-PDU-REF-CONDITIONAL"};
// Elements whose text lies in a named child (PropertyTextChildTags).
inline constexpr std::array<const char*, 3> PropertyTextTags = {"LONG-NAME", "DESC", "COMPU-CONST"};

bool IsSkippedAutosarTag(std::string_view tag);
bool IsTransparentAutosarTag(std::string_view tag);
bool IsPropertyTextTag(std::string_view tag);

// Texts longer than this are cut to it and "..." is appended.
inline constexpr size_t MaxValueLength = 1024;
std::string CutLongText(std::string text);

// How the AUTOSAR View treats an element.
enum class AutosarRule {
    Skipped,     // nothing of it or its subtree
    Hidden,      // no item, and nothing below (a leaf or a property text)
    Transparent, // no item; its children attach to the enclosing item
    Item,        // an item of its own, the parent of its children's items
};
AutosarRule ClassifyAutosarElement(const NanoXML* element);

// The label of an element: its SHORT-NAME, else its SHORT-LABEL, else its
// own text, cut to MaxValueLength.
std::string AutosarLabel(const NanoXML* element);
// The AUTOSAR View icon key: "xml-ref-un", "xml-ref" or "xml-item".
const char* AutosarIconKey(const NanoXML* element);

// The file name an element came from: of its "DiagnoseLibSrc" attribute,
// else of its first source file; empty for null or none.
std::string GetElementSourceFile(const NanoXML* element);
// Every source file of the element (as listed) joined by "; ".
std::string ElementSourceFilesText(const NanoXML* element);

// The Extended View value of an element (before an only child lends its own):
// its SHORT-NAME or its text, cut; when empty, the target's source file for
// a linked reference, "DiagnoseLibSrc" of an "AUTOSAR", "NodesCount" of an "ARXML".
std::string ExpertValue(const NanoXML* element);
// The Extended View icon key (used when icons are on), one of ExpertIconKeys.
const char* ExpertIconKey(const NanoXML* element);
inline constexpr std::array<const char*, 7> ExpertIconKeys = {"xml-ref-un", "xml-ref", "xml-tag", "ecu", "uds",
    "fc", "xml-item"};

// The (name, text) properties of an element's children: each leaf without
// link, and each property-text element by its text child; the first of a
// name wins.
using ElementProperties = std::vector<std::pair<std::string, std::string>>;
ElementProperties CollectElementProperties(const NanoXML* element);

} // namespace xmlview
