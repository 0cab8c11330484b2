// Codes of the SOME/IP service database. The codes of the ECU, PDU and signal
// model use None (0xFFFFFFFF) for a value the input did not give; each code
// is stored with its text, which is empty for None.
#pragma once

#include <cstdint>

// Role of a service: texts "undefined", "required", "provided".
enum class SomeIpServiceRole : uint32_t {
    Undefined = 0,
    Required = 1,
    Provided = 2,
};

// Transport protocol of an application endpoint: texts "tcp", "udp", and
// "undefined" for any other code that is set.
enum class TransportProtocol : uint32_t {
    Tcp = 0,
    Udp = 1,
    Undefined = 2,
};

// Direction of a PDU group: texts "out" and "in".
enum class CommunicationDirection : uint32_t {
    Out = 0,
    In = 1,
    None = 0xFFFFFFFFu,
};

// Mode of a PDU group: texts "canTransmitAll" and "canReceiveAll".
enum class CommunicationMode : uint32_t {
    CanTransmitAll = 0,
    CanReceiveAll = 1,
    None = 0xFFFFFFFFu,
};

// Network of a signal, from its I-SIGNAL's name: texts "can" and "ethernet".
enum class SignalNetworkKind : uint32_t {
    Can = 0,
    Ethernet = 1,
    None = 0xFFFFFFFFu,
};

// Category of a signal's base type: texts "fixedLength" and "variableLength".
enum class BaseTypeCategory : uint32_t {
    FixedLength = 0,
    VariableLength = 1,
    None = 0xFFFFFFFFu,
};

// Byte order of a signal's base type: texts "msb" and "lsb".
enum class SignalByteOrder : uint32_t {
    Msb = 0,
    Lsb = 1,
    None = 0xFFFFFFFFu,
};

// Kind of a PDU, from the name of its element.
enum class PduKind : uint32_t {
    ISignalIPdu = 0,        // "I-SIGNAL-I-PDU"
    NmPdu = 1,              // "NM-PDU"
    NPdu = 2,               // "N-PDU"
    MultiplexedIPdu = 3,    // "MULTIPLEXED-I-PDU"
    XcpPdu = 4,             // "XCP-PDU"
    ContainerIPdu = 5,      // "CONTAINER-I-PDU"
    DcmIPdu = 6,            // "DCM-I-PDU"
    UserDefinedPdu = 7,     // "USER-DEFINED-PDU"
    UserDefinedIPdu = 8,    // "USER-DEFINED-I-PDU"
    GeneralPurposePdu = 9,  // "GENERAL-PURPOSE-PDU"
    GeneralPurposeIPdu = 10, // "GENERAL-PURPOSE-I-PDU"
    J1939DcmIPdu = 11,      // "J1939-DCM-I-PDU"
    SecuredIPdu = 12,       // "SECURED-I-PDU"
    None = 0xFFFFFFFFu,     // any other name
};

// Type of a structure member, from its base-type name.
enum class VariableTypeCode : uint32_t {
    Boolean = 0,     // "Boolean"
    UInt8 = 1,       // "UInt8"
    UInt16 = 2,      // "UInt16"
    UInt32 = 3,      // "UInt32"
    UInt64 = 4,      // "UInt64"
    Int8 = 5,        // "SInt8", "Int8"
    Int16 = 6,       // "SInt16", "Int16"
    Int32 = 7,       // "SInt32", "Int32"
    Int64 = 8,       // "SInt64", "Int64"
    Float32 = 9,     // "Float"
    Float64 = 10,    // "Double"
    String = 11,     // "String"
    Uuid = 12,       // "DT_uuid"
    Struct = 13,     // a nested structure
    Unresolved = 14, // any other name
};
