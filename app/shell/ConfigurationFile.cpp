/*
 * Keeps the configuration as one XML tree that the constructors load and Save writes back. Load
 * decodes the escaped file into plain values in place; Save escapes a copy, so the live tree stays
 * plain. The other methods change that tree in memory, and nothing reaches the disk until Save is
 * called. Element pointers handed out belong to the tree and become invalid when Load replaces it.
 * File and entry positions are child positions within the "Files" section, shared by GetFiles, the
 * flag setters and RemoveFile.
 */
#include "ConfigurationFile.h"

#include "NanoLogger.h"

#include "util/Platform.h"
#include "util/TextUtil.h"
#include "util/TextUtilDesktop.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A whole number with its base told by its prefix: "0x" hexadecimal, a
// leading "0" octal, else decimal; an optional sign. False unless the whole
// text is the number.
bool ParseWholeNumber(const std::string& text, int64_t& value)
{
    // Sign, prefix and digits are taken in turn: "-0x1F" sets negative, skips the prefix and
    // parses "1F" in base 16, giving -31. value is left untouched when the text is refused.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first != last && (*first == '-' || *first == '+')) {
        negative = *first == '-';
        ++first;
    }
    int base = 10;
    // A prefix counts if something follows it, so a lone "0" stays decimal and "010" gives 8. "0x"
    // is too short for the hexadecimal case, falls to octal and fails on the "x".
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        base = 16;
        first += 2;
    } else if (last - first > 1 && first[0] == '0') {
        base = 8;
        ++first;
    }
    if (first == last) {
        return false;
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, base);
    // The limit lets the magnitude be negated without overflow; it also refuses the smallest
    // int64_t, whose magnitude is one larger.
    if (error != std::errc() || end != last || magnitude > static_cast<uint64_t>(INT64_MAX)) {
        return false;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// ---- Escaping ------------------------------------------------------------------

// Whitespace at the ends of a text is written as references, which the
// parser's trimming keeps.
std::string EncodeText(const std::string& plain)
{
    // Escaping comes first, because EncodeXmlText would otherwise escape the ampersands of the
    // references added below.
    std::string encoded = EncodeXmlText(plain);
    const size_t first = FindFirstNonSpace(encoded);
    const size_t last = std::max(first, FindLastNonSpace(encoded));
    if (first == 0 && last == encoded.size()) {
        return encoded;
    }
    auto reference = [](char c) {
        // Room for the longest form: "&#xFF;" has six characters and the terminator makes seven. A
        // space becomes "&#x20;".
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned char>(c));
        return std::string(buffer);
    };
    std::string result;
    for (size_t i = 0; i < first; ++i) {
        result += reference(encoded[i]);
    }
    result.append(encoded, first, last - first);
    for (size_t i = last; i < encoded.size(); ++i) {
        result += reference(encoded[i]);
    }
    return result;
}

// Decodes every text and attribute value below element in place, so the
// document holds plain values. CDATA texts are plain already; they lose the
// CDATA mark, so that saving escapes them like every other text.
void DecodeTree(NanoXML& root)
{
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack.
    // Elements are decoded independently, so their order does not matter, but a load must decode
    // once: "&amp;lt;" becomes "&lt;", and a second pass would turn that into "<".
    std::vector<NanoXML*> pending{&root};
    while (!pending.empty()) {
        NanoXML* element = pending.back();
        pending.pop_back();
        if (!element->IsCData()) {
            element->text = DecodeXmlText(element->text);
        } else {
            std::string text = element->text.str();
            element->SetText(text);
        }
        for (NanoXmlAttribute* attribute : element->attributes) {
            attribute->value = DecodeXmlText(attribute->value);
        }
        for (NanoXML* child : element->children) {
            pending.push_back(child);
        }
    }
}

// A copy of the subtree with every text and attribute value escaped.
std::unique_ptr<NanoXML> EncodedCopy(const NanoXML& source)
{
    auto copy = std::make_unique<NanoXML>();
    struct Step {
        const NanoXML* from;
        NanoXML* to;
    };
    std::vector<Step> pending{{&source, copy.get()}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        step.to->name = step.from->name;
        step.to->text = EncodeText(step.from->text.str());
        for (const NanoXmlAttribute* attribute : step.from->attributes) {
            step.to->AddAttribute(attribute->name.c_str(), EncodeXmlText(attribute->value).c_str(), 0);
        }
        for (const NanoXML* child : step.from->children) {
            // The child is created nameless and empty when pushed and filled when popped. Creating
            // it here keeps siblings in source order although the stack takes the last one first.
            pending.push_back({child, step.to->NewChild("", "", 0)});
        }
    }
    return copy;
}

