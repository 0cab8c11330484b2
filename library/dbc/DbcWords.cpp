/*
 * Turns codes into fixed words, and arbitrary words into pointers that stay valid. The code
 * functions index one table each through Pick, with a fallback for codes outside it. InternWord
 * goes the other way: it searches some of the same tables by content and falls back to a locked
 * pool.
 */
#include "dbc/DbcWords.h"

#include <mutex>
#include <set>
#include <string>

namespace dbc {

namespace {

// In this table and those below, the position of a word is its code, so reordering entries changes
// what stored codes mean.
const char* const kMultiplexTypeWords[] = {"notMultiplexed", "multiplexerSwitch", "multiplexedSignal"};
const char* const kByteOrderWords[] = {"undefined", "bigEndian", "littleEndian"};
const char* const kValueTypeWords[] = {"undefinedType", "unsignedType", "signedType"};
const char* const kExtendedValueTypeWords[] = {"signedOrUnsignedInteger", "IEEEfloat32bit", "IEEEdouble64bit"};
const char* const kObjectTypeWords[] = {"network", "node", "message", "signal", "environmentVariable",
                                         "nodeTxMessage", "nodeRxSignal", "nodeEnvironmentVariable"};
const char* const kAttributeValueTypeWords[] = {"integer", "hex", "floating_point", "string", "enumeration"};
const char* const kEnvVarTypeWords[] = {"integer", "float", "string"};
const char* const kEnvVarAccessTypeWords[] = {"unrestricted", "read", "write", "readWrite"};
const char* const kEnvVarAccessKeywords[] = {"DUMMY_NODE_VECTOR0", "DUMMY_NODE_VECTOR1", "DUMMY_NODE_VECTOR2",
                                             "DUMMY_NODE_VECTOR3"};
// The empty word and the single blank, the indicator of a signal that is not multiplexed, get
// literals here and so never reach the pool's lock.
const char* const kOtherWords[] = {"", " ", "undefinedType", "notMultiplexed"};

template <size_t N>
const char* Pick(const char* const (&words)[N], int64_t code, const char* fallback)
{
    // The 64-bit parameter holds both signed and unsigned 32-bit codes unchanged: -1 stays
    // negative and 0xFFFFFFFF becomes 4294967295, so both give the fallback.
    return code >= 0 && code < static_cast<int64_t>(N) ? words[code] : fallback;
}

template <size_t N>
const char* FindLiteral(const char* const (&words)[N], std::string_view word)
{
    for (const char* candidate : words) {
        // Compares contents, but the table's pointer is returned, since the caller's view may not
        // outlive the call.
        if (word == candidate) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

const char* InternWord(std::string_view word)
{
    // The tables in turn, each looked at only when the ones before lack the word.
    const char* found = FindLiteral(kMultiplexTypeWords, word);
    if (found == nullptr) {
        found = FindLiteral(kByteOrderWords, word);
    }
    if (found == nullptr) {
        found = FindLiteral(kValueTypeWords, word);
    }
    if (found == nullptr) {
        found = FindLiteral(kExtendedValueTypeWords, word);
    }
    if (found == nullptr) {
        found = FindLiteral(kOtherWords, word);
    }
    if (found != nullptr) {
        return found;
    }
    // Words outside the tables come only from hand-edited workspace files; a
    // node-based set keeps each copy at a fixed address.
    static std::mutex poolMutex;
    // The transparent std::less<> lets find take the view without building a string first.
    static std::set<std::string, std::less<>> pool;
    // Held across lookup and insertion; the returned pointer outlasts the lock because entries are
    // never erased or changed.
    std::lock_guard<std::mutex> lock(poolMutex);
    auto it = pool.find(word);
    if (it == pool.end()) {
        it = pool.emplace(word).first;
    }
    return it->c_str();
}

const char* MultiplexTypeWord(uint32_t code)
{
    return Pick(kMultiplexTypeWords, code, "");
}

const char* ByteOrderWord(uint32_t code)
{
    return Pick(kByteOrderWords, code, "");
}

const char* ValueTypeWord(uint32_t code)
{
    // Codes above 2 give the same word as code 0, so the word alone does not show which it was.
    return Pick(kValueTypeWords, code, "undefinedType");
}

const char* ExtendedValueTypeWord(int32_t code)
{
    return Pick(kExtendedValueTypeWords, code, "undefined");
}

const char* ObjectTypeWord(int32_t code)
{
    return Pick(kObjectTypeWords, code, "undefined");
}

const char* AttributeValueTypeWord(int32_t code)
{
    return Pick(kAttributeValueTypeWords, code, "undefined");
}

const char* EnvVarTypeWord(int32_t code)
{
    return Pick(kEnvVarTypeWords, code, "undefined");
}

const char* EnvVarAccessTypeWord(int32_t code)
{
    return Pick(kEnvVarAccessTypeWords, code, "undefined");
}

const char* EnvVarAccessKeyword(int32_t code)
{
    return Pick(kEnvVarAccessKeywords, code, "");
}

} // namespace dbc
