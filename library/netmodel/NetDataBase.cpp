#include "netmodel/NetDataBase.h"

#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFileFormats.h"
#include "netmodel/NetNames.h"
#include "util/CallWithoutThrow.h"

NetDataBase::NetDataBase(const NetFileFormats* formats) : formats_(formats)
{
}

NetDataBase::~NetDataBase()
{
    Clear();
}

void NetDataBase::Clear()
{
    name_.clear();
    protocol_ = NetProtocol::None;
    fromArxml_ = 0;
    // Signals and messages refer to ECUs and to each other; none of them
    // touches another while being destroyed.
    signals_.clear();
    messages_.clear();
    ecus_.clear();
    properties_.Clear();
    attributes_.Clear();
    forms_.clear();
    store_.Clear();
}

std::unique_ptr<INetFile> NetDataBase::Convert(const NetFileFormat& format)
{
    if (format.fromNet == nullptr) {
        return nullptr;
    }
    std::unique_ptr<INetFile> made = format.fromNet(*this);
    if (made == nullptr || made->GetType() != format.type) {
        return nullptr;
    }
    return made;
}

const NetFileFormat* NetDataBase::GetProtocolFormat() const
{
    return formats_ != nullptr ? formats_->ForProtocol(protocol_) : nullptr;
}

INetFile* NetDataBase::GetForm(NetFileType type)
{
    const auto found = forms_.find(type);
    if (found != forms_.end() && found->second.file != nullptr) {
        return found->second.file;
    }
    const NetFileFormat* format = GetProtocolFormat();
    if (format == nullptr || format->type != type) {
        return nullptr;
    }
    std::unique_ptr<INetFile> made = Convert(*format);
    if (made == nullptr) {
        return nullptr;
    }
    FileForm& form = forms_[type];
    form.owned = std::move(made);
    form.file = form.owned.get();
    return form.file;
}

INetConfigDbcFile* NetDataBase::GetDbcFile()
{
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
    // The form that writes logs its own failures; this object has no log.
    return CallWithoutThrow(false, [&] { return WriteAs(path); }, [](const char*) {});
}

bool NetDataBase::WriteAs(const char* path)
{
    const NetFileFormat* format = GetProtocolFormat();
    if (format == nullptr) {
        return false;
    }
    const auto found = forms_.find(format->type);
    if (found != forms_.end() && found->second.file != nullptr) {
        return found->second.file->SaveAs(path);
    }
    // A form made only for this save is not kept.
    std::unique_ptr<INetFile> form = Convert(*format);
    return form != nullptr && form->SaveAs(path);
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
    signals_.emplace_back(NetSignal::MakeIn(store_));
    return signals_.back().get();
}

void NetDataBase::SetSourceFile(INetFile* file)
{
    if (file == nullptr) {
        return;
    }
    FileForm& form = forms_[file->GetType()];
    form.owned.reset();
    form.file = file;
}
