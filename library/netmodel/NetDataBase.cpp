#include "netmodel/NetDataBase.h"

#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFileFormats.h"
#include "netmodel/NetNames.h"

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
    dbcFile_ = nullptr;
    ldfFile_ = nullptr;
    dbcForm_.reset();
    ldfForm_.reset();
}

std::unique_ptr<INetFile> NetDataBase::Convert(NetFileType type)
{
    if (formats_ == nullptr) {
        return nullptr;
    }
    const NetFileFormat& format = formats_->Of(type);
    return format.fromNet != nullptr ? format.fromNet(*this) : nullptr;
}

template <typename File>
File* NetDataBase::KeptForm(File*& file, std::unique_ptr<INetFile>& form, NetProtocol protocol, NetFileType type)
{
    if (file == nullptr && protocol_ == protocol) {
        std::unique_ptr<INetFile> made = Convert(type);
        if (auto* madeFile = dynamic_cast<File*>(made.get())) {
            form = std::move(made);
            file = madeFile;
        }
    }
    return file;
}

INetConfigDbcFile* NetDataBase::GetDbcFile()
{
    return KeptForm(dbcFile_, dbcForm_, NetProtocol::Can, NetFileType::Dbc);
}

INetConfigLdfFile* NetDataBase::GetLdfFile()
{
    return KeptForm(ldfFile_, ldfForm_, NetProtocol::Lin, NetFileType::Ldf);
}

INetFile* NetDataBase::GetProtocolFile()
{
    switch (protocol_) {
    case NetProtocol::Can:
        return GetDbcFile();
    case NetProtocol::Lin:
        return GetLdfFile();
    default:
        return nullptr;
    }
}

bool NetDataBase::Save(const char* path)
{
    INetFile* file = nullptr;
    NetFileType type = NetFileType::Dbc;
    if (protocol_ == NetProtocol::Can) {
        file = dbcFile_;
    } else if (protocol_ == NetProtocol::Lin) {
        file = ldfFile_;
        type = NetFileType::Ldf;
    } else {
        return false;
    }
    if (file != nullptr) {
        return file->SaveAs(path);
    }
    // A form made only for this save is not kept.
    std::unique_ptr<INetFile> form = Convert(type);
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
    return AppendOwned(signals_, std::move(signal));
}

void NetDataBase::SetDbcFile(INetConfigDbcFile* file)
{
    dbcFile_ = file;
}

void NetDataBase::SetLdfFile(INetConfigLdfFile* file)
{
    ldfFile_ = file;
}
