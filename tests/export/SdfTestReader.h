// A reader of .sdf files for the tests only: it splits a file into records
// and items, checks the framing, names, type bytes, lengths, the CRC record
// and the counts of the count forms, and gives the values by field name.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sdftest {

// CRC-32/POSIX bit by bit: register 0, polynomial 0x04C11DB7, most
// significant bit first, final XOR 0xFFFFFFFF.
inline uint32_t ReferenceCrc(const uint8_t* bytes, size_t length)
{
    uint32_t reg = 0;
    for (size_t i = 0; i < length; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((bytes[i] >> bit) & 1) != 0;
            const bool top = (reg & 0x80000000u) != 0;
            reg <<= 1;
            // Comparing the incoming bit with the bit shifted out has the same effect as XORing
            // the message bit into the top of the register first.
            if (in != top) {
                reg ^= 0x04C11DB7u;
            }
        }
    }
    // With length 0 the register is still 0 here and the result is 0xFFFFFFFF, which is -1 as a
    // signed 32-bit number.
    return reg ^ 0xFFFFFFFFu;
}

// One decoded value. The type byte tells which of the other members ReadValue filled; the rest
// keep their defaults. Type 0 is no type byte of the format and so marks an item without a value.
struct Value {
    uint8_t type = 0;
    int64_t integer = 0; // every integer type, unsigned 64-bit as its bits
    double real = 0.0;
    std::string bytes;   // texts and blocks
};

// A field name alone (flag), a named value or a bare value (empty field).
struct Item {
    std::string field;
    bool hasValue = false;
    Value value;
};

// Items keep the byte order and repeated names, because a schedule record holds several "delay"
// fields and an encoding record may hold the same flag twice.
struct Record {
    std::string name;
    std::vector<Item> items;
    // Position of the start byte 0x80; Read takes the CRC over the bytes before the offset of
    // "sdf_end".
    size_t offset = 0;
    size_t size = 0;

    // A count form begins with a field whose name starts "max_".
    bool IsCountForm() const
    {
        // The prefix is tested on the first item alone, since entity records carry such fields
        // further on, for instance "max_signal" in "lframe". A bare first value has an empty field
        // and gives false.
        return !items.empty() && items[0].field.compare(0, 4, "max_") == 0;
    }
    // Gives the first item of that name, or null; repeated fields have to be collected by walking
    // items. The pointer lasts as long as items is unchanged.
    const Item* Find(const std::string& field) const
    {
        for (const Item& item : items) {
            if (item.field == field) {
                return &item;
            }
        }
        return nullptr;
    }
    bool Has(const std::string& field) const { return Find(field) != nullptr; }
    // The integer of the named field; -999999 when there is none.
    int64_t Int(const std::string& field) const
    {
        const Item* item = Find(field);
        // A flag without a value also gives -999999, while a field holding a text or a real gives
        // the default 0. The expected tables of the tests use -999999 to say that a field must be
        // absent.
        return item != nullptr && item->hasValue ? item->value.integer : -999999;
    }
    std::string Text(const std::string& field) const
    {
        const Item* item = Find(field);
        return item != nullptr ? item->value.bytes : std::string("<none>");
    }
    uint8_t Type(const std::string& field) const
    {
        const Item* item = Find(field);
        return item != nullptr ? item->value.type : 0;
    }
    // The values without a field name, in order.
    std::vector<int64_t> BareInts() const
    {
        std::vector<int64_t> values;
        for (const Item& item : items) {
            // A value after an ordinary field name fails the empty-field test; one after a listed
            // flag such as "logical" was stored bare by Read and is returned here.
            if (item.field.empty() && item.value.type != 0x88 && item.value.type != 0x89) {
                values.push_back(item.value.integer);
            }
        }
        return values;
    }
    std::vector<std::string> BareTexts() const
    {
        std::vector<std::string> values;
        for (const Item& item : items) {
            if (item.field.empty() && (item.value.type == 0x88 || item.value.type == 0x89)) {
                values.push_back(item.value.bytes);
            }
        }
        return values;
    }
    // Field names alone, in order.
    std::vector<std::string> Flags() const
    {
        std::vector<std::string> flags;
        for (const Item& item : items) {
            if (!item.hasValue) {
                flags.push_back(item.field);
            }
        }
        return flags;
    }
    size_t CountField(const std::string& field) const
    {
        size_t count = 0;
        for (const Item& item : items) {
            count += item.field == field ? 1 : 0;
        }
        return count;
    }
};

