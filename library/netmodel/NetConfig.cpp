/*
 * Loads network files, converts them into databases and saves databases back, with every
 * format-specific step taken from the NetFileFormat table. A load goes from the public functions
 * through LoadFile, which catches exceptions, to LoadAndConvert, which creates the file object,
 * charges the load budget, reads and converts. A save goes through SaveDataBaseAs to
 * WriteDataBaseAs, which checks the request before the database writes its form. Both report in
 * log_: a load replaces its text, a save adds to it. Kept files and databases belong to this
 * object, and the getters hand out borrowed pointers that Clear invalidates.
 */
#include "netmodel/NetConfig.h"

#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFrameDiagnostic.h"
#include "netmodel/NetNames.h"
#include "util/CallWithoutThrow.h"
#include "util/Platform.h"
#include "util/TextUtil.h"
#include "util/LogExcerpt.h"

#include <string_view>
#include <system_error>

namespace {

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

std::string PathText(const char* path)
{
    return OrEmpty(path);
}

std::string PathText(const wchar_t* path)
{
    return ToNarrowString(OrEmpty(path));
}

// What a load of the file at path takes of the budget (LoadBudget::FileBytes).
uint64_t FileBytes(const char* path)
{
    return LoadBudget::FileBytes(OrEmpty(path));
}

uint64_t FileBytes(const wchar_t* path)
{
    std::string narrow;
    // A wide path that cannot be narrowed counts as 0 bytes, so it is left to the load itself to
    // report the problem.
    return platform::NarrowPath(OrEmpty(path), narrow) ? LoadBudget::FileBytes(narrow) : 0;
}

} // namespace

NetConfig::NetConfig(const NetFileFormats* formats) : formats_(formats), loadBudget_(NewLoadBudget())
{
    element_.name = "NetConfig";
}

NetConfig::~NetConfig()
{
    Clear();
}

std::shared_ptr<LoadBudget> NetConfig::NewLoadBudget()
{
    return std::make_shared<LoadBudget>(MaxLoadBytes, "bytes of DBC and LDF files all network loads together may hold");
}

void NetConfig::SetLoadBudget(std::shared_ptr<LoadBudget> budget)
{
    // The bytes of the kept files were taken from the old budget, but Clear will give them back to
    // the current one, so the amount held goes along with the change.
    LoadBudget::Move(loadBudget_, std::move(budget), HeldLoadBytes());
}

uint64_t NetConfig::HeldLoadBytes() const
{
    uint64_t held = 0;
    for (const KeptFile& kept : files_) {
        held += kept.budgetBytes;
    }
    return held;
}

void NetConfig::Clear()
{
    databases_.clear();
    log_.clear();
    saveNotes_.clear();
    saveAllowed_ = 1;
    // Must come before files_.clear(), because HeldLoadBytes adds up the entries of files_;
    // afterwards the sum would be 0 and the budget would stay charged.
    loadBudget_->GiveBack(HeldLoadBytes());
    files_.clear();
    // The destructor also comes through here, so the element is taken out of its parent before it
    // goes away with this object.
    if (NanoXML* parent = element_.GetParent()) {
        parent->RemoveChild(&element_);
    }
    element_.Clear();
    element_.name = "NetConfig";
}

const NetFileFormat* NetConfig::Format(NetFileType type) const
{
    return formats_ != nullptr ? formats_->Of(type) : nullptr;
}

std::string NetConfig::FormatName(NetFileType type) const
{
    const NetFileFormat* format = Format(type);
    if (format != nullptr) {
        return format->name;
    }
    // Gives messages a usable name even for an unknown type, such as "type 9" for the value 9.
    return "type " + std::to_string(static_cast<int32_t>(type));
}

INetFile* NetConfig::KeepFile(std::unique_ptr<INetFile> file, bool loaded)
{
    if (file == nullptr) {
        return nullptr;
    }
    GuardWrites(*file, failedWorkspaces_);
    // The entry starts with no budget bytes and an empty identity; LoadAndConvert fills in both
    // once they are known.
    files_.push_back(KeptFile{std::move(file), loaded, 0, FileIdentity()});
    return files_.back().file.get();
}

