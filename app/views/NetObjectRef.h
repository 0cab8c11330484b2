// The network tree's reference to one library object: its kind and a plain
// pointer through the kind's interface. Items of treeWidget_NetCfg keep their
// kind (Qt::UserRole, uint) and the index of their reference in the main
// window's list (Qt::UserRole + 1, qulonglong).
#pragma once

#include <cstdint>
#include <variant>

class ILdfFrame;
class INetDataBase;
class INetEcu;
class INetFrameDiagnostic;
class INetMessage;
class INetSignal;

enum class NetObjectKind : uint8_t {
    None = 0,
    DataBase = 1,
    Ecu = 2,
    Message = 3,
    Signal = 4,
    LdfFrame = 5,
    FrameDiagnostic = 6,
};

// Kinds of the items of the network tree.
enum class NetTreeItemKind : uint32_t {
    Root = 1,
    Network = 2,
    Ecu = 3,
    AllMessages = 4,
    Message = 5,
    MessageSignals = 6,
    Signal = 7,
    TxMessages = 8,
    TxMessage = 9,
    TxMessageSignals = 10,
    TxSignal = 11,
    RxMessages = 12,
    RxMessage = 13,
    RxMessageSignals = 14,
    RxSignal = 15,
    DiagnosticFrame = 16,
    DiagnosticFrames = 17,
};

class NetObjectRef {
public:
    NetObjectRef() = default;
    explicit NetObjectRef(INetDataBase* object) : object_(object) {}
    explicit NetObjectRef(INetEcu* object) : object_(object) {}
    explicit NetObjectRef(INetMessage* object) : object_(object) {}
    explicit NetObjectRef(INetSignal* object) : object_(object) {}
    explicit NetObjectRef(ILdfFrame* object) : object_(object) {}
    explicit NetObjectRef(INetFrameDiagnostic* object) : object_(object) {}

    NetObjectKind GetKind() const { return static_cast<NetObjectKind>(object_.index()); }

    // The object when the reference is of that kind, else null.
    template <typename Interface>
    Interface* Get() const
    {
        Interface* const* object = std::get_if<Interface*>(&object_);
        return object != nullptr ? *object : nullptr;
    }

    // Equal kinds and, but for None, equal pointers.
    bool operator==(const NetObjectRef& other) const { return object_ == other.object_; }
    bool operator!=(const NetObjectRef& other) const { return !(*this == other); }

private:
    // The alternative's index is the kind.
    std::variant<std::monostate, INetDataBase*, INetEcu*, INetMessage*, INetSignal*, ILdfFrame*, INetFrameDiagnostic*>
        object_;
};
