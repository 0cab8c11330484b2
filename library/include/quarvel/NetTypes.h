// Codes shared by the network file objects and the network configuration.
#pragma once

#include <cstdint>

// Kind of a network file object, as INetFile::GetType reports it.
enum class NetFileType : int32_t {
    Ldf = 0,
    Dbc = 1,
    Arxml = 2,
};

// Result of a load through INetConfig.
enum class NetLoadResult : uint8_t {
    Ok = 0,
    OkWithUnresolvedReferences = 1,
    UnsupportedKeyword = 2,
    UndefinedTag = 3,
    FileNotOpened = 4,
    Failed = 6,
    NotSupported = 9,
};

// Protocol of a generic network database; SomeIp and FlexRay are set by no
// conversion.
enum class NetProtocol : uint32_t {
    None = 0,
    Can = 1,
    Lin = 2,
    Ethernet = 3,
    SomeIp = 4,
    FlexRay = 5,
};
