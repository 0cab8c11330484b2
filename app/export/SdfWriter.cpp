/*
 * Turns LIN and CAN network descriptions into the records of an .sdf file and sends them to a file
 * or an in-memory buffer. The Write methods follow one pattern: create a Record in a stack area,
 * add groups of items, then pass it to Finish, which closes it, runs its bytes through the
 * checksum and emits them. Build and WriteFile choose the destination through file_ and share
 * BuildRecords, which fixes the order of the records and resets the state of the previous run. A
 * record that cannot be encoded is logged and left out, and the run goes on but returns false.
 */
#include "SdfWriter.h"

#include "SdfCrc32.h"
#include "SdfRecordEncoder.h"

#include "util/AtomicFileWriter.h"
#include "util/LogExcerpt.h"

#include "quarvel/INetDataBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace {

using SdfKind::Int;
using SdfKind::Int64;
using SdfKind::Low16;

} // namespace

// Copies at most MaxTextLength bytes and cuts off the rest. The length is found with strnlen, so a
// source without a terminating zero is not read past that limit. Null gives an empty text.
void SdfEncodingEntry::SetText(const char* value)
{
    if (value == nullptr) {
        text.clear();
        return;
    }
    text.assign(value, strnlen(value, MaxTextLength));
}

// One record being built, together with the memory it is encoded in. Errors are sticky: after the
// first failed call the later ones do nothing, so callers can chain Add calls and leave the check
// to Finish. encoder_ points into area_, so a copied or moved object would still refer to the
// memory of the old one; records are therefore passed by reference.
class SdfWriter::Record {
public:
    // The requested size is limited to the real array. Encoding the name here puts it before any
    // field. If Initialise returns null, this first Add already stores -1 and the record stays
    // failed. Only the pointer recordName is kept, so the string must outlive the record.
    Record(const char* recordName, std::string entity, size_t areaSize)
        : recordName_(recordName), entity_(std::move(entity)), areaSize_(std::min(areaSize, sizeof area_))
    {
        encoder_ = SdfRecordEncoder::Initialise(area_, areaSize_);
        Add({SdfItem::RecordName(recordName)});
    }

    // Encodes the items as one call that leaves the record open.
    void Add(std::initializer_list<SdfItem> items) { Add(items.begin(), items.size()); }
    // Encode demands a closing code at the end of each list, so the items are copied to a local
    // array with Continue behind them. The copy is shallow: texts and names must stay valid until
    // the call returns, which temporaries in the argument list do.
    void Add(const SdfItem* items, size_t count)
    {
        // Keeps the first error and stops a later, smaller group from being encoded behind a gap
        // where the failed one belonged.
        if (result_ != 0) {
            return;
        }
        SdfItem list[MaxGroupItems + 1];
        // Must precede the copy, because list has room for MaxGroupItems items and the closing
        // code only.
        if (count > MaxGroupItems) {
            result_ = -1;
            return;
        }
        std::copy(items, items + count, list);
        list[count] = SdfItem::Continue();
        result_ = SdfRecordEncoder::Encode(encoder_, list, count + 1);
        // A positive result is the position of a rejected item, and a long text is one possible
        // cause; -1 covers lack of room after an item and says nothing about a single item, so the
        // texts are not searched then.
        if (result_ > 0) {
            for (size_t i = 0; i < count; ++i) {
                // The bound of one byte more than the limit is enough to tell 16384 bytes, which
                // are allowed, from 16385, without walking through the whole of a huge text.
                if (items[i].text != nullptr && strnlen(items[i].text, SdfRecordEncoder::MaxTextLength + 1) >
                                                    SdfRecordEncoder::MaxTextLength) {
                    textTooLong_ = true;
                }
            }
        }
    }

    // Closes the record; true when every call succeeded.
    bool End()
    {
        // The end byte needs room too, so a record whose groups all fitted can still fail here. A
        // record must be ended once, since a closed one takes no further items in this design.
        if (result_ == 0) {
            result_ = SdfRecordEncoder::Encode(encoder_, {SdfItem::EndRecord()});
        }
        return result_ == 0;
    }

