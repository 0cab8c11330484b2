#include "ldf/NetConfigLdfFile.h"

#include "util/Platform.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <cstdio>

namespace {

// LDF read errors of the file object.
constexpr uint8_t kLdfErrorNone = 0;
constexpr uint8_t kLdfErrorFileNotOpened = 254;
constexpr uint8_t kLdfErrorNotSet = 255;

std::unique_ptr<INetFile> CreateLdfFile()
{
    return std::make_unique<NetConfigLdfFile>();
}

std::unique_ptr<NanoXML> WriteLdfFileXml(const INetFile& file)
{
    const auto* ldf = dynamic_cast<const NetConfigLdfFile*>(&file);
    return ldf != nullptr ? ldf->WriteXml() : nullptr;
}

bool ReadLdfFileXml(INetFile& file, const NanoXML& element)
{
    return NetConfigLdfFile::ReadXml(dynamic_cast<NetConfigLdfFile*>(&file), &element);
}

} // namespace

void NetConfigLdfFile::Clear()
{
    errorCode_ = kLdfErrorNotSet;
    path_.clear();
    loaded_ = 1;
}

const char* NetConfigLdfFile::Dump()
{
    dumpText_.clear();
    return dumpText_.c_str();
}

bool NetConfigLdfFile::Load(const wchar_t* path)
{
    Clear();
    const wchar_t* text = path != nullptr ? path : L"";
    const std::string narrow = ToNarrowString(text);
    FILE* file = platform::OpenFile(text, "rb");
    if (file == nullptr) {
        errorCode_ = kLdfErrorFileNotOpened;
        log_ += "ERROR: Cannot open the LDF file \"" + narrow + "\".\n";
    } else {
        std::fclose(file);
        errorCode_ = kLdfErrorNone;
        log_ += "ERROR: LDF files cannot be read yet: \"" + narrow + "\".\n";
    }
    path_ = text;
    loaded_ = 0;
    return false;
}

bool NetConfigLdfFile::Load(const char* path)
{
    return Load(ToWideString(path != nullptr ? path : "").c_str());
}

bool NetConfigLdfFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigLdfFile::SaveAs(const wchar_t* path)
{
    log_ += "ERROR: LDF files cannot be written yet: \"" + ToNarrowString(path != nullptr ? path : L"") +
            "\".\n";
    return false;
}

bool NetConfigLdfFile::SaveAs(const char* path)
{
    return SaveAs(ToWideString(path != nullptr ? path : "").c_str());
}

void NetConfigLdfFile::SetPath(const wchar_t* path)
{
    path_ = path != nullptr ? path : L"";
}

std::unique_ptr<NanoXML> NetConfigLdfFile::WriteXml() const
{
    auto element = std::make_unique<NanoXML>();
    element->name = "LDF";
    return element;
}

bool NetConfigLdfFile::ReadXml(NetConfigLdfFile* file, const NanoXML* element)
{
    if (file == nullptr || element == nullptr || element->GetName() != "LDF") {
        return false;
    }
    if (element->HasChildElements()) {
        file->log_ += "ERROR: LDF databases cannot be read from workspace files yet.\n";
        return false;
    }
    return true;
}

NetFileFormat LdfNetFileFormat()
{
    NetFileFormat format;
    format.create = &CreateLdfFile;
    format.writeXml = &WriteLdfFileXml;
    format.readXml = &ReadLdfFileXml;
    return format;
}
