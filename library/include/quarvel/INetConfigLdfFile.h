// One LIN description file (LDF) in memory: the file object of the LDF reader
// and writer. It owns every object it hands out; callers never delete them.
#pragma once

#include "quarvel/INetFile.h"

#include <cstddef>
#include <cstdint>

class ILdfConfiguration;
class ILdfDiagnosticFrame;
class ILdfDiagnosticSignal;
class ILdfEventTriggeredFrame;
class ILdfFrame;
class ILdfMasterNode;
class ILdfNode;
class ILdfScheduleTable;
class ILdfSignal;
class ILdfSignalEncodingType;
class ILdfSignalGroup;
class ILdfSignalRepresentation;
class ILdfSlaveNode;
class ILdfSporadicFrame;
class ILdfStandardSignal;
class ILdfUnconditionalFrame;

// Index look-ups give null at or beyond the count. Look-ups by name compare
// whole names byte for byte and return the first match in list order (null
// for a null name). Index-of operations give -1 for an object of no list of
// this file. Operations are declared in the order of their table slots.
class INetConfigLdfFile : public INetFile {
public:
    ~INetConfigLdfFile() override = default;

    // Header: from a "Network:" comment, the header statements and comments.
    virtual const char* GetNetworkName() const = 0;
    virtual size_t GetCommentsCount() const = 0;
    virtual const char* GetComment(size_t index) const = 0;
    virtual const char* GetProtocolVersion() const = 0;
    virtual const char* GetLanguageVersion() const = 0;
    virtual const char* GetFileRevision() const = 0;
    // LIN_speed in kbit/s.
    virtual double GetSpeed() const = 0;
    virtual const char* GetChannelName() const = 0;

    // Standard and diagnostic signals together; a signal is mapped when a frame carries it.
    virtual size_t GetSignalsCount() const = 0;
    virtual size_t GetMappedSignalsCount() const = 0;
    virtual size_t GetUnmappedSignalsCount() const = 0;
    virtual ILdfSignal* GetSignal(size_t index) const = 0;
    virtual ILdfSignal* FindSignalByName(const char* name) const = 0;
    virtual int32_t GetSignalIndex(ILdfSignal* signal) const = 0;

    virtual size_t GetMappedStandardSignalsCount() const = 0;
    virtual size_t GetUnmappedStandardSignalsCount() const = 0;
    virtual size_t GetStandardSignalsCount() const = 0;
    virtual ILdfStandardSignal* GetStandardSignal(size_t index) const = 0;
    virtual ILdfStandardSignal* FindStandardSignalByName(const char* name) const = 0;
    virtual int32_t GetStandardSignalIndex(ILdfStandardSignal* signal) const = 0;

    // Frames of all four kinds together.
    virtual size_t GetFramesCount() const = 0;
    virtual ILdfFrame* GetFrame(size_t index) const = 0;
    virtual ILdfFrame* FindFrameByName(const char* name) const = 0;
    virtual int32_t GetFrameIndex(ILdfFrame* frame) const = 0;

    virtual size_t GetUnconditionalFramesCount() const = 0;
    virtual ILdfUnconditionalFrame* GetUnconditionalFrame(size_t index) const = 0;
    virtual ILdfUnconditionalFrame* FindUnconditionalFrameByName(const char* name) const = 0;
    virtual ILdfUnconditionalFrame* FindUnconditionalFrameById(uint8_t id) const = 0;
    virtual int32_t GetUnconditionalFrameIndex(ILdfUnconditionalFrame* frame) const = 0;

    virtual size_t GetSporadicFramesCount() const = 0;
    virtual ILdfSporadicFrame* GetSporadicFrame(size_t index) const = 0;
    virtual ILdfSporadicFrame* FindSporadicFrameByName(const char* name) const = 0;
    virtual int32_t GetSporadicFrameIndex(ILdfSporadicFrame* frame) const = 0;

    virtual size_t GetEventTriggeredFramesCount() const = 0;
    virtual ILdfEventTriggeredFrame* GetEventTriggeredFrame(size_t index) const = 0;
    virtual ILdfEventTriggeredFrame* FindEventTriggeredFrameByName(const char* name) const = 0;
    virtual ILdfEventTriggeredFrame* FindEventTriggeredFrameById(uint8_t id) const = 0;
    virtual int32_t GetEventTriggeredFrameIndex(ILdfEventTriggeredFrame* frame) const = 0;

    virtual size_t GetDiagnosticFramesCount() const = 0;
    virtual ILdfDiagnosticFrame* GetDiagnosticFrame(size_t index) const = 0;
    virtual ILdfDiagnosticFrame* FindDiagnosticFrameByName(const char* name) const = 0;
    virtual ILdfDiagnosticFrame* FindDiagnosticFrameById(uint8_t id) const = 0;
    virtual int32_t GetDiagnosticFrameIndex(ILdfDiagnosticFrame* frame) const = 0;