    const SdfRecordEncoder* GetEncoder() const { return encoder_; }
    const char* GetName() const { return recordName_; }
    const std::string& GetEntity() const { return entity_; }
    int GetResult() const { return result_; }
    // True when the failed call held a text longer than the format allows.
    bool HasTextTooLong() const { return textTooLong_; }
    // Bytes available to the record including its start and end byte: an area of 50 leaves 50 - 48
    // = 2, just enough for those two. The subtraction is exact because area_ is aligned to 8 and
    // Initialise skips nothing.
    size_t GetRecordCapacity() const { return areaSize_ - SdfRecordEncoder::BookkeepingSize; }

private:
    // Limit of one Add call, not of a record; longer lists are added in several calls. Even 16
    // named values count as 32 items and the closing code as one more, far below the 256 that
    // Encode accepts.
    static constexpr size_t MaxGroupItems = 16;

    // Sized for the CAN encoding types, which ask for CanEncodingRecordArea; other records use
    // only the first areaSize_ bytes. It lies on the stack with the Record.
    alignas(8) uint8_t area_[SdfWriter::CanEncodingRecordArea];
    const char* recordName_;
    std::string entity_;
    size_t areaSize_;
    SdfRecordEncoder* encoder_ = nullptr; // lives in area_
    // 0 while everything succeeded, otherwise the first nonzero result of Encode, or -1 for a
    // group that was too large.
    int result_ = 0;
    bool textTooLong_ = false;
};

// The buffer exists from the start, so Finish can append to it even before Build has replaced it.
SdfWriter::SdfWriter() : output_(std::make_unique<SdfOutputBuffer>()) {}

SdfWriter::~SdfWriter() = default;

void SdfWriter::LogWarning(const std::string& text)
{
    logLines_.push_back("Warning: " + text);
}

void SdfWriter::LogError(const std::string& text)
{
    logLines_.push_back("ERROR: " + text);
}

// The single exit for records. Only a successfully closed record reaches the checksum and the
// output, so both see the same bytes in the same order and a left-out record leaves no trace in
// either.
void SdfWriter::Finish(Record& record)
{
    if (record.End()) {
        const SdfRecordEncoder* encoder = record.GetEncoder();
        crcRegister_ = crc32_.Update(crcRegister_, encoder->GetData(), encoder->GetLength());
        if (file_ != nullptr) {
            if (!file_->HasFailed()) { // the failure is reported by Commit
                file_->Write(encoder->GetData(), encoder->GetLength());
            }
        } else {
            output_->Append(encoder->GetData(), encoder->GetLength());
        }
        return;
    }
    // Remembered for the result of BuildRecords; the remaining records are still written, so one
    // run logs every record that fails.
    recordLeftOut_ = true;
    std::string reason;
    // The order matters: without an encoder the other reasons are meaningless, and a text that is
    // too long is more precise than the general lack of room, which is what remains.
    if (record.GetEncoder() == nullptr) {
        reason = "no working area";
    } else if (record.HasTextTooLong()) {
        reason = "a text is longer than " + std::to_string(SdfRecordEncoder::MaxTextLength) + " bytes";
    } else {
        reason = "it does not fit the " + std::to_string(record.GetRecordCapacity()) + " bytes of a record";
    }
    LogError("SDF record \"" + std::string(record.GetName()) + "\" of \"" + record.GetEntity() +
             "\" left out of the file: " + reason);
}

// ---- File, sections and bare records ------------------------------------------

void SdfWriter::WriteSdfBegin(const char* version, int32_t maxSections, int32_t flags, const char* creator)
{
    Record record("sdf_begin", "file", RecordArea);
    record.Add({SdfItem::TextField("version", version), SdfItem::Field(Low16, "max_sections", maxSections),
                SdfItem::Field(Int, "flags", flags)});
    // An absent creator leaves the field out altogether instead of writing an empty text.
    if (creator != nullptr && creator[0] != '\0') {
        record.Add({SdfItem::TextField("creator", creator)});
    }
    Finish(record);
}

