// The .sdf session-configuration file of the loaded LIN and CAN networks.
//
// The writer walks each LIN network through its LDF file object and each CAN
// network through its DBC file object, numbers nodes, signals, frames,
// schedule tables and encodings by their positions in the file object's
// lists, and writes the records of a device section and one section per
// network, closed by the CRC record. A record that cannot be encoded is left
// out and reported by a line of GetLogLines; so is every value the format
// cannot hold as it is.
#pragma once

#include "SdfCrc32.h"
#include "SdfOutputBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AtomicFileWriter;
class INetConfigDbcFile;
class INetConfigLdfFile;
class INetDataBase;
class SdfCanIndexes;
class SdfLinIndexes;
class SdfRecordEncoder;
struct SdfItem;

// One task of a LIN schedule table: the command kind (0 to 10, -1 for none),
// its parameters and the delay in microseconds.
struct SdfScheduleEntry {
    int32_t kind = -1;
    int32_t parameters[8] = {};
    int32_t delay = 0;
};

// One value of an encoding type: kind 0 logical, 1 physical, 2 BCD, 3 ASCII.
// A LIN physical value has six numbers, a CAN one eight; a logical value one.
struct SdfEncodingEntry {
    static constexpr size_t MaxTextLength = 255;

    int32_t kind = 0;
    int32_t numbers[8] = {};
    std::string text; // at most MaxTextLength bytes

    // Keeps the first MaxTextLength bytes of the text (null is empty).
    void SetText(const char* value);
};

// The encodings of one CAN network by signal name. The keys view the names
// of the DBC file object, so a table lives no longer than the file's signals.
struct SdfCanEncoding {
    int32_t codingNumber = -1;
    std::vector<SdfEncodingEntry> entries;
};
using SdfCanEncodingTable = std::unordered_map<std::string_view, SdfCanEncoding>;

// A signal number and its bit position in a frame.
struct SdfSignalPair {
    int32_t signal = 0;
    int32_t bit = 0;
};

class SdfWriter {
public:
    // Record sizes the reading tool expects.
    static constexpr size_t RecordArea = 1024;
    static constexpr size_t CanEncodingRecordArea = 3072;

    SdfWriter();
    ~SdfWriter();

    SdfWriter(const SdfWriter&) = delete;
    SdfWriter& operator=(const SdfWriter&) = delete;

    // Builds the file of the databases and writes it over path (UTF-8)
    // through a temporary file. False when a record was left out or the file
    // could not be written (an existing file then stays as it was); the
    // reasons are in GetLogLines. The records go to the file as they are
    // built, so the output stays empty.
    bool WriteFile(const std::string& path, const std::vector<INetDataBase*>& databases);

    // Builds the whole file in a new output buffer. False when a record was
    // left out.
    bool Build(const std::vector<INetDataBase*>& databases);

    // Fills the table with the encodings of the file's signals and numbers
    // its names in the order of their first signal.
    void CollectDbcEncodings(SdfCanEncodingTable& table, INetConfigDbcFile* file);

    // The bytes of the last Build; empty after WriteFile.
    const SdfOutputBuffer& GetOutput() const { return *output_; }

    // Warning and error lines of the last Build or WriteFile, each starting
    // "Warning" or "ERROR".
    const std::vector<std::string>& GetLogLines() const { return logLines_; }

    // Record writers: each builds one record and appends it to the output, or
    // appends nothing and logs the record and entity it left out. An integer
    // argument of -1 where the record's field is optional leaves it out.
    void WriteSdfBegin(const char* version, int32_t maxSections, int32_t flags, const char* creator);
    void WriteSectionBegin(uint8_t sectionNumber, const char* name, const char* description, uint8_t sectionType,
                           int32_t flags, int32_t featureRequest);
    void WriteBareRecord(const char* recordName);
    void WriteSdfEnd(uint32_t crc);