    virtual size_t GetMappedDiagnosticSignalsCount() const = 0;
    virtual size_t GetUnmappedDiagnosticSignalsCount() const = 0;
    virtual size_t GetDiagnosticSignalsCount() const = 0;
    virtual ILdfDiagnosticSignal* GetDiagnosticSignal(size_t index) const = 0;
    virtual ILdfDiagnosticSignal* FindDiagnosticSignalByName(const char* name) const = 0;
    virtual int32_t GetDiagnosticSignalIndex(ILdfDiagnosticSignal* signal) const = 0;

    // Master and slaves in the order added.
    virtual size_t GetNodesCount() const = 0;
    virtual ILdfNode* GetNode(size_t index) const = 0;
    virtual ILdfNode* FindNodeByName(const char* name) const = 0;
    virtual ILdfNode* GetFirstNode() const = 0;
    virtual ILdfNode* GetLastNode() const = 0;
    virtual int32_t GetNodeIndex(ILdfNode* node) const = 0;
    // The master node added last; null when none.
    virtual ILdfMasterNode* GetMasterNode() const = 0;
    // Position of the first node that answers IsMaster; -1 when none.
    virtual int32_t GetMasterNodeIndex() const = 0;

    virtual size_t GetSlaveNodesCount() const = 0;
    virtual ILdfSlaveNode* GetSlaveNode(size_t index) const = 0;
    virtual ILdfSlaveNode* FindSlaveNodeByName(const char* name) const = 0;
    // The first slave whose configured NAD is nad.
    virtual ILdfSlaveNode* FindSlaveNodeByNad(uint8_t nad) const = 0;
    virtual int32_t GetSlaveNodeIndex(ILdfSlaveNode* node) const = 0;

    // Configurations of the composite section.
    virtual size_t GetConfigurationsCount() const = 0;
    virtual ILdfConfiguration* GetConfiguration(size_t index) const = 0;
    virtual ILdfConfiguration* FindConfigurationByName(const char* name) const = 0;
    virtual int32_t GetConfigurationIndex(ILdfConfiguration* configuration) const = 0;

    virtual size_t GetScheduleTablesCount() const = 0;
    virtual ILdfScheduleTable* GetScheduleTable(size_t index) const = 0;
    virtual ILdfScheduleTable* FindScheduleTableByName(const char* name) const = 0;
    virtual int32_t GetScheduleTableIndex(ILdfScheduleTable* table) const = 0;
    // Tasks of all schedule tables together.
    virtual size_t GetScheduleTableTasksCount() const = 0;

    virtual size_t GetSignalGroupsCount() const = 0;
    virtual ILdfSignalGroup* GetSignalGroup(size_t index) const = 0;
    virtual ILdfSignalGroup* FindSignalGroupByName(const char* name) const = 0;
    virtual int32_t GetSignalGroupIndex(ILdfSignalGroup* group) const = 0;

    virtual size_t GetSignalEncodingTypesCount() const = 0;
    virtual ILdfSignalEncodingType* GetSignalEncodingType(size_t index) const = 0;
    virtual ILdfSignalEncodingType* FindSignalEncodingTypeByName(const char* name) const = 0;
    virtual int32_t GetSignalEncodingTypeIndex(ILdfSignalEncodingType* type) const = 0;

    virtual size_t GetSignalRepresentationsCount() const = 0;
    virtual ILdfSignalRepresentation* GetSignalRepresentation(size_t index) const = 0;

    // Read error of the last load: 255 before any load, 254 when the file
    // could not be opened, 0 when no section was refused, else the code of
    // the section that stopped the read.
    virtual uint8_t GetErrorCode() const = 0;

    // Edit operations: each changes one value of a standard signal or an
    // unconditional frame found by name, saves the file at once and puts the
    // old value back when the save fails.
    virtual bool RenameSignal(const char* oldName, const char* newName) = 0;
    virtual bool SetSignalSize(const char* name, uint8_t size) = 0;
    virtual bool SetSignalInitialValues(const char* name, const uint16_t* values, size_t count) = 0;
    virtual bool SetSignalInitialValue(const char* name, uint16_t value, size_t index) = 0;
    virtual bool SetSignalOffset(const char* name, uint16_t offset) = 0;
    virtual bool RenameFrame(const char* oldName, const char* newName) = 0;
    virtual bool SetFrameSize(const char* name, uint8_t size) = 0;
    virtual bool SetFrameId(const char* name, uint8_t id) = 0;
};
