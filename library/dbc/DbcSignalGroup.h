// A signal group of a DBC message (SIG_GROUP_). It refers to its members and
// to its message; it owns neither.
#pragma once

#include <string>
#include <vector>

#include "quarvel/IDbcSignalGroup.h"

class DbcMessage;
class DbcSignal;

class DbcSignalGroup : public IDbcSignalGroup {
public:
    DbcSignalGroup() = default;
    ~DbcSignalGroup() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    IDbcMessage* GetMessage() const override;
    size_t GetSignalsCount() const override { return signals_.size(); }
    IDbcSignal* GetSignal(size_t index) const override;
    IDbcSignal* FindSignalByName(const char* name) const override;
    uint32_t GetRepetitions() const override { return repetitions_; }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetMessage(DbcMessage* message) { message_ = message; }
    DbcMessage* GetMessageObject() const { return message_; }
    void SetRepetitions(uint32_t repetitions) { repetitions_ = repetitions; }
    // Appends a non-null member; a signal named twice is listed twice.
    void AddSignal(DbcSignal* signal);
    const std::vector<DbcSignal*>& GetSignalList() const { return signals_; }

private:
    std::string name_;
    DbcMessage* message_ = nullptr;   // not owned
    std::vector<DbcSignal*> signals_; // not owned
    uint32_t repetitions_ = 0;
};