    void WriteLinHeader(const char* protocolVersion, const char* languageVersion, int32_t speed,
                        const char* channelName);
    void WriteLinNodeCount(int32_t maxNode);
    void WriteLinMasterNode(int32_t nodeNumber, const char* name, int32_t timeBase, int32_t jitter);
    void WriteLinSlaveNode(int32_t nodeNumber, const char* name, int32_t nad);
    void WriteLinSignalCount(int32_t maxSignal, int32_t virtualCount);
    void WriteLinSignal(int32_t signalNumber, const char* name, int32_t size, int32_t flags, int64_t initialValue,
                        int32_t codingNumber);
    void WriteLinFrameCount(int32_t maxFrame, int32_t maxSignalMaps);
    void WriteLinFrame(int32_t frameNumber, const char* name, int32_t frameId, int32_t nodeNumber, int32_t size,
                       int32_t flags, int32_t linVersion, const std::vector<SdfSignalPair>& pairs);
    void WriteLinScheduleCount(int32_t maxSchedule, int32_t maxEntries);
    void WriteLinSchedule(int32_t scheduleNumber, const char* name, const std::vector<SdfScheduleEntry>& entries);
    void WriteLinEncodingTypeCount(int32_t maxType);
    void WriteLinEncodingType(int32_t codingNumber, const char* name, const std::vector<SdfEncodingEntry>& entries);

    void WriteCanHeader(const char* dbcName, int32_t speed, int32_t flags, int32_t btrSjw, int32_t btrBrp,
                        int32_t btrSam, int32_t btrTseg1, int32_t btrTseg2);
    void WriteCanNodeCount(int32_t maxNode);
    void WriteCanNode(int32_t nodeNumber, const char* name);
    void WriteCanSignalCount(int32_t maxSignal);
    void WriteCanSignal(int32_t signalNumber, const char* name, int32_t size, int32_t flags, int64_t initialValue,
                        int32_t codingNumber, int32_t multiplexerReference, int64_t multiplexValue, int32_t maxNodes,
                        const std::vector<int32_t>& nodeNumbers);
    void WriteCanFrameCount(int32_t maxFrame, int32_t maxSignalMaps);
    void WriteCanFrame(int32_t frameNumber, const char* name, int32_t frameId, int32_t nodeNumber, int32_t size,
                       int32_t maxSignal, int32_t flags, int32_t cycleTime, int32_t timeout,
                       const std::vector<SdfSignalPair>& pairs);
    void WriteCanEncodingTypeCount(int32_t maxType);
    void WriteCanEncodingType(int32_t codingNumber, const char* name, const std::vector<SdfEncodingEntry>& entries);

private:
    // Collects the items of a record through Add/Group calls and appends the
    // record when every call succeeded.
    class Record;

    void WriteLinSection(uint8_t sectionNumber, INetConfigLdfFile* file);
    void WriteLinNodes(INetConfigLdfFile* file);
    void WriteLinSignals(INetConfigLdfFile* file, const SdfLinIndexes& indexes);
    void WriteLinFrames(INetConfigLdfFile* file, const SdfLinIndexes& indexes);
    void WriteLinSchedules(INetConfigLdfFile* file, const SdfLinIndexes& indexes);
    void WriteLinEncodingTypes(INetConfigLdfFile* file);
    void WriteCanSection(uint8_t sectionNumber, INetConfigDbcFile* file);
    void WriteCanSignals(INetConfigDbcFile* file, const SdfCanIndexes& indexes);
    void WriteCanFrames(INetConfigDbcFile* file, const SdfCanIndexes& indexes);
    void WriteCanEncodingTypes(INetConfigDbcFile* file, size_t types, const SdfCanIndexes& indexes);
    // Writes the records of the whole file to the output or, while WriteFile
    // streams, to its file.
    bool BuildRecords(const std::vector<INetDataBase*>& databases);
    void Finish(Record& record);
    void LogWarning(const std::string& text);
    void LogError(const std::string& text);

    std::unique_ptr<SdfOutputBuffer> output_; // owned
    AtomicFileWriter* file_ = nullptr;          // not owned; set while WriteFile streams
    SdfCrc32 crc32_;
    uint32_t crcRegister_ = 0;                  // of the records since sdf_begin
    std::vector<std::string> logLines_;
    std::string network_; // the network of the section being written
    bool recordLeftOut_ = false;
};
