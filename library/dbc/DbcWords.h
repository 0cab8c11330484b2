// The words the DBC model stores beside its codes, and a pool that gives any
// other word a stable address, so a signal can hold its words as pointers.
#pragma once

#include <cstdint>
#include <string_view>

namespace dbc {

// Stable zero-terminated copy of the word: a literal for the known words,
// else an entry of a process-wide pool that lives until the process ends.
const char* InternWord(std::string_view word);

const char* MultiplexTypeWord(uint32_t code);    // "notMultiplexed" ...; "" for other codes
const char* ByteOrderWord(uint32_t code);        // "undefined", "bigEndian", "littleEndian"
const char* ValueTypeWord(uint32_t code);        // "undefinedType", "unsignedType", "signedType"
const char* ExtendedValueTypeWord(int32_t code); // "undefined" for codes outside 0..2
const char* ObjectTypeWord(int32_t code);        // "network" ... "nodeEnvironmentVariable"; "undefined"
const char* AttributeValueTypeWord(int32_t code);// "integer" ... "enumeration"; "undefined"
const char* EnvVarTypeWord(int32_t code);        // "integer", "float", "string"; "undefined"
const char* EnvVarAccessTypeWord(int32_t code);  // "unrestricted" ... "readWrite"; "undefined"
const char* EnvVarAccessKeyword(int32_t code);   // "DUMMY_NODE_VECTOR0" ... 3; "" otherwise

} // namespace dbc