void NetConfig::NoteIdentity(const INetFile& file)
{
    // Only the file kept last can match. A file object that is not kept is not in files_, so the
    // call does nothing for it and LoadAndConvert need not tell the two cases apart.
    if (!files_.empty() && files_.back().file.get() == &file) {
        files_.back().identity = FileIdentity::Of(ToNarrowString(file.GetPath() != nullptr ? file.GetPath() : L""));
    }
}

void NetConfig::AppendLog(std::string_view lines)
{
    AppendLogLine(log_, lines);
}

void NetConfig::SetFailedWorkspaces(std::shared_ptr<const FailedWorkspaces> failed)
{
    failedWorkspaces_ = std::move(failed);
    // Files and databases already present get the new list here; those added later get it in
    // KeepFile and AddDataBase.
    for (const KeptFile& kept : files_) {
        GuardWrites(*kept.file, failedWorkspaces_);
    }
    for (const std::unique_ptr<NetDataBase>& database : databases_) {
        database->SetFailedWorkspaces(failedWorkspaces_);
    }
}

NetLoadResult NetConfig::ConvertLoaded(const NetFileFormat& format, INetFile& file)
{
    if (format.toNet == nullptr) {
        AppendLogLine(log_, std::string("ERROR: ") + format.name + " files cannot be converted into networks yet.\n");
        return NetLoadResult::Failed;
    }
    return format.toNet(*this, file);
}

template <typename Path>
NetLoadResult NetConfig::LoadFile(NetFileType type, const Path* path)
{
    // The log tells of this load alone, as after every load.
    return CallWithoutThrow(NetLoadResult::Failed, [&] { return LoadAndConvert(type, path); },
                            [this, path](const char* reason) {
                                // Lines that the interrupted load had already put into the log are
                                // dropped, so only the failure line remains.
                                log_.clear();
                                FailureLine(log_, "loading", path, "\n")(reason);
                            });
}

template <typename Path>
std::string NetConfig::TakeLoadBytes(const NetFileFormat& format, const Path* path, uint64_t& taken)
{
    // An empty result means that the load may go on, and taken then holds what must be given back
    // later. It stays 0 for a format outside the budget and for a refused load, so giving it back
    // is harmless in those cases.
    taken = 0;
    if (!format.loadBudgeted) {
        return std::string();
    }
    const uint64_t bytes = FileBytes(path);
    std::string problem = loadBudget_->Take(bytes);
    if (problem.empty()) {
        taken = bytes;
    }
    return problem;
}

