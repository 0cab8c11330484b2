// The diagnostic library's many-file loads: the ODX entries of a PDX archive
// and the ODX files of a folder.
#include "diag/CDiagnoseLib.h"

#include "diag/PdxArchive.h"
#include "util/CallWithoutThrow.h"
#include "util/Platform.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

std::string PathText(const char* path)
{
    return path != nullptr ? std::string(path) : std::string();
}

// Why no archive can be read from path: "" for a regular file that opens
// (its content is then up to the archive reader), else the reason.
std::string ArchiveFileProblem(const std::string& path)
{
    std::string reason;
    FILE* file = platform::OpenFileForReading(path.c_str(), &reason);
    if (file == nullptr) {
        return reason;
    }
    std::fclose(file);
    return std::string();
}

// Why the archive reader refused a regular file.
std::string ArchiveContentProblem(const std::string& path)
{
    const std::string reason = platform::ReadFailureReason(path);
    return reason == "the file is empty" ? reason : std::string("not a ZIP archive");
}

// Reads the archive at path with open (true when it could), refusing
// beforehand what is no regular file (the archive reader would wait on a
// FIFO); "" when it was read, else the reason.
template <typename Open>
std::string ArchiveProblem(const char* path, Open&& open)
{
    std::string reason = ArchiveFileProblem(PathText(path));
    if (reason.empty() && !open()) {
        reason = ArchiveContentProblem(PathText(path));
    }
    return reason;
}

// Opens the archive at path; false with the reason.
bool OpenArchive(PdxArchive& archive, const char* path, std::string& reason)
{
    reason = ArchiveProblem(path, [&] { return archive.OpenFile(path); });
    return reason.empty();
}

std::string Width10(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%10" PRIu64, value);
    return text;
}

// An ODX entry: the extension (after the last ".", the whole name without
// one), lower-cased, begins with "odx".
bool IsOdxEntryName(const std::string& name)
{
    return ToLower(GetFileExtension(name)).compare(0, 3, "odx") == 0;
}

bool IsSkipped(const std::string& name, const char* const* skipNames, size_t skipCount)
{
    if (skipNames == nullptr) {
        return false;
    }
    for (size_t i = 0; i < skipCount; ++i) {
        if (skipNames[i] != nullptr && name == skipNames[i]) {
            return true;
        }
    }
    return false;
}

// The name after the last '/' or '\'.
std::string LastComponent(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The platform file search's name test: '*' any run of bytes, '?' one byte,
// ASCII letters in either case; "*.*" matches every name.
bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*") {
        return true;
    }
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// A scanned file qualifies when its extension, upper-cased, holds "ODX" and
// it is an XML file.
bool IsOdxFile(const std::string& path)
{
    return ToUpper(GetFileExtension(LastComponent(path))).find("ODX") != std::string::npos &&
           NanoXML::IsXmlFile(path.c_str());
}

// One name the search found.
struct FoundEntry {
    std::string name;
    bool directory = false;     // a directory that is not a link
    bool linkedFolder = false;  // a link to a directory; not followed
};

} // namespace

// ---- PDX archives -------------------------------------------------------------------------

bool CDiagnoseLib::LoadPdxFile(const char* path, bool build, const char* const* skipNames, size_t skipCount)
{
    NanoXmlLogScope ownLines;
    return CallWithoutThrow(
        false,
        [&] {
            PdxArchive archive;
            std::string reason;
            if (!OpenArchive(archive, path, reason)) {
                log_ += "ERROR: unable to open zip file " + PathText(path) + ": " + reason + "\r\n";
                return false;
            }
            return LoadPdxArchive(archive, PathText(path), build, skipNames, skipCount);
        },
        FailureLine(log_, "loading", path));
}

