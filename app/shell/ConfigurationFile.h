// The program's per-user configuration: settings, the file list of the
// current database and the recent files, kept as one XML document
// (root "KVO_Configuration") in KVO/KVO.xCfg below the application-data folder.
//
// In memory every text and attribute value is held as plain bytes; the file
// holds them escaped (EncodeXmlText), so any text survives a save and a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NanoXML;

// One entry of the file list: a file, or an entry of a PDX archive beneath it.
struct ConfFileData {
    std::string path;
    bool use = false;
    std::vector<ConfFileData> children;
};

// One setting of the configuration and how it is written.
struct ConfigurationSetting {
    const char* section;
    const char* key;
    const char* name;        // the "Name" label, null when the setting has none
    int type;                // 1 on/off ("1" or "0"), 0 text or number
    const char* description; // the "Description" attribute
    const char* defaultText; // the value used when the file holds none
};

class ConfigurationFile {
public:
    // Loads the file at DefaultPath().
    ConfigurationFile();
    // Loads the file at path; an empty path keeps the document in memory only.
    explicit ConfigurationFile(std::string path);
    ~ConfigurationFile();
    ConfigurationFile(const ConfigurationFile&) = delete;
    ConfigurationFile& operator=(const ConfigurationFile&) = delete;

    // GetApplicationDataFolder() + "/KVO/KVO.xCfg"; empty when there is no folder.
    static std::string DefaultPath();

    // Every setting, in the order in which the window writes them.
    static const std::vector<ConfigurationSetting>& Settings();

    // The setting of section/key from Settings(), or null.
    static const ConfigurationSetting* FindSettingInfo(const std::string& section, const std::string& key);

    // The file this configuration is read from and written to.
    const std::string& GetPath() const { return path_; }

    // Replaces the document by the file's content; a missing or unreadable
    // file leaves the document empty. True when the file was read.
    bool Load();

    // Names the root, sets its "Version" attribute and writes the document
    // through a temporary file renamed over the target, creating the folder
    // when missing. A failure is logged and leaves the old file untouched.
    bool Save(const std::string& version, const std::string& rootName);

    // The document's root element (owned by this object).
    NanoXML* GetRoot() { return root_.get(); }

    // The root's child section of that name, created when missing and create is set.
    NanoXML* FindSection(const std::string& name, bool create);

    // The element root/section/key, created with its section when missing and create is set.
    NanoXML* GetSetting(const std::string& section, const std::string& key, bool create);

    // The text of section/key (created empty when missing).
    std::string GetSettingText(const std::string& section, const std::string& key);

    // An on/off setting: an empty text gives defaultValue, exactly "1" on,
    // anything else off (created empty when missing).
    bool GetSettingFlag(const std::string& section, const std::string& key, bool defaultValue);

    // The Display/ByteOrder setting (0 Motorola, 1 Intel) when its text is
    // the whole number 0 or 1 ("0x" hexadecimal, a leading "0" octal); false
    // and byteOrder unchanged otherwise (created empty when missing).
    bool GetByteOrderSetting(int32_t& byteOrder);

    // Sets the value of a setting and (re)sets its "Description", "Type" and
    // "Name" attributes, creating the element when missing.
    void SetSetting(const ConfigurationSetting& setting, const std::string& value);

    // Appends a "File" to "Files" and records it as recent; false and no
    // change when the path is already listed.
    bool AddFile(const std::string& path, bool use);

    // Appends an archive entry beneath the archive's "File" (added first when
    // missing) and marks the archive "ParentFile"; false when the entry exists.
    bool AddPdxEntry(const std::string& entryName, const std::string& archivePath, bool use);

    // Moves path to the front of "RecentFiles" or inserts it there; at most
    // GetMaxRecentFiles() - 1 entries remain.
    void AddRecentFile(const std::string& path);

    // The recent files, newest first ("RecentFiles" is created when missing).
    std::vector<std::string> GetRecentFiles();

    // Removes the child at index of "Files".
    void RemoveFile(size_t index);

    // Removes the "Files" section with its content.
    void ClearFiles();

    // Sets "Use" of file index, or of entry entryIndex beneath it; positions
    // out of range change nothing.
    void SetFileUse(size_t index, bool use);
    void SetPdxEntryUse(size_t fileIndex, size_t entryIndex, bool use);

    // The file list in element order ("Files" is created when missing). A
    // "Use" other than "true" or "false" is logged and read as false.
    std::vector<ConfFileData> GetFiles();

    // 30: the recent-files limit, tested after inserting.
    int GetMaxRecentFiles() const { return maxRecentFiles_; }

private:
    int maxRecentFiles_ = 30;
    std::unique_ptr<NanoXML> root_;
    std::string path_;
};
