// Codes of the DBC database. The model stores each code together with its
// word (and its DBC character or keyword where the text format has one).
#pragma once

#include <cstdint>

// Status of the last DBC text load; one stopping code per statement kind.
enum class DbcLoadStatus : uint32_t {
    NotLoaded = 0,
    Loaded = 1,
    UnresolvedReference = 2,
    UnsupportedKeyword = 3,
    UndefinedTag = 4,
    FileNotOpened = 5,
    BadVersion = 6,
    BadNewSymbols = 7,
    BadBitTiming = 8,
    BadNodes = 9,
    BadValueTable = 10,
    BadMessage = 11,
    BadSignal = 12,
    BadMessageTransmitters = 13,
    BadEnvironmentVariable = 14,
    BadEnvironmentVariableData = 15,
    BadComment = 16,
    BadAttributeDefinition = 17,
    BadRelationAttributeDefinition = 18,
    BadAttributeDefault = 19,
    BadRelationAttributeDefault = 20,
    BadAttribute = 21,
    BadRelationAttribute = 22,
    BadValueDescriptions = 23,
    BadSignalValueType = 24,
    BadSignalGroup = 25,
};

enum class DbcMultiplexType : uint32_t {
    NotMultiplexed = 0,    // "notMultiplexed"
    MultiplexerSwitch = 1, // "multiplexerSwitch"
    MultiplexedSignal = 2, // "multiplexedSignal"
};

enum class DbcByteOrder : uint32_t {
    Undefined = 0,    // "undefined"
    BigEndian = 1,    // '0', "bigEndian"
    LittleEndian = 2, // '1', "littleEndian"
};

enum class DbcValueType : uint32_t {
    Undefined = 0, // "undefinedType"
    Unsigned = 1,  // '+', "unsignedType"
    Signed = 2,    // '-', "signedType"
};

// Codes as SIG_VALTYPE_ writes them.
enum class DbcExtendedValueType : int32_t {
    Undefined = -1, // "undefined"
    Integer = 0,    // "signedOrUnsignedInteger"
    Float32 = 1,    // "IEEEfloat32bit"
    Double64 = 2,   // "IEEEdouble64bit"
};

// What an attribute applies to; 5 to 7 are the node relations.
enum class DbcAttributeObjectType : int32_t {
    Undefined = -1,               // "undefined"
    Network = 0,                  // no keyword, "network"
    Node = 1,                     // BU_, "node"
    Message = 2,                  // BO_, "message"
    Signal = 3,                   // SG_, "signal"
    EnvironmentVariable = 4,      // EV_, "environmentVariable"
    NodeTxMessage = 5,            // BU_BO_REL_, "nodeTxMessage"
    NodeRxSignal = 6,             // BU_SG_REL_, "nodeRxSignal"
    NodeEnvironmentVariable = 7,  // BU_EV_REL_, "nodeEnvironmentVariable"
};

enum class DbcAttributeValueType : int32_t {
    Undefined = -1, // "UNDEFINED", "undefined"
    Int = 0,        // "INT", "integer"
    Hex = 1,        // "HEX", "hex"
    Float = 2,      // "FLOAT", "floating_point"
    String = 3,     // "STRING", "string"
    Enum = 4,       // "ENUM", "enumeration"
};

enum class DbcEnvVarType : int32_t {
    Undefined = -1, // "undefinedType" on a new variable, "undefined" after reading
    Integer = 0,    // digit 0, "integer"
    Float = 1,      // digit 1, "float"
    String = 2,     // digit 2, "string"
};

enum class DbcEnvVarAccessType : int32_t {
    Undefined = -1,   // "undefined"
    Unrestricted = 0, // DUMMY_NODE_VECTOR0, "unrestricted"
    Read = 1,         // DUMMY_NODE_VECTOR1, "read"
    Write = 2,        // DUMMY_NODE_VECTOR2, "write"
    ReadWrite = 3,    // DUMMY_NODE_VECTOR3, "readWrite"
};