void SdfWriter::WriteSectionBegin(uint8_t sectionNumber, const char* name, const char* description,
                                  uint8_t sectionType, int32_t flags, int32_t featureRequest)
{
    // The second argument becomes a std::string, which must not be built from null. The text item
    // below needs no such guard, as it takes null for the empty text.
    Record record("sdf_section_begin", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "sec_nr", sectionNumber), SdfItem::TextField("name", name),
                SdfItem::TextField("description", description), SdfItem::Field(Int, "sec_type", sectionType),
                SdfItem::Field(Int, "flags", flags)});
    // A negative number means that there is no request, and the field is omitted; 0 is a real
    // value and is written.
    if (featureRequest >= 0) {
        record.Add({SdfItem::Field(Int, "sdffeaturerequest", featureRequest)});
    }
    Finish(record);
}

void SdfWriter::WriteBareRecord(const char* recordName)
{
    // A record of nothing but its name between start and end byte. As it has no entity of its own,
    // a log line identifies it by the current network.
    Record record(recordName, network_, RecordArea);
    Finish(record);
}

void SdfWriter::WriteSdfEnd(uint32_t crc)
{
    Record record("sdf_end", "file", RecordArea);
    // The kind is signed, so the checksum is passed as the signed number with the same bits:
    // 0x80000000 becomes -2147483648. A reader has to take it back as unsigned.
    record.Add({SdfItem::Field(Int, "crcsdf", static_cast<int32_t>(crc))});
    Finish(record);
}

// ---- LIN records ----------------------------------------------------------------

void SdfWriter::WriteLinHeader(const char* protocolVersion, const char* languageVersion, int32_t speed,
                               const char* channelName)
{
    Record record("lheader", network_, RecordArea);
    record.Add({SdfItem::TextField("protocol_version", protocolVersion),
                SdfItem::TextField("language_version", languageVersion), SdfItem::Field(Int, "speed", speed)});
    if (channelName != nullptr && channelName[0] != '\0') {
        record.Add({SdfItem::TextField("channel_name", channelName)});
    }
    Finish(record);
}

void SdfWriter::WriteLinNodeCount(int32_t maxNode)
{
    // The count record shares its name with the records of the single nodes and is told apart by
    // its fields. Its log entity is the network, while a node is logged under its own name.
    Record record("lnode", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_node", maxNode)});
    Finish(record);
}

void SdfWriter::WriteLinMasterNode(int32_t nodeNumber, const char* name, int32_t timeBase, int32_t jitter)
{
    Record record("lnode", name == nullptr ? "" : name, RecordArea);
    // The bare flag distinguishes the master from a slave, which has "slave" in this place and a
    // different set of fields after it.
    record.Add({SdfItem::Flag("master"), SdfItem::Field(Int, "node_nr", nodeNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "time_base", timeBase), SdfItem::Field(Int, "jitter", jitter)});
    Finish(record);
}

void SdfWriter::WriteLinSlaveNode(int32_t nodeNumber, const char* name, int32_t nad)
{
    Record record("lnode", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Flag("slave"), SdfItem::Field(Int, "node_nr", nodeNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "nad", nad)});
    Finish(record);
}

void SdfWriter::WriteLinSignalCount(int32_t maxSignal, int32_t virtualCount)
{
    Record record("lsignal", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_signal", maxSignal)});
    // A negative count stands for "not given" and drops the field, so 0 virtual signals can still
    // be stated.
    if (virtualCount >= 0) {
        record.Add({SdfItem::Field(Int, "virtual", virtualCount)});
    }
    Finish(record);
}

void SdfWriter::WriteLinSignal(int32_t signalNumber, const char* name, int32_t size, int32_t flags,
                               int64_t initialValue, int32_t codingNumber)
{
    Record record("lsignal", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "signal_nr", signalNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "size", size), SdfItem::Field(Int, "flags", flags),
                SdfItem::Field(Int64, "initval", initialValue)});
    // Signals without a coding pass a negative number; coding 0 is valid and is written.
    if (codingNumber >= 0) {
        record.Add({SdfItem::Field(Int, "coding_nr", codingNumber)});
    }
    Finish(record);
}