template <typename Path>
NetLoadResult NetConfig::LoadAndConvert(NetFileType type, const Path* path)
{
    // Each early return below assigns log_ rather than appending, so no text of an earlier load
    // survives.
    const NetFileFormat* format = Format(type);
    if (format == nullptr) {
        log_ = "ERROR: No file format of type " + std::to_string(static_cast<int32_t>(type)) + " is known.\n";
        return NetLoadResult::Failed;
    }
    std::unique_ptr<INetFile> created;
    if (format->create != nullptr) {
        created = format->create();
    }
    if (created == nullptr) {
        log_ = std::string("ERROR: ") + format->name + " files cannot be read yet.\n";
        return NetLoadResult::Failed;
    }
    // A kept file object stays whatever the outcome, so that its log and
    // status stay readable; any other lives only while it is converted.
    std::unique_ptr<INetFile> passing;
    INetFile* file = nullptr;
    if (format->keptAfterLoad) {
        // Kept as not loaded for now; FirstLoadedFile passes over the entry until the flag is set
        // after a successful read.
        file = KeepFile(std::move(created), false);
    } else {
        passing = std::move(created);
        file = passing.get();
    }
    // A file the load budget cannot take is not read: what its objects would
    // take could exhaust the memory.
    uint64_t taken = 0;
    const std::string problem = TakeLoadBytes(*format, path, taken);
    if (!problem.empty()) {
        log_ = CannotReadFileLine(format->name, PathText(path), problem, "\n");
        return NetLoadResult::Failed;
    }
    if (format->keptAfterLoad) {
        // The entry just kept is the last one. Its bytes are noted before the read, so
        // HeldLoadBytes includes them even if Load throws.
        files_.back().budgetBytes = taken;
    }
    // A file object that is not kept holds its bytes only during the load.
    struct GiveBackAtEnd {
        LoadBudget& budget;
        uint64_t bytes;
        // Runs on every way out of the function, exceptions included. For a kept file the amount
        // is 0, since its bytes stay charged until Clear or a failed read.
        ~GiveBackAtEnd() { budget.GiveBack(bytes); }
    } passingBytes{*loadBudget_, format->keptAfterLoad ? 0 : taken};
    const bool loaded = file->Load(OrEmpty(path));
    if (format->keptAfterLoad) {
        files_.back().loaded = loaded;
        // The budget counts what is loaded: a broken file must not block
        // every later load of the configuration, and what it read must not
        // stay behind the budget's back.
        if (!loaded) {
            // Set to 0 along with the GiveBack, otherwise Clear would return the same bytes a
            // second time.
            files_.back().budgetBytes = 0;
            loadBudget_->GiveBack(taken);
            // The log and the failed-load result are still read from the file after this call, so
            // a format's release function must leave both in place and drop only what was loaded.
            if (format->releaseFailedLoad != nullptr) {
                format->releaseFailedLoad(*file);
                platform::ReturnFreedMemory();
            }
        }
    }
    // Taken before the conversion, whose own messages are then added behind those of the reader.
    log_ = file->GetLog();
    if (!loaded) {
        // SetPath has not been called on this way out, so the identity comes from whatever path
        // the file object itself reports, or from an empty path when it reports null.
        NoteIdentity(*file);
        return format->failedLoadResult != nullptr ? format->failedLoadResult(*file) : NetLoadResult::Failed;
    }
    const std::wstring widePath = ToWidePath(path);
    // Must precede NoteIdentity, which reads the path back from the file object.
    file->SetPath(widePath.c_str());
    NoteIdentity(*file);
    const NetLoadResult converted = ConvertLoaded(*format, *file);
    // Only a full success is turned into the result with unresolved references; any other
    // conversion result is passed on unchanged.
    if (converted == NetLoadResult::Ok && format->leftUnresolvedReferences != nullptr &&
        format->leftUnresolvedReferences(*file)) {
        return NetLoadResult::OkWithUnresolvedReferences;
    }
    return converted;
}

NetLoadResult NetConfig::LoadLdf(const wchar_t* path)
{
    return LoadFile(NetFileType::Ldf, path);
}

NetLoadResult NetConfig::LoadLdf(const char* path)
{
    return LoadFile(NetFileType::Ldf, path);
}

NetLoadResult NetConfig::LoadDbc(const wchar_t* path)
{
    return LoadFile(NetFileType::Dbc, path);
}

NetLoadResult NetConfig::LoadDbc(const char* path)
{
    return LoadFile(NetFileType::Dbc, path);
}

NetLoadResult NetConfig::LoadArxml(const wchar_t* path)
{
    return LoadFile(NetFileType::Arxml, path);
}

NetLoadResult NetConfig::LoadArxml(const char* path)
{
    return LoadFile(NetFileType::Arxml, path);
}

