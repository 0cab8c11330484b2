#include "netmodel/NetConfig.h"

#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFrameDiagnostic.h"
#include "netmodel/NetNames.h"
#include "util/TextUtil.h"

#include <string_view>

namespace {

const char* FormatName(NetFileType type)
{
    switch (type) {
    case NetFileType::Dbc:
        return "DBC";
    case NetFileType::Ldf:
        return "LDF";
    default:
        return "ARXML";
    }
}

// DBC load status codes that NetConfig maps onto its own results.
constexpr uint32_t kDbcUnresolvedReference = 2;
constexpr uint32_t kDbcUnsupportedKeyword = 3;
constexpr uint32_t kDbcUndefinedTag = 4;
constexpr uint32_t kDbcFileNotOpened = 5;
// LDF read error of a file that cannot be opened.
constexpr uint8_t kLdfFileNotOpened = 254;

NetLoadResult DbcFailure(const INetFile& file)
{
    const auto* dbc = dynamic_cast<const INetConfigDbcFile*>(&file);
    const uint32_t status = dbc != nullptr ? static_cast<uint32_t>(dbc->GetStatus()) : 0;
    switch (status) {
    case kDbcFileNotOpened:
        return NetLoadResult::FileNotOpened;
    case kDbcUnsupportedKeyword:
        return NetLoadResult::UnsupportedKeyword;
    case kDbcUndefinedTag:
        return NetLoadResult::UndefinedTag;
    default:
        return NetLoadResult::Failed;
    }
}

NetLoadResult LdfFailure(const INetFile& file)
{
    const auto* ldf = dynamic_cast<const INetConfigLdfFile*>(&file);
    return ldf != nullptr && ldf->GetErrorCode() == kLdfFileNotOpened ? NetLoadResult::FileNotOpened
                                                                      : NetLoadResult::Failed;
}

bool HasUnresolvedReferences(const INetFile& file)
{
    const auto* dbc = dynamic_cast<const INetConfigDbcFile*>(&file);
    return dbc != nullptr && static_cast<uint32_t>(dbc->GetStatus()) == kDbcUnresolvedReference;
}

const char* OrEmpty(const char* path)
{
    return path != nullptr ? path : "";
}

const wchar_t* OrEmpty(const wchar_t* path)
{
    return path != nullptr ? path : L"";
}

std::wstring ToWidePath(const char* path)
{
    return ToWideString(OrEmpty(path));
}

std::wstring ToWidePath(const wchar_t* path)
{
    return OrEmpty(path);
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

NetConfig::NetConfig(const NetFileFormats* formats) : formats_(formats)
{
    element_.name = "NetConfig";
}

NetConfig::~NetConfig()
{
    Clear();
}

void NetConfig::Clear()
{
    databases_.clear();
    log_.clear();
    saveAllowed_ = 1;
    files_.clear();
    if (NanoXML* parent = element_.GetParent()) {
        parent->RemoveChild(&element_);
    }
    element_.Clear();
    element_.name = "NetConfig";
}

const NetFileFormat* NetConfig::Format(NetFileType type) const
{
    return formats_ != nullptr ? &formats_->Of(type) : nullptr;
}

INetFile* NetConfig::KeepFile(std::unique_ptr<INetFile> file, bool loaded)
{
    if (file == nullptr) {
        return nullptr;
    }
    files_.push_back(KeptFile{std::move(file), loaded});
    return files_.back().file.get();
}

NetLoadResult NetConfig::ConvertLoaded(const NetFileFormat& format, INetFile& file)
{
    if (format.toNet == nullptr) {
        log_ += "ERROR: ";
        log_ += FormatName(file.GetType());
        log_ += " files cannot be converted into networks yet.\n";
        return NetLoadResult::Failed;
    }
    return static_cast<NetLoadResult>(format.toNet(*this, file));
}

std::unique_ptr<INetFile> NetConfig::NewFile(NetFileType type)
{
    const NetFileFormat* format = Format(type);
    std::unique_ptr<INetFile> file;
    if (format != nullptr && format->create != nullptr) {
        file = format->create();
    }
    if (file == nullptr) {
        log_ = std::string("ERROR: ") + FormatName(type) + " files cannot be read yet.\n";
    }
    return file;
}

template <typename Path>
NetLoadResult NetConfig::LoadKeptFile(NetFileType type, const Path* path)
{
    std::unique_ptr<INetFile> created = NewFile(type);
    if (created == nullptr) {
        return NetLoadResult::Failed;
    }
    // The file object is kept whatever the outcome, so that its log and
    // status stay readable.
    INetFile& file = *KeepFile(std::move(created), false);
    const bool loaded = file.Load(OrEmpty(path));
    files_.back().loaded = loaded;
    log_ = file.GetLog();
    if (!loaded) {
        return type == NetFileType::Dbc ? DbcFailure(file) : LdfFailure(file);
    }
    const NetLoadResult converted = ConvertLoaded(*Format(type), file);
    if (converted == NetLoadResult::Ok && HasUnresolvedReferences(file)) {
        return NetLoadResult::OkWithUnresolvedReferences;
    }
    return converted;
}

template <typename Path>
NetLoadResult NetConfig::LoadArxmlPath(const Path* path)
{
    // ARXML file objects live only while their content is converted.
    std::unique_ptr<INetFile> file = NewFile(NetFileType::Arxml);
    if (file == nullptr) {
        return NetLoadResult::Failed;
    }
    const bool loaded = file->Load(OrEmpty(path));
    log_ = file->GetLog();
    if (!loaded) {
        return NetLoadResult::Failed;
    }
    const std::wstring widePath = ToWidePath(path);
    file->SetPath(widePath.c_str());
    return ConvertLoaded(*Format(NetFileType::Arxml), *file);
}

NetLoadResult NetConfig::LoadLdf(const wchar_t* path)
{
    return LoadKeptFile(NetFileType::Ldf, path);
}

NetLoadResult NetConfig::LoadLdf(const char* path)
{
    return LoadKeptFile(NetFileType::Ldf, path);
}

NetLoadResult NetConfig::LoadDbc(const wchar_t* path)
{
    return LoadKeptFile(NetFileType::Dbc, path);
}

NetLoadResult NetConfig::LoadDbc(const char* path)
{
    return LoadKeptFile(NetFileType::Dbc, path);
}

NetLoadResult NetConfig::LoadArxml(const wchar_t* path)
{
    return LoadArxmlPath(path);
}

NetLoadResult NetConfig::LoadArxml(const char* path)
{
    return LoadArxmlPath(path);
}

NetLoadResult NetConfig::LoadOtherFormat(const wchar_t*)
{
    return NetLoadResult::NotSupported;
}

NetLoadResult NetConfig::LoadOtherFormat(const char*)
{
    return NetLoadResult::NotSupported;
}

INetFile* NetConfig::GetFile(size_t index) const
{
    return index < files_.size() ? files_[index].file.get() : nullptr;
}

size_t NetConfig::CountFiles(NetFileType type) const
{
    size_t count = 0;
    for (const KeptFile& kept : files_) {
        if (kept.file->GetType() == type) {
            ++count;
        }
    }
    return count;
}

INetFile* NetConfig::FirstLoadedFile(NetFileType type) const
{
    for (const KeptFile& kept : files_) {
        if (kept.loaded && kept.file->GetType() == type) {
            return kept.file.get();
        }
    }
    return nullptr;
}

size_t NetConfig::GetDbcFileCount() const
{
    return CountFiles(NetFileType::Dbc);
}

INetConfigDbcFile* NetConfig::GetDbcFile() const
{
    return dynamic_cast<INetConfigDbcFile*>(FirstLoadedFile(NetFileType::Dbc));
}

size_t NetConfig::GetLdfFileCount() const
{
    return CountFiles(NetFileType::Ldf);
}

INetConfigLdfFile* NetConfig::GetLdfFile() const
{
    return dynamic_cast<INetConfigLdfFile*>(FirstLoadedFile(NetFileType::Ldf));
}

NetDataBase* NetConfig::DataBaseToSave(size_t index, NetProtocol protocol, const char* formatName)
{
    NetDataBase* database = GetNetDataBase(index);
    if (database == nullptr) {
        log_ += "ERROR: There is no network at index " + std::to_string(index) + ".\n";
        return nullptr;
    }
    // Asked first: a database of the right protocol converts itself here.
    INetFile* file = protocol == NetProtocol::Can ? static_cast<INetFile*>(database->GetDbcFile())
                                                  : static_cast<INetFile*>(database->GetLdfFile());
    if (database->GetProtocol() != protocol) {
        log_ += "ERROR: Network " + Quoted(database->GetName()) + " is not a " +
                (protocol == NetProtocol::Can ? "CAN" : "LIN") + " network and cannot be saved as " +
                formatName + ".\n";
        return nullptr;
    }
    if (saveAllowed_ == 0) {
        log_ += std::string("ERROR: Saving as ") + formatName + " is not allowed after a failed load.\n";
        return nullptr;
    }
    if (file == nullptr) {
        log_ += "ERROR: Network " + Quoted(database->GetName()) + " cannot be converted to " + formatName +
                " yet.\n";
        return nullptr;
    }
    return database;
}

bool NetConfig::SaveFile(INetFile* file, NetDataBase& database, const char* path, const char* formatName)
{
    if (file->SaveAs(OrEmpty(path))) {
        return true;
    }
    log_ += "ERROR: Network " + Quoted(database.GetName()) + " could not be saved as " + formatName + " to " +
            Quoted(OrEmpty(path)) + ".\n";
    return false;
}

bool NetConfig::SaveDataBaseAsLdf(const char* path, size_t index)
{
    NetDataBase* database = DataBaseToSave(index, NetProtocol::Lin, "LDF");
    return database != nullptr && SaveFile(database->GetLdfFile(), *database, path, "LDF");
}

bool NetConfig::SaveDataBaseAsDbc(const char* path, size_t index)
{
    NetDataBase* database = DataBaseToSave(index, NetProtocol::Can, "DBC");
    return database != nullptr && SaveFile(database->GetDbcFile(), *database, path, "DBC");
}

const char* NetConfig::DumpLastDataBase()
{
    dumpText_.clear();
    INetFile* file = databases_.empty() ? nullptr : databases_.back()->GetProtocolFile();
    if (const char* dump = file != nullptr ? file->Dump() : nullptr) {
        dumpText_ = dump;
    }
    return dumpText_.c_str();
}

INetDataBase* NetConfig::GetDataBase(size_t index) const
{
    return GetNetDataBase(index);
}

NetDataBase* NetConfig::GetNetDataBase(size_t index) const
{
    return ElementAt(databases_, index);
}

INetDataBase* NetConfig::GetFirstDataBase() const
{
    return databases_.empty() ? nullptr : databases_.front().get();
}

INetDataBase* NetConfig::GetLastDataBase() const
{
    return databases_.empty() ? nullptr : databases_.back().get();
}

INetDataBase* NetConfig::FindDataBaseByName(const char* name) const
{
    return FindFirstByName(databases_, name);
}

INetFrameDiagnostic* NetConfig::CreateFrameDiagnostic()
{
    return new NetFrameDiagnostic();
}

const char* NetConfig::GetText()
{
    scratch_.clear();
    return scratch_.c_str();
}

std::unique_ptr<NetDataBase> NetConfig::NewDataBase() const
{
    return std::make_unique<NetDataBase>(formats_);
}

NetDataBase* NetConfig::AddDataBase(std::unique_ptr<NetDataBase> database)
{
    return AppendOwned(databases_, std::move(database));
}