struct File {
    std::vector<Record> records;

    // With countForm the record that announces a count is picked, otherwise the entity records
    // that share its name. The pointers refer into records and are invalid once that vector
    // changes or the File is gone.
    std::vector<const Record*> All(const std::string& name, bool countForm = false) const
    {
        std::vector<const Record*> found;
        for (const Record& record : records) {
            if (record.name == name && record.IsCountForm() == countForm) {
                found.push_back(&record);
            }
        }
        return found;
    }
    const Record* First(const std::string& name, bool countForm = false) const
    {
        auto all = All(name, countForm);
        return all.empty() ? nullptr : all[0];
    }
    // The entity record of that name whose "name" field is entity.
    const Record* Entity(const std::string& name, const std::string& entity) const
    {
        for (const Record& record : records) {
            if (record.name == name && !record.IsCountForm() && record.Text("name") == entity) {
                return &record;
            }
        }
        return nullptr;
    }
};

namespace detail {

inline bool IsNameByte(uint8_t c)
{
    return c >= 0x20 && c <= 0x7E && c != '"';
}

// Reads forward through the bytes without copying them, so the vector must outlive the cursor.
// Left is the bounds check; the reading methods do none themselves, so callers ask it first.
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Subtracting, rather than adding n to at_, keeps a large n from overflowing.
    bool Left(size_t n) const { return bytes_.size() - at_ >= n; }
    uint8_t Peek() const { return bytes_[at_]; }
    uint8_t Byte() { return bytes_[at_++]; }
    uint64_t Number(size_t n)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < n; ++i) {
            // Most significant byte first: 0x01 0x02 gives 0x0102.
            value = value << 8 | bytes_[at_++];
        }
        return value;
    }
    std::string Bytes(size_t n)
    {
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return text;
    }
    size_t At() const { return at_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

inline bool ReadName(Cursor& in, uint8_t base, std::string* name, std::string* error)
{
    // The length sits in the byte itself: 0x99 with base 0x90 announces 9 characters. A byte below
    // base wraps to a large number, for instance 0x80 - 0x90 to 0xF0, and is refused by the limit
    // of 32.
    const uint8_t n = static_cast<uint8_t>(in.Byte() - base);
    if (n < 1 || n > 32 || !in.Left(n)) {
        *error = "bad name length at " + std::to_string(in.At() - 1);
        return false;
    }
    *name = in.Bytes(n);
    for (char c : *name) {
        if (!IsNameByte(static_cast<uint8_t>(c))) {
            *error = "bad name byte in \"" + *name + "\"";
            return false;
        }
    }
    return true;
}

// Field names that the catalogue writes alone, before bare values.
inline bool IsFlag(const std::string& field)
{
    // Without this list the first number after "assignNAD" would be stored as that field's value
    // and BareInts would miss it. A new flag that is followed by bare values has to be added here.
    static const char* const flags[] = {"master",       "slave",          "logical",              "physical",
                                        "bcd",          "ascii",          "assignNAD",            "freeFormat",
                                        "assignFIDRange", "conditionalChangeNAD", "dataDump",      "assignFID",
                                        "unassignFID"};
    for (const char* flag : flags) {
        if (field == flag) {
            return true;
        }
    }
    return false;
}

inline bool IsValueType(uint8_t type)
{
    // 0x80 and 0x8F are excluded as the start and end of a record. Value types do not overlap the
    // ranges of names either, so one byte tells what comes next.
    return type >= 0x81 && type <= 0x8E && type != 0x87 && type != 0x8F;
}

inline bool ReadValue(Cursor& in, Value* value, std::string* error)
{
    const uint8_t type = in.Byte();
    value->type = type;
    size_t size = 0;
    size_t lengthBytes = 0;
    switch (type) {
    case 0x81: size = 1; break;
    case 0x82: case 0x83: size = 2; break;
    case 0x84: case 0x85: size = 4; break;
    case 0x86: case 0x8D: case 0x8E: size = 8; break;
    case 0x88: case 0x8A: lengthBytes = 1; break;
    case 0x89: case 0x8B: lengthBytes = 2; break;
    case 0x8C: lengthBytes = 4; break;
    default:
        *error = "bad type byte " + std::to_string(type);
        return false;
    }
    if (lengthBytes != 0) {
        if (!in.Left(lengthBytes)) {
            *error = "truncated length";
            return false;
        }
        size = static_cast<size_t>(in.Number(lengthBytes));
        // A length is accepted in one form only: a text of 255 bytes must use 0x88, and the same
        // text under 0x89 is refused even when its bytes are there.
        const bool inBounds = (type == 0x89 || type == 0x8B) ? size >= 256 && size <= 16384
                              : type == 0x8C                 ? size > 16384 && size <= 0x80000
                                                             : true;
        if (!inBounds || !in.Left(size)) {
            *error = "length " + std::to_string(size) + " out of bounds for type " + std::to_string(type);
            return false;
        }
        value->bytes = in.Bytes(size);
        return true;
    }
    if (!in.Left(size)) {
        *error = "truncated number";
        return false;
    }
    const uint64_t raw = in.Number(size);
    // 0x82 and 0x84 are widened with their sign: 0xFFFF becomes -1 as 0x82 but 65535 as 0x83. For
    // 0x86 the bits are copied unchanged into the double.
    switch (type) {
    case 0x82: value->integer = static_cast<int16_t>(raw); break;
    case 0x84: value->integer = static_cast<int32_t>(raw); break;
    case 0x86: std::memcpy(&value->real, &raw, sizeof raw); break;
    default: value->integer = static_cast<int64_t>(raw); break;
    }
    return true;
}

} // namespace detail