std::string UseText(bool use)
{
    return use ? "true" : "false";
}

// Appends a "File" element with text and "Use" to parent.
void AppendFileElement(NanoXML& parent, const std::string& text, bool use)
{
    NanoXML* file = parent.NewChild("File", "", 0);
    file->SetText(text);
    file->SetAttribute("Use", UseText(use).c_str());
}

// The first "File" child of parent whose text is path.
NanoXML* FindFileElement(const NanoXML& parent, const std::string& path)
{
    // The comparison is exact, so the same file spelled with other separators or letter case
    // counts as a different entry.
    for (size_t i = 0; i < parent.GetChildCount(); ++i) {
        NanoXML* child = parent.GetChild(i);
        if (child->name == "File" && child->text == path) {
            return child;
        }
    }
    return nullptr;
}

bool ReadUse(const NanoXML& element)
{
    const std::string text = element.GetAttribute("Use");
    bool valid = true;
    const bool use = StringToBool(text, &valid);
    if (!valid) {
        NanoLogger::Instance().LogWarning(StringToBoolError(text));
    }
    return use;
}

// Settings() exposes the table in this order, and FindSettingInfo returns the first match, so a
// pair of section and key should stay unique. Changing either string cuts the link to values
// already stored under the old one.
const std::vector<ConfigurationSetting> SettingTable = {
    {"Find", "CaseSensitive", "Case Sensitive", 1, "Checked - case sensitivity, unchecked - case insensitivity.", "0"},
    {"Find", "FullMatch", "Full Match", 1, "You have to enter whole word/sentence.", "0"},
    {"Find", "Values", nullptr, 1, "Allows to find word/sentence in 'value' column at Extended View.", "1"},
    {"Find", "ByRawData", "By Raw Data", 1, "Allows finding by raw data.", "0"},
    {"Find", "Text", nullptr, 0, "Word/sentence to find.", ""},
    {"Display", "ValuesInHex", "Values in hex", 1, "Allows to display values in hex format.", "1"},
    {"Display", "ShowFullPaths", "Show full paths", 1, "Allows to show full paths.", "0"},
    {"Display", "ShowIcons", "Show icons", 1, "Allows to show icons in trees.", "1"},
    {"Display", "ShowServiceIDs", "Show Service IDs", 1, "Allows to show service IDs.", "1"},
    {"Display", "ServiceSortingSID", "Sort service by SID", 1, "Allows sorting services in UDS View by sID.", "0"},
    {"Display", "ShowSourceFiles", "Show source files", 1, "Allows to show 'Source file' column at Extended View.",
        "0"},
    {"Display", "ByteOrder", "Byte order", 0, "0 - motorola, 1 - intel", "0"},
    {"ExpertMode", "CompactArxmls", nullptr, 1, "Simplifying Extended View tree structure.", "1"},
    {"ExpertMode", "ShowUnresolvedRefs", nullptr, 1, "Allows to show unresolved ARXML references.", "0"},
    {"ExpertMode", "UseInternalBasicTypesStub", nullptr, 1,
        "Allows using internal basic types stub for ARXML configuration (avoid missing references).", "0"},
    {"ExpertMode", "XPath", nullptr, 0, "Word/sentence to xPath evaluation.", ""},
    {"EditMode", "EditMode", "Turn Edit Mode On:", 1, "Allows to turn on/off edit mode (UDS View only).", "0"},
};

} // namespace

ConfigurationFile::ConfigurationFile() : ConfigurationFile(DefaultPath()) {}

ConfigurationFile::ConfigurationFile(std::string path) : root_(std::make_unique<NanoXML>()), path_(std::move(path))
{
    // The result is not checked: a missing file leaves an empty document that can still be filled
    // and saved.
    Load();
}

// Defined here because the unique_ptr needs the complete NanoXML type to delete it, and the header
// just declares the class.
ConfigurationFile::~ConfigurationFile() = default;

std::string ConfigurationFile::DefaultPath()
{
    std::string folder = platform::GetApplicationDataFolder();
    if (folder.empty()) {
        return std::string();
    }
    ReplaceAll(folder, "\\", "/");
    return folder + "/KVO/KVO.xCfg";
}

