#include "arxml/NetConfigArxmlFile.h"

#include "util/Platform.h"
#include "util/TextUtil.h"

#include <cstdio>

void NetConfigArxmlFile::Clear()
{
    log_.clear();
    loaded_ = 0;
    path_.clear();
}

bool NetConfigArxmlFile::Load(const wchar_t* path)
{
    const wchar_t* text = path != nullptr ? path : L"";
    const std::string narrow = ToNarrowString(text);
    FILE* file = platform::OpenFile(text, "rb");
    if (file == nullptr) {
        log_ += "ERROR: Cannot open the ARXML file \"" + narrow + "\".\r\n";
        return false;
    }
    std::fclose(file);
    log_ += "ERROR: ARXML files cannot be read yet: \"" + narrow + "\".\r\n";
    return false;
}

bool NetConfigArxmlFile::Load(const char* path)
{
    return Load(ToWideString(path != nullptr ? path : "").c_str());
}

void NetConfigArxmlFile::SetPath(const wchar_t* path)
{
    path_ = path != nullptr ? path : L"";
}