// Splits the bytes into records; false with the reason when a byte breaks the
// format, the first record is not "sdf_begin", the last not "sdf_end", or the
// "crcsdf" differs from the CRC of the bytes before "sdf_end".
inline bool Read(const std::vector<uint8_t>& bytes, File* file, std::string* error)
{
    // Completed records are appended one by one, so after a failure inside a record the file still
    // holds those before it. The error text must be empty on entry, because it is tested below to
    // see whether a reason was set.
    detail::Cursor in(bytes);
    file->records.clear();
    while (in.Left(1)) {
        Record record;
        record.offset = in.At();
        if (in.Byte() != 0x80 || !in.Left(1)) {
            *error = "no start byte at " + std::to_string(record.offset);
            return false;
        }
        if (in.Peek() < 0x91 || in.Peek() > 0xB0 || !detail::ReadName(in, 0x90, &record.name, error)) {
            // ReadName leaves its own reason for a truncated name or a bad character; the general
            // text is for a byte outside 0x91 to 0xB0, where ReadName did not run.
            if (error->empty()) {
                *error = "no record name at " + std::to_string(record.offset);
            }
            return false;
        }
        for (;;) {
            if (!in.Left(1)) {
                *error = "record \"" + record.name + "\" without end byte";
                return false;
            }
            const uint8_t b = in.Peek();
            if (b == 0x8F) {
                in.Byte();
                break;
            }
            Item item;
            if (b >= 0xC1 && b <= 0xE0) {
                if (!detail::ReadName(in, 0xC0, &item.field, error)) {
                    return false;
                }
                // The value after a listed flag is left for the next turn, which stores it as a
                // bare item. If the bytes end here, the next turn reports the missing end byte.
                if (!detail::IsFlag(item.field) && in.Left(1) && detail::IsValueType(in.Peek())) {
                    item.hasValue = true;
                    if (!detail::ReadValue(in, &item.value, error)) {
                        return false;
                    }
                }
            } else if (detail::IsValueType(b)) {
                item.hasValue = true;
                if (!detail::ReadValue(in, &item.value, error)) {
                    return false;
                }
            } else {
                *error = "bad byte " + std::to_string(b) + " in record \"" + record.name + "\"";
                return false;
            }
            record.items.push_back(std::move(item));
        }
        record.size = in.At() - record.offset;
        file->records.push_back(std::move(record));
    }
    if (file->records.empty() || file->records.front().name != "sdf_begin" ||
        file->records.back().name != "sdf_end") {
        *error = "the file does not run from \"sdf_begin\" to \"sdf_end\"";
        return false;
    }
    const Record& end = file->records.back();
    // Compared as a signed 32-bit number because the field may be written in two bytes and is then
    // sign-extended: 0x82 0xFF 0xFF matches a CRC of 0xFFFFFFFF.
    const auto crc = static_cast<int32_t>(ReferenceCrc(bytes.data(), end.offset));
    if (end.Int("crcsdf") != crc) {
        *error = "crcsdf " + std::to_string(end.Int("crcsdf")) + " differs from the CRC " + std::to_string(crc);
        return false;
    }
    return true;
}

