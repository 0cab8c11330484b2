#include "someip/CArxmlDatabase.h"

#include "util/BuildInfo.h"

CArxmlDatabase::CArxmlDatabase() : context_(std::make_unique<ArxmlReaderContext>(*this))
{
}

const char* CArxmlDatabase::GetBuildDate() const
{
    return QuarvelBuildDate;
}

void CArxmlDatabase::Clear()
{
    loadedFiles_.clear();
    context_ = std::make_unique<ArxmlReaderContext>(*this);
    log_.clear();
}

bool CArxmlDatabase::Load(const char* const* paths, size_t count)
{
    bool result = true;
    for (size_t i = 0; i < count; ++i) {
        const char* path = paths != nullptr && paths[i] != nullptr ? paths[i] : "";
        result = false;
        log_ += "ERROR: Not possible to load ARXML file \"";
        log_ += path;
        log_ += "\"\r\n";
    }
    return result;
}

const char* CArxmlDatabase::GetLoadedFileName(size_t index) const
{
    return index < loadedFiles_.size() ? loadedFiles_[index].c_str() : nullptr;
}