bool CDiagnoseLib::LoadPdxArchive(PdxArchive& archive, const std::string& path, bool build,
                                  const char* const* skipNames, size_t skipCount)
{
    bool result = true;
    // Every entry of the archive belongs to one source.
    ++loadCalls_;
    uint64_t odxEntries = 0;
    const uint64_t count = archive.GetEntryCount();
    for (uint64_t index = 0; index < count; ++index) {
        PdxArchive::Entry entry;
        if (!archive.Stat(index, entry)) {
            log_ += "ERROR: Invalid file status of PDX content!\n";
            result = false;
            break;
        }
        if (entry.directory || IsSkipped(entry.name, skipNames, skipCount) || !IsOdxEntryName(entry.name)) {
            continue;
        }
        // A stored name may hold any byte: control bytes are shown escaped, so that it stays on its line.
        log_ += "Decompressing ODX out of PDX: \"" + EscapeControlBytes(entry.name) +
                "\"\r\nUncompressed: " + Width10(entry.size) + "   Compressed: " + Width10(entry.compressedSize) +
                "\r\n";
        ++odxEntries;
        if (entry.size == 0) {
            continue;
        }
        if (!ParkPdxEntry(archive, index, entry, path)) {
            result = false;
        }
    }
    log_ += "ODX count in PDX file: " + std::to_string(odxEntries) + "\r\n";
    archive.Close();
    // What was taken is built, also when an entry failed.
    if (build) {
        Build();
    }
    return result;
}

bool CDiagnoseLib::ParkPdxEntry(PdxArchive& archive, uint64_t index, const PdxArchive::Entry& entry,
                                const std::string& path)
{
    // The stated size is checked before anything is read: a larger entry
    // gives a mismatch when it is read.
    std::string problem = entry.size > pdxLimits_.entryBytes
                              ? "its " + std::to_string(entry.size) + " bytes are more than the " +
                                    std::to_string(pdxLimits_.entryBytes) + " bytes an entry may hold"
                              : TakeLoadBytes(entry.size);
    TakenLoadBytes taken{*this, problem.empty() ? entry.size : 0};
    std::string content;
    if (!problem.empty() || archive.Read(index, entry, content) != PdxArchive::ReadStatus::Ok) {
        log_ += "ERROR during extracting ODX file from PDX: \"" + EscapeControlBytes(entry.name) +
                "\" \t\t Uncompressed: " + std::to_string(entry.size) + "\t\t Compressed: " +
                std::to_string(entry.compressedSize) + "\r\n";
        if (!problem.empty()) {
            log_ += "ERROR: ODX entry \"" + EscapeControlBytes(entry.name) + "\" is not extracted: " + problem +
                    ".\r\n";
        }
        return false;
    }
    // The content ends at its first zero byte.
    const void* zero = std::memchr(content.data(), 0, content.size());
    if (zero != nullptr) {
        content.resize(static_cast<size_t>(static_cast<const char*>(zero) - content.data()));
    }
    const uint32_t start = platform::GetTickCount();
    auto document = std::make_unique<NanoXML>();
    NanoXmlParseResult parse;
    document->Parse(content.data(), false, content.size(), 0, 0, parse);
    timeXml_ += platform::GetTickCount() - start;
    if (!ParkDocument(std::move(document), parse, "ODX", path + "/" + entry.name)) {
        return false;
    }
    taken.Keep();
    return true;
}

uint32_t CDiagnoseLib::GetPdxEntryCount(const char* path)
{
    return CallWithoutThrow(
        uint32_t(0),
        [&] {
            const std::string reason = ArchiveProblem(path, [&] { return pdxEntries_.Load(path); });
            if (!reason.empty()) {
                log_ += "ERROR: unable to open file " + PathText(path) + " to count content: " + reason + "\r\n";
                return uint32_t(0);
            }
            return static_cast<uint32_t>(
                std::min<uint64_t>(pdxEntries_.GetCount(), std::numeric_limits<uint32_t>::max()));
        },
        FailureLine(log_, "listing", path));
}

const char* CDiagnoseLib::GetPdxEntryName(const char* path, uint32_t index)
{
    pdxEntryName_.clear();
    // The archive is read once; its names are kept while the file stays the same.
    CallWithoutThrow(
        [&] {
            const std::string reason = ArchiveProblem(path, [&] { return pdxEntries_.Load(path); });
            if (!reason.empty()) {
                log_ += "ERROR: unable to open file " + PathText(path) + " to name entry " + std::to_string(index) +
                        ": " + reason + "\r\n";
                return;
            }
            if (const PdxEntryList::Item* item = pdxEntries_.Get(index)) {
                if (item->stated) {
                    pdxEntryName_ = item->name;
                } else {
                    log_ += "ERROR: Invalid file status of PDX content!\n";
                }
            }
        },
        FailureLine(log_, "listing", path));
    return pdxEntryName_.c_str();
}

