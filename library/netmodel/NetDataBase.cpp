/*
 * Holds one network's ECUs, messages and signals, together with the file objects that represent
 * it, one per file type. Such a form is either borrowed through SetSourceFile or made by Convert
 * and owned here. GetForm keeps what it converts, while WriteAs uses a form already present or
 * makes one for that save alone. Both convert only to the format of the network's own protocol.
 * What conversions and saves have to say goes through Report to the log behind log_.
 */
#include "netmodel/NetDataBase.h"

#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFileFormats.h"
#include "netmodel/NetNames.h"
#include "util/CallWithoutThrow.h"
#include "util/TextUtil.h"
#include "util/LogExcerpt.h"

#include <string_view>

namespace {

// What a file object added to its log since it held logged bytes, as one
// line's text: line ends become blanks, the "ERROR: " of each line goes.
std::string AddedReason(const INetFile& file, size_t logged)
{
    // With logged at 0, the text "ERROR: Bad id.\nERROR: No name.\n" becomes "Bad id; No name".
    // The trailing dots go because the caller ends its own sentence.
    const char* log = file.GetLog();
    const std::string_view text = log != nullptr ? std::string_view(log) : std::string_view();
    std::string reason;
    // A log that is no longer than before, for example because the save emptied it, gives no
    // reason instead of a substr beyond its end.
    for (std::string_view line : SplitByChars(text.size() > logged ? text.substr(logged) : "", "\r\n")) {
        if (line.compare(0, 7, "ERROR: ") == 0) {
            line.remove_prefix(7);
        }
        while (!line.empty() && (line.back() == '.' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            reason += (reason.empty() ? "" : "; ") + std::string(line);
        }
    }
    return reason;
}

} // namespace

NetDataBase::NetDataBase(const NetFileFormats* formats) : formats_(formats)
{
}

NetDataBase::~NetDataBase()
{
    // Destroys the contents in the order Clear sets, whatever order the members are declared in.
    Clear();
}

void NetDataBase::Clear()
{
    name_.clear();
    protocol_ = NetProtocol::None;
    fromArxml_ = 0;
    // Schedule entries and event-triggered frames point to messages.
    scheduleTables_.clear();
    eventTriggeredFrames_.clear();
    // Signals and messages refer to ECUs and to each other; none of them
    // touches another while being destroyed.
    signals_.clear();
    messages_.clear();
    ecus_.clear();
    properties_.Clear();
    attributes_.Clear();
    // Destroys the forms converted here; borrowed ones are only forgotten.
    forms_.clear();
    // NewSignal makes signals in this store, so it is cleared only after signals_ has let go of
    // them.
    store_.Clear();
}

std::unique_ptr<INetFile> NetDataBase::Convert(const NetFileFormat& format)
{
    if (format.fromNet == nullptr) {
        return nullptr;
    }
    std::unique_ptr<INetFile> made = format.fromNet(*this);
    // forms_ is keyed by file type, so a file object of another type would be filed under the
    // wrong key; it is dropped and counts as a failed conversion.
    if (made == nullptr || made->GetType() != format.type) {
        return nullptr;
    }
    // Done here so that kept forms and those made for a single save are both guarded.
    GuardWrites(*made, failedWorkspaces_);
    return made;
}

void NetDataBase::SetFailedWorkspaces(std::shared_ptr<const FailedWorkspaces> failed)
{
    failedWorkspaces_ = std::move(failed);
    for (auto& [type, form] : forms_) {
        // Borrowed forms are skipped, as they belong to someone else. Forms converted later get
        // the new list in Convert.
        if (form.owned != nullptr) {
            GuardWrites(*form.owned, failedWorkspaces_);
        }
    }
}

const NetFileFormat* NetDataBase::GetProtocolFormat() const
{
    return formats_ != nullptr ? formats_->ForProtocol(protocol_) : nullptr;
}

INetFile* NetDataBase::GetForm(NetFileType type)
{
    const auto found = forms_.find(type);
    // A form already present is returned as it is, without a new conversion.
    if (found != forms_.end() && found->second.file != nullptr) {
        return found->second.file;
    }
    const NetFileFormat* format = GetProtocolFormat();
    // A type other than the protocol's own is found only if a form of it is already there; it is
    // never converted.
    if (format == nullptr || format->type != type) {
        return nullptr;
    }
    std::unique_ptr<INetFile> made = Convert(*format);
    if (made == nullptr) {
        return nullptr;
    }
    // What the conversion had to make up is told where the network's user reads.
    if (const char* said = made->GetLog(); said != nullptr && *said != '\0') {
        Report(said);
    }
    // The entry is made only after the conversion succeeded, so a failed one leaves nothing behind
    // and the next call tries again.
    FileForm& form = forms_[type];
    form.owned = std::move(made);
    form.file = form.owned.get();
    return form.file;
}

INetConfigDbcFile* NetDataBase::GetDbcFile()
{
    // Null both when there is no form and when the form does not implement the DBC interface.
    return dynamic_cast<INetConfigDbcFile*>(GetForm(NetFileType::Dbc));
}

INetConfigLdfFile* NetDataBase::GetLdfFile()
{
    return dynamic_cast<INetConfigLdfFile*>(GetForm(NetFileType::Ldf));
}

INetFile* NetDataBase::GetProtocolFile()
{
    const NetFileFormat* format = GetProtocolFormat();
    return format != nullptr ? GetForm(format->type) : nullptr;
}

bool NetDataBase::Save(const char* path)
{
    // The form that writes logs its own failures; the configuration's log
    // gets each one too.
    return CallWithoutThrow(false, [&] { return WriteAs(path); }, [this, path](const char* reason) {
        std::string line;
        FailureLine(line, "saving", path, "\n")(reason);
        Report(line);
    });
}

void NetDataBase::Report(const std::string& line) const
{
    // Without a log the line is dropped.
    if (log_ != nullptr) {
        AppendLogLine(*log_, line);
    }
}

bool NetDataBase::SaveForm(INetFile& form, const std::string& formatName, const char* path, std::string& log) const
{
    const char* formLog = form.GetLog();
    // The length before the save marks where its own messages begin: with 120 bytes before and 150
    // after, only the last 30 are passed on.
    const size_t logged = formLog != nullptr ? std::string_view(formLog).size() : 0;
    if (form.SaveAs(path != nullptr ? path : "")) {
        // What the save had to say besides (the names a conversion made
        // valid for the format) stays readable here.
        const char* saved = form.GetLog();
        if (saved != nullptr && std::string_view(saved).size() > logged) {
            AppendLogLine(log, std::string_view(saved).substr(logged));
        }
        return true;
    }
    // The form's log says why; the refusal carries it.
    const std::string reason = AddedReason(form, logged);
    AppendLogLine(log, "ERROR: Network " + Quoted(name_) + " could not be saved as " + formatName + " to " +
                           Quoted(path != nullptr ? path : "") + (reason.empty() ? std::string() : ": " + reason) +
                           ".\n");
    return false;
}

bool NetDataBase::WriteAs(const char* path)
{
    const NetFileFormat* format = GetProtocolFormat();
    if (format == nullptr) {
        const char* noun = NetProtocolNoun(protocol_);
        Report("ERROR: Network " + Quoted(name_) + " is " + (*noun != '\0' ? std::string(noun) : "no CAN or LIN") +
               " network; no file format saves it.\n");
        return false;
    }
    // Checked before any conversion, so a refused path costs none and leaves the forms untouched.
    if (const std::string refusal = WriteRefusal(failedWorkspaces_, path != nullptr ? path : "");
        !refusal.empty()) {
        Report(refusal + "\n");
        return false;
    }
    // Collects what either outcome has to say; it stays empty when a save succeeds and its form
    // adds nothing to its log.
    std::string line;
    bool saved = false;
    const auto found = forms_.find(format->type);
    // An existing form is saved as it stands; the network's lists are not converted again for it.
    if (found != forms_.end() && found->second.file != nullptr) {
        saved = SaveForm(*found->second.file, format->name, path, line);
    } else if (std::unique_ptr<INetFile> form = Convert(*format)) {
        // A form made only for this save is not kept.
        saved = SaveForm(*form, format->name, path, line);
    } else {
        line = "ERROR: Network " + Quoted(name_) + " cannot be converted to " + format->name + " yet.\n";
    }
    Report(line);
    return saved;
}

INetEcu* NetDataBase::GetEcu(size_t index) const
{
    return ElementAt(ecus_, index);
}

INetEcu* NetDataBase::FindEcuByName(const char* name) const
{
    return FindNetEcuByName(name);
}

NetEcu* NetDataBase::FindNetEcuByName(const char* name) const
{
    return FindFirstByName(ecus_, name);
}

INetMessage* NetDataBase::FindMessageByName(const char* name) const
{
    return FindNetMessageByName(name);
}

NetMessage* NetDataBase::FindNetMessageByName(const char* name) const
{
    return FindFirstByName(messages_, name);
}

INetMessage* NetDataBase::FindMessageById(uint64_t id) const
{
    return FindFirstById(messages_, id);
}

INetMessage* NetDataBase::GetMessage(size_t index) const
{
    return ElementAt(messages_, index);
}

INetSignal* NetDataBase::FindSignalByName(const char* name) const
{
    return FindFirstByName(signals_, name);
}

INetSignal* NetDataBase::GetSignal(size_t index) const
{
    return ElementAt(signals_, index);
}

NetEcu* NetDataBase::AddEcu(std::unique_ptr<NetEcu> ecu)
{
    return AppendOwned(ecus_, std::move(ecu));
}

NetMessage* NetDataBase::AddMessage(std::unique_ptr<NetMessage> message)
{
    return AppendOwned(messages_, std::move(message));
}

NetSignal* NetDataBase::AddSignal(std::unique_ptr<NetSignal> signal)
{
    // Null adds nothing; without this check the list would get an empty entry.
    if (signal == nullptr) {
        return nullptr;
    }
    // The list's own pointer first, so that the signal is not lost if the list cannot grow.
    SignalList::value_type owned(signal.release());
    signals_.push_back(std::move(owned));
    return signals_.back().get();
}

NetSignal* NetDataBase::NewSignal()
{
    // The signal is made in store_, so it must not outlive that store; Clear keeps to this by
    // emptying signals_ first.
    signals_.emplace_back(NetSignal::MakeIn(store_));
    return signals_.back().get();
}

void NetDataBase::SetSourceFile(INetFile* file)
{
    // Null leaves the forms as they are, so it cannot be used to detach a file.
    if (file == nullptr) {
        return;
    }
    FileForm& form = forms_[file->GetType()];
    // A form converted earlier for this type is destroyed, and with it the object behind any
    // pointer GetForm returned for it. The new file is only borrowed: its owner must keep it alive
    // as long as the network may use it.
    form.owned.reset();
    form.file = file;
}