void SdfWriter::WriteLinFrameCount(int32_t maxFrame, int32_t maxSignalMaps)
{
    Record record("lframe", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_frame", maxFrame), SdfItem::Field(Int, "max_signalmaps", maxSignalMaps)});
    Finish(record);
}

void SdfWriter::WriteLinFrame(int32_t frameNumber, const char* name, int32_t frameId, int32_t nodeNumber,
                              int32_t size, int32_t flags, int32_t linVersion,
                              const std::vector<SdfSignalPair>& pairs)
{
    // Written twice below, as max_signal and as count. The latter comes last because the unnamed
    // pairs follow it directly: pairs (4, 0) and (7, 8) give count 2 and then the values 4, 0, 7,
    // 8.
    const auto count = static_cast<int32_t>(pairs.size());
    Record record("lframe", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "frame_nr", frameNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "frame_id", frameId), SdfItem::Field(Int, "node_nr", nodeNumber),
                SdfItem::Field(Int, "size", size), SdfItem::Field(Int, "max_signal", count),
                SdfItem::Field(Int, "flags", flags), SdfItem::Field(Int, "linversion", linVersion),
                SdfItem::Field(Int, "count", count)});
    // One call for each pair keeps within the group limit whatever the length of the list. The
    // size of the area still bounds the whole, and a frame with too many pairs is left out
    // entirely, not shortened.
    for (const SdfSignalPair& pair : pairs) {
        record.Add({SdfItem::Bare(Int, pair.signal), SdfItem::Bare(Int, pair.bit)});
    }
    Finish(record);
}

void SdfWriter::WriteLinScheduleCount(int32_t maxSchedule, int32_t maxEntries)
{
    Record record("lschedule", network_, RecordArea);
    record.Add(
        {SdfItem::Field(Int, "max_schedule", maxSchedule), SdfItem::Field(Int, "max_schedentries", maxEntries)});
    Finish(record);
}

namespace {

// The flag and the number of bare parameters of a command kind, or the named
// field of the kinds that write one number.
struct CommandForm {
    // Field name of the single number or, when flag is true, the text of the flag.
    const char* name;
    bool flag;
    // Used for flag kinds only; the others write parameters[0]. It must not exceed the extent of
    // SdfScheduleEntry::parameters, which sizes the group, nor 15, so that flag and parameters fit
    // one Add call.
    int parameters;
};

// Indexed by SdfScheduleEntry::kind, so the order of the rows is the meaning of the kinds. A new
// kind belongs at the end; inserting one would shift all that follow.
const CommandForm CommandForms[] = {
    {"frame_nr", false, 1},           {"sporadic_nr", false, 1}, {"nr", false, 1},
    {"assignNAD", true, 4},           {"freeFormat", true, 8},   {"assignFIDRange", true, 6},
    {"conditionalChangeNAD", true, 6}, {"dataDump", true, 6},     {"saveConfig", false, 1},
    {"assignFID", true, 4},           {"unassignFID", true, 3},
};

} // namespace

void SdfWriter::WriteLinSchedule(int32_t scheduleNumber, const char* name,
                                 const std::vector<SdfScheduleEntry>& entries)
{
    Record record("lschedule", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "schedule_nr", scheduleNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "max_frame", static_cast<int32_t>(entries.size()))});
    for (const SdfScheduleEntry& entry : entries) {
        // Checks both ends before indexing. An entry of an unknown kind contributes just its
        // delay.
        if (entry.kind >= 0 && entry.kind < static_cast<int32_t>(std::size(CommandForms))) {
            // Kind 3, for example, selects assignNAD: the flag, then parameters 0 to 3 as bare
            // values, then the delay. Kind 0 writes parameters[0] as the field frame_nr, then the
            // delay.
            const CommandForm& form = CommandForms[entry.kind];
            if (!form.flag) {
                record.Add({SdfItem::Field(Int, form.name, entry.parameters[0])});
            } else {
                // The flag and its bare parameters, one group.
                SdfItem group[1 + std::extent_v<decltype(SdfScheduleEntry::parameters)>];
                group[0] = SdfItem::Flag(form.name);
                for (int i = 0; i < form.parameters; ++i) {
                    group[1 + i] = SdfItem::Bare(Int, entry.parameters[i]);
                }
                record.Add(group, 1 + static_cast<size_t>(form.parameters));
            }
        }
        // Follows the command of each entry, and so also separates it from the next one.
        record.Add({SdfItem::Field(Int, "delay", entry.delay)});
    }
    Finish(record);
}