// ---- Folders ---------------------------------------------------------------------------------

bool CDiagnoseLib::LoadFolder(const char* searchPattern, bool recursive, bool build)
{
    NanoXmlLogScope ownLines;
    return CallWithoutThrow(false, [&] { return LoadFolderFiles(searchPattern, recursive, build); },
                            FailureLine(log_, "loading the folder", searchPattern));
}

bool CDiagnoseLib::LoadFolderFiles(const char* searchPattern, bool recursive, bool build)
{
    const size_t before = scannedFiles_.size();
    const bool found = ScanFolder(PathText(searchPattern), scannedFiles_, recursive);
    // Only what this scan added: the files of an earlier scan are parked already.
    bool filesLoaded = true;
    for (size_t i = before; i < scannedFiles_.size(); ++i) {
        if (!LoadOdxFile(scannedFiles_[i].c_str(), false)) {
            filesLoaded = false;
        }
    }
    // What loaded is built, also when a file failed; the failure stays the
    // result. A build stands for a search that found nothing.
    if (build) {
        return Build() && filesLoaded;
    }
    return found && filesLoaded;
}

bool CDiagnoseLib::ScanFolder(const std::string& pattern, StringList& list, bool recursive)
{
    return ScanFolderAt(pattern, list, recursive, 0);
}

bool CDiagnoseLib::ScanFolderAt(const std::string& pattern, StringList& list, bool recursive, uint32_t depth)
{
    namespace fs = std::filesystem;
    log_ += "Analysing folder: " + pattern + "\r\n";
    const std::string folder = GetDirectory(pattern);
    const std::string last = LastComponent(pattern);
    if (last.empty()) {
        return false;
    }
    std::vector<FoundEntry> found;
    std::error_code error;
    if (HasWildcard(last)) {
        const fs::path searched = folder.empty() ? fs::path(".") : fs::path(folder);
        fs::directory_iterator it(searched, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (!MatchesPattern(last, name)) {
                continue;
            }
            std::error_code typeError;
            const bool link = it->is_symlink(typeError);
            const bool directory = it->is_directory(typeError);
            found.push_back({name, directory && !link, directory && link});
        }
        if (error) {
            log_ += "ERROR: unable to read folder: \"" + folder + "\"\r\n";
            if (found.empty()) {
                return false;
            }
        }
    } else {
        const fs::path searched(folder + last);
        const fs::file_status status = fs::symlink_status(searched, error);
        if (error || !fs::exists(status)) {
            return false;
        }
        const bool link = fs::is_symlink(status);
        const bool directory = fs::is_directory(link ? fs::status(searched, error) : status);
        found.push_back({last, directory && !link, directory && link});
    }
    if (found.empty()) {
        return false;
    }
    // The platform search lists names in a stable order; so does this scan.
    std::sort(found.begin(), found.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    for (const FoundEntry& entry : found) {
        if (entry.name == "." || entry.name == ".." || entry.linkedFolder) {
            continue;
        }
        if (entry.directory) {
            if (!recursive) {
                continue;
            }
            if (depth + 1 >= diag_limits::MaxFolderScanDepth) {
                log_ += "Warning: folder nested too deeply, not scanned: \"" + folder + entry.name + "\"\r\n";
                continue;
            }
            ScanFolderAt(folder + entry.name + "/*.*", list, recursive, depth + 1);
            continue;
        }
        const std::string path = folder + entry.name;
        if (!IsOdxFile(path)) {
            continue;
        }
        if (AddUnique(list, path)) {
            log_ += "Added file: " + path + "\r\n";
        } else {
            log_ += "File already on list: " + path + "\r\n";
        }
    }
    return true;
}
