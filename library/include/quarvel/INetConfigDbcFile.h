// One DBC database in memory: the file object of the DBC reader and writer.
// It owns every object it hands out; callers never delete them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quarvel/DbcTypes.h"
#include "quarvel/INetFile.h"

class IDbcAttribute;
class IDbcAttributeDefinition;
class IDbcBitTiming;
class IDbcEnvironmentVariable;
class IDbcMessage;
class IDbcNode;
class IDbcSignal;
class IDbcValueTable;

class INetConfigDbcFile : public INetFile {
public:
    ~INetConfigDbcFile() override = default;

    // Network name: the network attribute "DBName", else the file name.
    virtual const char* GetNetworkName() const = 0;
    // Network attribute "Baudrate" as a number; -1 without it, 0 when no number.
    virtual int32_t GetBaudrate() const = 0;
    // Baud rate up to 125000 (or none).
    virtual bool IsLowSpeed() const = 0;
    virtual bool IsHighSpeed() const = 0;
    virtual DbcLoadStatus GetStatus() const = 0;
    // Text of the VERSION statement.
    virtual const char* GetDbcVersion() const = 0;

    // Symbols listed under NS_, in file order; null when out of range.
    virtual size_t GetNewSymbolsCount() const = 0;
    virtual const char* GetNewSymbol(size_t index) const = 0;
    // The BS_ record; null when the file has none.
    virtual IDbcBitTiming* GetBitTiming() const = 0;

    // Look-ups by name compare whole names byte for byte and return the first
    // match; index look-ups give -1 for an object of no list of this file.
    virtual size_t GetNodesCount() const = 0;
    virtual IDbcNode* GetNode(size_t index) const = 0;
    virtual IDbcNode* FindNodeByName(const char* name) const = 0;
    virtual int32_t GetNodeIndex(IDbcNode* node) const = 0;

    virtual size_t GetValueTablesCount() const = 0;
    virtual IDbcValueTable* GetValueTable(size_t index) const = 0;
    virtual IDbcValueTable* FindValueTableByName(const char* name) const = 0;
    virtual int32_t GetValueTableIndex(IDbcValueTable* table) const = 0;

    virtual size_t GetMessagesCount() const = 0;
    virtual IDbcMessage* GetMessage(size_t index) const = 0;
    virtual IDbcMessage* GetFirstMessage() const = 0;
    virtual IDbcMessage* GetLastMessage() const = 0;
    // First message whose identifier as written (bit 31 = extended) equals id.
    virtual IDbcMessage* FindMessageById(uint32_t id) const = 0;
    virtual IDbcMessage* FindMessageByName(const char* name) const = 0;
    virtual int32_t GetMessageIndex(IDbcMessage* message) const = 0;

    virtual size_t GetEnvironmentVariablesCount() const = 0;
    virtual IDbcEnvironmentVariable* GetEnvironmentVariable(size_t index) const = 0;
    virtual IDbcEnvironmentVariable* FindEnvironmentVariableByName(const char* name) const = 0;
    virtual int32_t GetEnvironmentVariableIndex(IDbcEnvironmentVariable* variable) const = 0;

    // BA_DEF_ and BA_DEF_REL_ definitions in file order.
    virtual size_t GetAttributeDefinitionsCount() const = 0;
    virtual IDbcAttributeDefinition* GetAttributeDefinition(size_t index) const = 0;
    virtual IDbcAttributeDefinition* FindAttributeDefinitionByName(const char* name) const = 0;

    // Network attributes (BA_ without an object).
    virtual size_t GetAttributesCount() const = 0;
    virtual IDbcAttribute* GetAttribute(size_t index) const = 0;
    virtual IDbcAttribute* FindAttributeByName(const char* name) const = 0;

    // Network comment.
    virtual const char* GetComment() const = 0;

    // Every signal of the file in reading order (empty after a workspace load).
    virtual size_t GetSignalsCount() const = 0;
    virtual IDbcSignal* GetSignal(size_t index) const = 0;
    // The message as FindMessageById finds it, then its first signal of that name.
    virtual IDbcSignal* FindSignal(uint32_t messageId, const char* signalName) const = 0;
    virtual int32_t GetSignalIndex(IDbcSignal* signal) const = 0;
    // Signal groups of all messages together.
    virtual size_t GetSignalGroupsCount() const = 0;

    // Edit operations: each changes one value, saves the file at once and puts
    // the old value back when the save fails. Signals are addressed by the
    // identifier of their message (bit 31 = extended) and their name.
    virtual bool SetSignalName(uint32_t messageId, const char* signalName, const char* newName) = 0;
    virtual bool SetSignalMultiplexIndicator(uint32_t messageId, const char* signalName, const char* indicator) = 0;
    virtual bool SetSignalStartBit(uint32_t messageId, const char* signalName, uint16_t startBit) = 0;
    virtual bool SetSignalBitSize(uint32_t messageId, const char* signalName, uint16_t bitSize) = 0;
    virtual bool SetSignalByteOrder(uint32_t messageId, const char* signalName, char byteOrder) = 0;
    virtual bool SetSignalValueType(uint32_t messageId, const char* signalName, char sign) = 0;
    virtual bool SetSignalFactor(uint32_t messageId, const char* signalName, double factor, uint8_t precision) = 0;
    virtual bool SetSignalOffset(uint32_t messageId, const char* signalName, double offset, uint8_t precision) = 0;
    virtual bool SetSignalMinimum(uint32_t messageId, const char* signalName, double minimum, uint8_t precision) = 0;
    virtual bool SetSignalMaximum(uint32_t messageId, const char* signalName, double maximum, uint8_t precision) = 0;
    virtual bool SetSignalUnit(uint32_t messageId, const char* signalName, const char* unit) = 0;
    virtual bool SetMessageId(uint32_t id, uint32_t newId) = 0;
    virtual bool SetMessageName(uint32_t id, const char* newName) = 0;
    virtual bool SetMessageSize(uint32_t id, uint8_t size) = 0;
};