void SdfWriter::WriteLinEncodingTypeCount(int32_t maxType)
{
    Record record("lenctype", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_type", maxType)});
    Finish(record);
}

namespace {

// The value groups of an encoding record, each handed to add(items, count);
// a physical value has `physical` numbers (six in LIN, eight in CAN).
template <class AddItems>
void AddEncodingEntries(const std::vector<SdfEncodingEntry>& entries, size_t physical, AddItems add)
{
    // An entry becomes one group and thus one Add call. The items point to the text inside the
    // entry, which is why add must encode them before it returns.
    for (const SdfEncodingEntry& entry : entries) {
        // Room for the longest case: flag, all numbers and the text.
        SdfItem group[2 + std::extent_v<decltype(SdfEncodingEntry::numbers)>];
        size_t count = 0;
        switch (entry.kind) {
        case 0:
        case 1: {
            // A logical value has one number. For a physical one the minimum keeps the loop inside
            // the numbers array even if the caller asks for more than it holds.
            const size_t numbers = entry.kind == 0 ? 1 : std::min(physical, std::extent_v<decltype(SdfEncodingEntry::numbers)>);
            group[count++] = SdfItem::Flag(entry.kind == 0 ? "logical" : "physical");
            for (size_t i = 0; i < numbers; ++i) {
                group[count++] = SdfItem::Bare(Int, entry.numbers[i]);
            }
            group[count++] = SdfItem::BareText(entry.text.c_str());
            break;
        }
        case 2:
            group[count++] = SdfItem::Flag("bcd");
            break;
        case 3:
            group[count++] = SdfItem::Flag("ascii");
            break;
        default:
            break;
        }
        // Kinds outside 0 to 3 leave the group empty, and nothing is added for them.
        if (count > 0) {
            add(group, count);
        }
    }
}

} // namespace

void SdfWriter::WriteLinEncodingType(int32_t codingNumber, const char* name,
                                     const std::vector<SdfEncodingEntry>& entries)
{
    Record record("lenctype", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "coding_nr", codingNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "max_enc", static_cast<int32_t>(entries.size()))});
    // The lambda hands each group to the record, whose sticky error makes the rest of the entries
    // harmless once one has failed.
    AddEncodingEntries(entries, 6, [&record](const SdfItem* items, size_t count) { record.Add(items, count); });
    Finish(record);
}

// ---- CAN records ----------------------------------------------------------------

void SdfWriter::WriteCanHeader(const char* dbcName, int32_t speed, int32_t flags, int32_t btrSjw, int32_t btrBrp,
                               int32_t btrSam, int32_t btrTseg1, int32_t btrTseg2)
{
    Record record("dheader", network_, RecordArea);
    record.Add({SdfItem::TextField("dbc_name", dbcName), SdfItem::Field(Int, "speed", speed),
                SdfItem::Field(Low16, "flags", flags)});
    const std::pair<const char*, int32_t> timing[] = {
        {"btr_sjw", btrSjw}, {"btr_brp", btrBrp}, {"btr_sam", btrSam}, {"btr_tseg1", btrTseg1}, {"btr_tseg2", btrTseg2}};
    for (const auto& field : timing) {
        // Here only -1 means "not given", unlike the optional fields elsewhere that treat every
        // negative number so. Each timing value is tested alone, so any subset can appear, in the
        // order of the table.
        if (field.second != -1) {
            record.Add({SdfItem::Field(Int, field.first, field.second)});
        }
    }
    Finish(record);
}