// The differences between what the count forms and the counts inside entity
// records announce and what the file holds, one line each; empty when all
// agree. Counted per section.
inline std::vector<std::string> CheckCounts(const File& file)
{
    std::vector<std::string> problems;
    struct CountForm {
        const char* record;
        const char* field;
    };
    static const CountForm forms[] = {
        {"lnode", "max_node"},       {"lsignal", "max_signal"}, {"lframe", "max_frame"},
        {"lschedule", "max_schedule"}, {"lenctype", "max_type"}, {"dnode", "max_node"},
        {"dsignal", "max_signal"},   {"dframe", "max_frame"},   {"denctype", "max_type"},
    };
    std::map<std::string, int64_t> announced;
    std::map<std::string, int64_t> found;
    auto closeSection = [&](size_t section) {
        for (const CountForm& form : forms) {
            // An entity record without a count form is not reported. A missing key reads as 0, so
            // a form announcing 2 with no entities shows up as 2 against 0.
            if (announced.count(form.record) != 0 && announced[form.record] != found[form.record]) {
                problems.push_back("section " + std::to_string(section) + ": \"" + form.record + "\" announces " +
                                   std::to_string(announced[form.record]) + ", the file holds " +
                                   std::to_string(found[form.record]));
            }
        }
        // Emptied per section, otherwise the entities of two networks of the same kind would add
        // up.
        announced.clear();
        found.clear();
    };
    size_t section = 0;
    for (const Record& record : file.records) {
        if (record.name == "sdf_section_begin") {
            section = static_cast<size_t>(record.Int("sec_nr"));
        } else if (record.name == "sdf_section_end") {
            closeSection(section);
        }
        for (const CountForm& form : forms) {
            if (record.name != form.record) {
                continue;
            }
            if (record.IsCountForm()) {
                announced[form.record] = record.Int(form.field);
            } else {
                ++found[form.record];
            }
        }
        // Counts inside entity records.
        const std::string where = "\"" + record.name + "\" of \"" + record.Text("name") + "\": ";
        // Count forms hold totals and lack fields such as "count", which Int would give as
        // -999999, so the checks below do not apply to them.
        if (record.IsCountForm()) {
            continue;
        }
        if (record.name == "lframe" || record.name == "dframe") {
            const auto pairs = static_cast<int64_t>(record.BareInts().size());
            // The bare numbers are pairs of signal number and start bit: count 5 needs 10 numbers.
            if (pairs != 2 * record.Int("count")) {
                problems.push_back(where + "count " + std::to_string(record.Int("count")) + " with " +
                                   std::to_string(pairs) + " numbers");
            }
        } else if (record.name == "dsignal") {
            const auto nodes = static_cast<int64_t>(record.BareInts().size());
            if (nodes != record.Int("node_count")) {
                problems.push_back(where + "node_count " + std::to_string(record.Int("node_count")) + " with " +
                                   std::to_string(nodes) + " numbers");
            }
        } else if (record.name == "lschedule") {
            // One "delay" stands for one table entry; the bare numbers cannot be used, since
            // commands differ in how many they carry.
            if (static_cast<int64_t>(record.CountField("delay")) != record.Int("max_frame")) {
                problems.push_back(where + "max_frame " + std::to_string(record.Int("max_frame")) + " with " +
                                   std::to_string(record.CountField("delay")) + " delays");
            }
        } else if (record.name == "lenctype" || record.name == "denctype") {
            // Each value group opens with a flag, so two value descriptions give "logical" twice
            // and a max_enc of 2.
            const auto groups = static_cast<int64_t>(record.Flags().size());
            if (groups != record.Int("max_enc")) {
                problems.push_back(where + "max_enc " + std::to_string(record.Int("max_enc")) + " with " +
                                   std::to_string(groups) + " value groups");
            }
        }
    }
    return problems;
}

} // namespace sdftest