const std::vector<ConfigurationSetting>& ConfigurationFile::Settings()
{
    return SettingTable;
}

const ConfigurationSetting* ConfigurationFile::FindSettingInfo(const std::string& section, const std::string& key)
{
    for (const ConfigurationSetting& setting : SettingTable) {
        if (section == setting.section && key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

bool ConfigurationFile::Load()
{
    // A new root drops the earlier content even when there is no path or the read fails, and
    // invalidates pointers into the old tree.
    root_ = std::make_unique<NanoXML>();
    if (path_.empty()) {
        return false;
    }
    const bool loaded = root_->LoadFile(path_.c_str());
    // The XML layer's load lines are not for the user: a first start has no file.
    NanoXML::TakeLog();
    if (!loaded) {
        // A failed read may have left part of a document behind; another new root discards it.
        root_ = std::make_unique<NanoXML>();
        return false;
    }
    DecodeTree(*root_);
    return true;
}

bool ConfigurationFile::Save(const std::string& version, const std::string& rootName)
{
    // Name and version are set before the path is tested, so a document kept in memory gets them
    // too, although Save then returns false.
    root_->name = rootName;
    root_->SetAttribute("Version", version.c_str());
    if (path_.empty()) {
        return false;
    }
    NanoLogger& logger = NanoLogger::Instance();
    const std::string folder = GetDirectory(path_);
    if (!folder.empty() && !EnsureDirectory(folder, true)) {
        logger.LogError("ERROR: Not possible to create the configuration folder " + folder);
        return false;
    }
    const std::unique_ptr<NanoXML> encoded = EncodedCopy(*root_);
    const std::string content = Declaration + encoded->Serialize(0, 0, 0);
    std::string error;
    if (!WriteStringToFile(path_, content, &error)) {
        logger.LogError("ERROR: Not possible to save the configuration file " + path_ + ": " + error);
        return false;
    }
    return true;
}

NanoXML* ConfigurationFile::FindSection(const std::string& name, bool create)
{
    return root_->FindChild(name.c_str(), create);
}

NanoXML* ConfigurationFile::GetSetting(const std::string& section, const std::string& key, bool create)
{
    NanoXML* sectionElement = FindSection(section, create);
    if (sectionElement == nullptr) {
        return nullptr;
    }
    return sectionElement->FindChild(key.c_str(), create);
}

std::string ConfigurationFile::GetSettingText(const std::string& section, const std::string& key)
{
    // Creating on read is what allows the dereference without a null test. The empty element stays
    // in the tree and goes into the next save.
    return GetSetting(section, key, true)->text.str();
}

bool ConfigurationFile::GetSettingFlag(const std::string& section, const std::string& key, bool defaultValue)
{
    // The text is compared exactly, so "true" or " 1" reads as off. The default comes from the
    // caller; defaultText in SettingTable is not consulted.
    const std::string text = GetSettingText(section, key);
    if (text.empty()) {
        return defaultValue;
    }
    return text == "1";
}

bool ConfigurationFile::GetByteOrderSetting(int32_t& byteOrder)
{
    // Only the two known byte orders are taken; any other text is ignored.
    int64_t value = 0;
    // "1", "01" and "0x1" all give 1. An empty text, as a newly created element has, fails to
    // parse, so the caller keeps its own value; "2" parses but fails the range test.
    if (!ParseWholeNumber(GetSettingText("Display", "ByteOrder"), value) || (value != 0 && value != 1)) {
        return false;
    }
    byteOrder = static_cast<int32_t>(value);
    return true;
}

void ConfigurationFile::SetSetting(const ConfigurationSetting& setting, const std::string& value)
{
    NanoXML* element = GetSetting(setting.section, setting.key, true);
    element->SetText(value);
    element->SetAttribute("Description", setting.description);
    element->SetAttribute("Type", std::to_string(setting.type).c_str());
    if (setting.name != nullptr) {
        element->SetAttribute("Name", setting.name);
    }
}

bool ConfigurationFile::AddFile(const std::string& path, bool use)
{
    NanoXML* files = FindSection("Files", true);
    if (FindFileElement(*files, path) != nullptr) {
        return false;
    }
    AppendFileElement(*files, path, use);
    // Reached for a newly listed path alone; adding a listed path again does not move it to the
    // front of the recent files.
    AddRecentFile(path);
    return true;
}

bool ConfigurationFile::AddPdxEntry(const std::string& entryName, const std::string& archivePath, bool use)
{
    NanoXML* files = FindSection("Files", true);
    NanoXML* archive = FindFileElement(*files, archivePath);
    if (archive == nullptr) {
        // An archive added here takes over the entry's use flag, while one already listed keeps
        // its own. AddFile returns no element, so a second search fetches it.
        AddFile(archivePath, use);
        archive = FindFileElement(*files, archivePath);
    }
    for (size_t i = 0; i < archive->GetChildCount(); ++i) {
        if (archive->GetChild(i)->text == entryName) {
            return false;
        }
    }
    AppendFileElement(*archive, entryName, use);
    archive->SetAttribute("ParentFile", "true");
    return true;
}

void ConfigurationFile::AddRecentFile(const std::string& path)
{
    // The new list is complete before the section is touched: path first, then the others in their
    // old order without the first occurrence of path. With A, B, C stored, adding C gives C, A, B.
    std::vector<std::string> paths{path};
    bool moved = false;
    for (const std::string& existing : GetRecentFiles()) {
        if (existing == path && !moved) {
            moved = true;
            continue;
        }
        paths.push_back(existing);
    }
    // The limit is tested after inserting, so one entry fewer than it remains.
    if (!moved && paths.size() >= static_cast<size_t>(maxRecentFiles_)) {
        // With the limit of 30, a new path joining 29 others makes 30, so the last is dropped and
        // 29 remain. A moved path leaves the count as it was, so nothing is dropped.
        paths.pop_back();
    }
    NanoXML* recent = FindSection("RecentFiles", true);
    recent->DeleteChildren();
    for (const std::string& entry : paths) {
        recent->NewChild("RecentFile", "", 0)->SetText(entry);
    }
}

std::vector<std::string> ConfigurationFile::GetRecentFiles()
{
    NanoXML* recent = FindSection("RecentFiles", true);
    std::vector<std::string> paths;
    for (size_t i = 0; i < recent->GetChildCount(); ++i) {
        const NanoXML* entry = recent->GetChild(i);
        if (entry->name == "RecentFile") {
            paths.push_back(entry->text.str());
        }
    }
    return paths;
}

void ConfigurationFile::RemoveFile(size_t index)
{
    if (NanoXML* files = FindSection("Files", false)) {
        // Later files move down by one position, so removing several by index must go from the
        // highest to the lowest.
        files->DeleteChildAt(index);
    }
}

void ConfigurationFile::ClearFiles()
{
    if (NanoXML* files = FindSection("Files", false)) {
        root_->DeleteChild(files);
    }
}

void ConfigurationFile::SetFileUse(size_t index, bool use)
{
    NanoXML* files = FindSection("Files", false);
    if (files == nullptr) {
        return;
    }
    if (NanoXML* file = files->GetChild(index)) {
        file->SetAttribute("Use", UseText(use).c_str());
    }
}

void ConfigurationFile::SetPdxEntryUse(size_t fileIndex, size_t entryIndex, bool use)
{
    NanoXML* files = FindSection("Files", false);
    if (files == nullptr) {
        return;
    }
    NanoXML* file = files->GetChild(fileIndex);
    if (file == nullptr) {
        return;
    }
    if (NanoXML* entry = file->GetChild(entryIndex)) {
        entry->SetAttribute("Use", UseText(use).c_str());
    }
}

std::vector<ConfFileData> ConfigurationFile::GetFiles()
{
    NanoXML* files = FindSection("Files", true);
    std::vector<ConfFileData> result;
    // Children are taken whatever their element name, so a position in the result is the child
    // position that SetFileUse, SetPdxEntryUse and RemoveFile expect. Skipping some here would
    // make those methods hit the wrong file.
    for (size_t i = 0; i < files->GetChildCount(); ++i) {
        const NanoXML* file = files->GetChild(i);
        ConfFileData data;
        data.path = file->text;
        data.use = ReadUse(*file);
        for (size_t k = 0; k < file->GetChildCount(); ++k) {
            const NanoXML* entry = file->GetChild(k);
            ConfFileData entryData;
            entryData.path = entry->text;
            entryData.use = ReadUse(*entry);
            data.children.push_back(std::move(entryData));
        }
        result.push_back(std::move(data));
    }
    return result;
}
