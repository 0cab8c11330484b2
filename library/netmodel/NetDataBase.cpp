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

std::unique_ptr<INetFile> NetDataBase::MakeFile(NetFileType type) const
{
    if (formats_ == nullptr) {
        return nullptr;
    }
    const NetFileFormat& format = type == NetFileType::Dbc ? formats_->dbc
                                  : type == NetFileType::Ldf ? formats_->ldf
                                                             : formats_->arxml;
    return format.create != nullptr ? format.create() : nullptr;
}

std::unique_ptr<INetFile> NetDataBase::Convert(NetFileType type)
{
    if (formats_ == nullptr) {
        return nullptr;
    }
    const NetFileFormat& format = type == NetFileType::Dbc ? formats_->dbc : formats_->ldf;
    return format.fromNet != nullptr ? format.fromNet(*this) : nullptr;
}

INetConfigDbcFile* NetDataBase::GetDbcFile()
{
    if (dbcFile_ == nullptr && protocol_ == NetProtocol::Can) {
        std::unique_ptr<INetFile> form = Convert(NetFileType::Dbc);
        if (auto* file = dynamic_cast<INetConfigDbcFile*>(form.get())) {
            dbcForm_ = std::move(form);
            dbcFile_ = file;
        }
    }
    return dbcFile_;
}

INetConfigLdfFile* NetDataBase::GetLdfFile()
{
    if (ldfFile_ == nullptr && protocol_ == NetProtocol::Lin) {
        std::unique_ptr<INetFile> form = Convert(NetFileType::Ldf);
        if (auto* file = dynamic_cast<INetConfigLdfFile*>(form.get())) {
            ldfForm_ = std::move(form);
            ldfFile_ = file;
        }
    }
    return ldfFile_;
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
    for (const auto& message : messages_) {
        if (message->GetId() == id) {
            return message.get();
        }
    }
    return nullptr;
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
    if (ecu == nullptr) {
        return nullptr;
    }
    ecus_.push_back(std::move(ecu));
    return ecus_.back().get();
}

NetMessage* NetDataBase::AddMessage(std::unique_ptr<NetMessage> message)
{
    if (message == nullptr) {
        return nullptr;
    }
    messages_.push_back(std::move(message));
    return messages_.back().get();
}

NetSignal* NetDataBase::AddSignal(std::unique_ptr<NetSignal> signal)
{
    if (signal == nullptr) {
        return nullptr;
    }
    signals_.push_back(std::move(signal));
    return signals_.back().get();
}

void NetDataBase::SetDbcFile(INetConfigDbcFile* file)
{
    dbcFile_ = file;
}

void NetDataBase::SetLdfFile(INetConfigLdfFile* file)
{
    ldfFile_ = file;
}