void SdfWriter::WriteCanNodeCount(int32_t maxNode)
{
    Record record("dnode", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_node", maxNode)});
    Finish(record);
}

void SdfWriter::WriteCanNode(int32_t nodeNumber, const char* name)
{
    Record record("dnode", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "node_nr", nodeNumber), SdfItem::TextField("name", name)});
    Finish(record);
}

void SdfWriter::WriteCanSignalCount(int32_t maxSignal)
{
    Record record("dsignal", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_signal", maxSignal)});
    Finish(record);
}

void SdfWriter::WriteCanSignal(int32_t signalNumber, const char* name, int32_t size, int32_t flags,
                               int64_t initialValue, int32_t codingNumber, int32_t multiplexerReference,
                               int64_t multiplexValue, int32_t maxNodes, const std::vector<int32_t>& nodeNumbers)
{
    Record record("dsignal", name == nullptr ? "" : name, RecordArea);
    record.Add({SdfItem::Field(Int, "signal_nr", signalNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Low16, "size", size), SdfItem::Field(Low16, "flags", flags),
                SdfItem::Field(Int64, "initval", initialValue)});
    if (codingNumber >= 0) {
        record.Add({SdfItem::Field(Int, "coding_nr", codingNumber)});
    }
    // The two fields depend on each other and go into one call: mval is written only together with
    // a reference, and without one multiplexValue is ignored.
    if (multiplexerReference >= 0) {
        record.Add({SdfItem::Field(Int, "mref", multiplexerReference), SdfItem::Field(Int64, "mval", multiplexValue)});
    }
    // node_count comes last because it announces the bare node numbers added by the loop; maxNodes
    // is the caller's figure and is not compared with the list.
    record.Add({SdfItem::Field(Int, "max_nodes", maxNodes),
                SdfItem::Field(Int, "node_count", static_cast<int32_t>(nodeNumbers.size()))});
    for (int32_t node : nodeNumbers) {
        record.Add({SdfItem::Bare(Int, node)});
    }
    Finish(record);
}

void SdfWriter::WriteCanFrameCount(int32_t maxFrame, int32_t maxSignalMaps)
{
    Record record("dframe", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_frame", maxFrame), SdfItem::Field(Int, "max_signalmaps", maxSignalMaps)});
    Finish(record);
}

void SdfWriter::WriteCanFrame(int32_t frameNumber, const char* name, int32_t frameId, int32_t nodeNumber,
                              int32_t size, int32_t maxSignal, int32_t flags, int32_t cycleTime, int32_t timeout,
                              const std::vector<SdfSignalPair>& pairs)
{
    Record record("dframe", name == nullptr ? "" : name, RecordArea);
    // Low16 stores the low 16 bits of its argument, so -1 appears as 0xFFFF. The signal pairs
    // below keep the kind Int, as in the LIN frame.
    record.Add({SdfItem::Field(Int, "frame_nr", frameNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Low16, "frame_id", frameId), SdfItem::Field(Low16, "node_nr", nodeNumber),
                SdfItem::Field(Low16, "size", size), SdfItem::Field(Low16, "max_signal", maxSignal),
                SdfItem::Field(Low16, "flags", flags), SdfItem::Field(Low16, "cycle_time", cycleTime)});
    record.Add({SdfItem::Field(Low16, "timeout", timeout),
                SdfItem::Field(Low16, "count", static_cast<int32_t>(pairs.size()))});
    for (const SdfSignalPair& pair : pairs) {
        record.Add({SdfItem::Bare(Int, pair.signal), SdfItem::Bare(Int, pair.bit)});
    }
    Finish(record);
}

void SdfWriter::WriteCanEncodingTypeCount(int32_t maxType)
{
    Record record("denctype", network_, RecordArea);
    record.Add({SdfItem::Field(Int, "max_type", maxType)});
    Finish(record);
}

void SdfWriter::WriteCanEncodingType(int32_t codingNumber, const char* name,
                                     const std::vector<SdfEncodingEntry>& entries)
{
    // The one record that asks for the larger area, as its many texts and numbers can exceed
    // RecordArea.
    Record record("denctype", name == nullptr ? "" : name, CanEncodingRecordArea);
    record.Add({SdfItem::Field(Int, "coding_nr", codingNumber), SdfItem::TextField("name", name),
                SdfItem::Field(Int, "max_enc", static_cast<int32_t>(entries.size()))});
    // Eight numbers for a physical value, against six in LIN, make a group of up to ten items with
    // flag and text.
    AddEncodingEntries(entries, 8, [&record](const SdfItem* items, size_t count) { record.Add(items, count); });
    Finish(record);
}

// ---- The whole file -------------------------------------------------------------

bool SdfWriter::Build(const std::vector<INetDataBase*>& databases)
{
    // A fresh buffer drops the result of an earlier run. With file_ null, Finish collects the
    // records here, where they stay after the call.
    output_ = std::make_unique<SdfOutputBuffer>();
    return BuildRecords(databases);
}

// Emits the whole sequence to the destination chosen by the caller: begin record, DEVICE section,
// one section for each usable network, end record. True when no record was left out.
bool SdfWriter::BuildRecords(const std::vector<INetDataBase*>& databases)
{
    logLines_.clear();
    recordLeftOut_ = false;
    // Must be empty before the DEVICE section ends, because WriteBareRecord would otherwise name
    // the network of an earlier run in a log line.
    network_.clear();
    crcRegister_ = 0;

    // Counted in advance because the begin record comes first and announces the sections.
    // Protocols other than CAN and LIN get no section and are not counted.
    int32_t networks = 0;
    for (INetDataBase* database : databases) {
        if (database != nullptr &&
            (database->GetProtocol() == NetProtocol::Can || database->GetProtocol() == NetProtocol::Lin)) {
            ++networks;
        }
    }
    // The added one is the DEVICE section: two networks give max_sections 3.
    WriteSdfBegin("3.0", networks + 1, 0, "Plenvar v2.30.12");
    WriteSectionBegin(0, "DEVICE", "", 99, 0, -1);
    WriteBareRecord("sdf_section_end");

    // The format keeps the section number in one byte.
    uint8_t sectionNumber = 0;
    for (INetDataBase* database : databases) {
        if (database == nullptr) {
            continue;
        }
        if (database->GetProtocol() == NetProtocol::Lin) {
            // The number is raised only when a file description exists, so the sections written
            // stay consecutive. DEVICE has taken 0, and the first network gets 1.
            if (INetConfigLdfFile* file = database->GetLdfFile()) {
                WriteLinSection(++sectionNumber, file);
            }
        } else if (database->GetProtocol() == NetProtocol::Can) {
            if (INetConfigDbcFile* file = database->GetDbcFile()) {
                WriteCanSection(++sectionNumber, file);
            }
        }
    }
    network_.clear();

    // The checksum is finalised before the call, so it covers every record up to here but not the
    // end record that carries it. Finish still updates the register afterwards, which has no
    // effect, as the next run resets it.
    WriteSdfEnd(SdfCrc32::Final(crcRegister_));
    return !recordLeftOut_;
}

// False means that the file could not be written or that it lacks records: a left-out record does
// not prevent the commit. The log lines tell the two cases apart.
bool SdfWriter::WriteFile(const std::string& path, const std::vector<INetDataBase*>& databases)
{
    // A file of a large network is tens of megabytes: built in memory first,
    // its growing buffer would be copied and paged in again and again.
    output_ = std::make_unique<SdfOutputBuffer>();
    AtomicFileWriter file;
    bool written = file.Open(path);
    // Without a file the records are still built, for the lines they log.
    file_ = written ? &file : nullptr;
    const bool complete = BuildRecords(databases);
    // The writer is a local variable, so the pointer must not survive this call; a later Build
    // would otherwise write to a destroyed object.
    file_ = nullptr;
    if (written) {
        written = file.Commit();
    }
    // Logged only now, since BuildRecords empties the log when it starts and would erase a line
    // added right after a failed Open.
    if (!written) {
        LogError("SDF file \"" + LogShownBytes(path) + "\" not written: " + file.GetError());
    }
    // Needed when the file could not be opened: the records then went to the buffer, and nobody is
    // going to use them.
    output_->Release();
    return complete && written;
}
