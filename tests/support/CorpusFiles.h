// Files of one kind in the shared corpus, for the parameterised corpus tests:
// one test case per file, named after the file, skipped when the corpus is
// absent.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace corpus {

// The corpus folder of one kind of file ("dbc", "ldf", …).
inline std::filesystem::path Folder(const std::string& kind)
{
    return std::filesystem::path(QUARVEL_CORPUS_DIR) / kind;
}

// Full paths of the files below the kind's folder whose extension is
// `extension` in any case, sorted; a single empty path when there are none, so
// that a suite reports the absent corpus as one skipped case.
inline std::vector<std::string> FindFiles(const std::string& kind, const std::string& extension)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(Folder(kind), error), end; !error && it != end; it.increment(error)) {
        std::string found = it->path().extension().string();
        std::transform(found.begin(), found.end(), found.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (found == extension && it->is_regular_file(error)) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

// Name of a case: the path below the kind's folder with every character other
// than a letter or digit made '_'; "CorpusAbsent" for the empty path.
inline std::string CaseName(const std::string& kind, const std::string& path)
{
    if (path.empty()) {
        return "CorpusAbsent";
    }
    std::string name = std::filesystem::path(path).lexically_relative(Folder(kind)).generic_string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

} // namespace corpus