NetLoadResult NetConfig::LoadOtherFormat(const wchar_t*)
{
    // The log is not touched, so it still holds the text of the last load or save.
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
        // Files whose load failed count too. After one broken LDF file GetLdfFileCount gives 1
        // while GetLdfFile gives null, because FirstLoadedFile asks for the loaded flag as well.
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
    // The cast passes a null file through, and gives null as well for a file of this type that
    // lacks the interface.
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

bool NetConfig::SaveDataBaseAs(NetFileType type, const char* path, size_t index)
{
    // Unlike LoadFile, this does not clear the log on an exception, so the lines gathered before
    // it stay readable.
    return CallWithoutThrow(false, [&] { return WriteDataBaseAs(type, path, index); },
                            FailureLine(log_, "saving", path, "\n"));
}

bool NetConfig::WriteDataBaseAs(NetFileType type, const char* path, size_t index)
{
    const std::string formatName = FormatName(type);
    NetDataBase* database = GetNetDataBase(index);
    if (database == nullptr) {
        AppendLogLine(log_, "ERROR: There is no network at index " + std::to_string(index) + ".\n");
        return false;
    }
    // Asked first: a database of the format's protocol converts itself here.
    INetFile* file = database->GetForm(type);
    const NetFileFormat* format = Format(type);
    if (format == nullptr || database->GetProtocol() != format->protocol) {
        // The noun is empty for an unknown format, and the message then falls back to the format
        // name: for an unknown type 9 it says "is not a network of type 9 and cannot be saved as
        // type 9".
        const char* noun = format != nullptr ? NetProtocolNoun(format->protocol) : "";
        AppendLogLine(log_, "ERROR: Network " + NetworkNamed(*database) + " is not " +
                (*noun != '\0' ? std::string(noun) + " network" : "a network of " + formatName) +
                " and cannot be saved as " + formatName + ".\n");
        return false;
    }
    // Clear sets the flag back to 1, which allows saving again.
    if (saveAllowed_ == 0) {
        AppendLogLine(log_, "ERROR: Saving as " + formatName + " is not allowed after a failed load.\n");
        return false;
    }
    // Tested after the protocol, so that a network of the wrong kind gets the more exact message
    // above instead of this one.
    if (file == nullptr) {
        AppendLogLine(log_, "ERROR: Network " + NetworkNamed(*database) + " cannot be converted to " + formatName +
                " yet.\n");
        return false;
    }
    // The last check before writing: a refusal for this target path ends the save before SaveForm
    // is called.
    if (const std::string refusal = WriteRefusal(failedWorkspaces_, OrEmpty(path)); !refusal.empty()) {
        AppendLogLine(log_, refusal + "\n");
        return false;
    }
    return database->SaveForm(*file, formatName, OrEmpty(path), log_);
}

bool NetConfig::SaveDataBaseAsLdf(const char* path, size_t index)
{
    return SaveDataBaseAs(NetFileType::Ldf, path, index);
}

bool NetConfig::SaveDataBaseAsDbc(const char* path, size_t index)
{
    return SaveDataBaseAs(NetFileType::Dbc, path, index);
}

const char* NetConfig::DumpLastDataBase()
{
    // The returned pointer refers to dumpText_, so the next call overwrites the text. It is never
    // null; without a database, a dump function or a file the text is empty.
    dumpText_.clear();
    if (databases_.empty()) {
        return dumpText_.c_str();
    }
    NetDataBase& database = *databases_.back();
    const NetFileFormat* format = database.GetProtocolFormat();
    INetFile* file = database.GetProtocolFile();
    if (format != nullptr && format->dump != nullptr && file != nullptr) {
        dumpText_ = format->dump(*file);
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
    // No pointer to the new object is kept here, so releasing it is up to the caller.
    return new NetFrameDiagnostic();
}

const char* NetConfig::GetText()
{
    scratch_.clear();
    return scratch_.c_str();
}

std::unique_ptr<NetDataBase> NetConfig::NewDataBase() const
{
    // The new database is not in the list yet and has no log; AddDataBase supplies both.
    return std::make_unique<NetDataBase>(formats_);
}

NetDataBase* NetConfig::AddDataBase(std::unique_ptr<NetDataBase> database)
{
    // Its own saves report to this log as well.
    if (database != nullptr) {
        // The database is given the address of this object's log_, so it must not report there
        // after this object is gone.
        database->SetLog(&log_);
        database->SetFailedWorkspaces(failedWorkspaces_);
    }
    return AppendOwned(databases_, std::move(database));
}
