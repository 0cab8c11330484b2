// The check a save makes before the DBC writer runs: every name the writer
// writes unquoted must read back as the one name it is, and the objects that
// Clear emptied are counted, as the writer leaves them out.
#include "dbc/DbcWriter.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcTokens.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"

#if defined(__SSE2__) && !defined(QUARVEL_SCALAR_NAME_TEST)
#define QUARVEL_VECTOR_NAME_TEST 1
#include <emmintrin.h>
#endif

namespace {

using dbc::CharSet;

// The bytes that end a name where the statements name the object: the
// blanks and line ends that split their tokens, the zero byte (which ends
// the text the writer takes), the delimiters of those statements, and a
// double quote where one opens a quoted token. A node is also named in the
// lists of SG_ and BO_TX_BU_.
constexpr CharSet kNodeNameEnds(std::string_view(" \t\r\n\0:;,\"", 10));
constexpr CharSet kMessageNameEnds(std::string_view(" \t\r\n\0:", 6));
constexpr CharSet kSignalNameEnds(std::string_view(" \t\r\n\0:;\"", 9));
constexpr CharSet kGroupNameEnds(std::string_view(" \t\r\n\0:;\"", 9));
constexpr CharSet kTableNameEnds(std::string_view(" \t\r\n\0:;,\"", 10));
constexpr CharSet kVariableNameEnds(std::string_view(" \t\r\n\0:;,\"", 10));

// Every name of a large file is tested before each save, so most are passed
// by a coarse test of several bytes at once: one that may end a name lies
// below 0x30 (where the zero byte, tab, line ends, blank, double quote and
// comma lie) or is ':' or ';' (which differ in their lowest bit only). Only
// a name that fails it is tested byte by byte.
inline bool MayHoldNameEnd8(const char* bytes)
{
    constexpr uint64_t kEachByte = 0x0101010101010101ull;
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    const uint64_t colons = (word | kEachByte) ^ (kEachByte * ';');
    return ((((word - kEachByte * 0x30) & ~word) | ((colons - kEachByte) & ~colons)) & (kEachByte * 0x80)) != 0;
}

#ifdef QUARVEL_VECTOR_NAME_TEST
inline bool MayHoldNameEnd16(const char* bytes)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i notBelow = _mm_cmpeq_epi8(_mm_max_epu8(block, _mm_set1_epi8(0x30)), block);
    const __m128i colons = _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(1)), _mm_set1_epi8(';'));
    return (_mm_movemask_epi8(notBelow) ^ 0xFFFF) != 0 || _mm_movemask_epi8(colons) != 0;
}
#endif

// The coarse test of a name of at least eight bytes, the last piece read
// where it ends (overlapping the piece before).
bool MayHoldNameEnd(const char* bytes, size_t size)
{
#ifdef QUARVEL_VECTOR_NAME_TEST
    if (size >= 16) {
        for (size_t at = 0;; at += 16) {
            at = at + 16 > size ? size - 16 : at;
            if (MayHoldNameEnd16(bytes + at)) {
                return true;
            }
            if (at + 16 == size) {
                return false;
            }
        }
    }
#endif
    for (size_t at = 0;; at += 8) {
        at = at + 8 > size ? size - 8 : at;
        if (MayHoldNameEnd8(bytes + at)) {
            return true;
        }
        if (at + 8 == size) {
            return false;
        }
    }
}

bool HoldsNameEnd(std::string_view name, const CharSet& ends)
{
    if (name.size() >= 8 && !MayHoldNameEnd(name.data(), name.size())) {
        return false;
    }
    for (const char c : name) {
        if (ends.Has(c)) {
            return true;
        }
    }
    return false;
}

// "kind n of where" for the index-th object of its list.
std::string Subject(const char* kind, size_t index, const std::string& where)
{
    return std::string(kind) + " " + std::to_string(index + 1) + " of " + where;
}

// True for an object that Clear emptied; Clear leaves the other kinds with
// no name of their own to leave them out by.
bool IsEmptied(const DbcNode& node)
{
    return node.IsAsCleared();
}
bool IsEmptied(const DbcMessage& message)
{
    return message.IsAsCleared();
}
bool IsEmptied(const DbcSignal& signal)
{
    return signal.IsAsCleared();
}
template <class Object>
bool IsEmptied(const Object&)
{
    return false;
}

// True when the object may be written as it is or left out as emptied
// (counted); else the refusal names it by subject().
template <class Object, class Named>
bool Accept(DbcWriteCheck& result, const Object& object, const CharSet& ends, Named subject)
{
    const std::string& name = object.GetNameText();
    if (name.empty()) {
        if (IsEmptied(object)) {
            ++result.emptied;
            return true;
        }
        result.refusal = subject() + " has no name";
        return false;
    }
    if (HoldsNameEnd(name, ends)) {
        result.refusal = subject() + " has a name a DBC file cannot hold";
        return false;
    }
    return true;
}

// Accept for every object of a list of its own section; false at the first refused.
template <class List>
bool AcceptEach(DbcWriteCheck& result, const List& objects, const CharSet& ends, const char* kind, const char* where)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!Accept(result, *objects[i], ends, [&] { return Subject(kind, i, where); })) {
            return false;
        }
    }
    return true;
}

} // namespace

DbcWriteCheck CheckDbcWrite(const NetConfigDbcFile& file)
{
    DbcWriteCheck result;
    if (!AcceptEach(result, file.GetNodeList(), kNodeNameEnds, "node", "the BU_ section") ||
        !AcceptEach(result, file.GetValueTableList(), kTableNameEnds, "value table", "the VAL_TABLE_ section")) {
        return result;
    }
    const auto messages = file.GetMessageList();
    for (size_t i = 0; i < messages.size(); ++i) {
        const DbcMessage& message = *messages[i];
        const auto where = [&] { return Subject("message", i, "the BO_ section"); };
        if (!Accept(result, message, kMessageNameEnds, where)) {
            return result;
        }
        const auto signals = message.GetSignalList();
        for (size_t j = 0; j < signals.size(); ++j) {
            if (!Accept(result, *signals[j], kSignalNameEnds, [&] { return Subject("signal", j, where()); })) {
                return result;
            }
        }
    }
    if (!AcceptEach(result, file.GetEnvironmentVariableList(), kVariableNameEnds, "environment variable",
                    "the EV_ section")) {
        return result;
    }
    for (size_t i = 0; i < messages.size(); ++i) {
        const auto groups = messages[i]->GetSignalGroupList();
        for (size_t j = 0; j < groups.size(); ++j) {
            if (!Accept(result, *groups[j], kGroupNameEnds, [&] {
                    return Subject("signal group", j, Subject("message", i, "the SIG_GROUP_ section"));
                })) {
                return result;
            }
        }
    }
    return result;
}
