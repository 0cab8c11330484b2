// The bytes of a parameter's value text as the encoder sends a text or byte
// field, shared by the encoder and the lines about values that go out other
// than as set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CParam;

// The bytes of a hex literal ("0x" and hex digits), most significant first;
// an odd digit count has a leading 0.
std::string ParamHexLiteralBytes(std::string_view text);

// The bytes of a string or byte field's value text: those of a hex literal,
// those of any other number (most significant first, as few as hold it), and
// none for an empty text.
std::string ParamValueBytes(std::string_view text);

// bytes without their leading zero bytes: what a value of a field of fixed
// length needs of them, its leading zeros being the field's padding.
std::string_view ParamSignificantBytes(std::string_view bytes);

// A field whose value is a run of bytes (text or a byte field) rather than
// a number.
bool IsParamByteRun(const CParam& param);

// The bytes of a string or byte field's value text in the order they are
// sent: a low-high field sends its last byte first.
std::string ParamSentValueBytes(const CParam& param);

// The most bytes of its value that a field ended by a mark or by the
// message sends; 0 when it has no maximum.
uint64_t ParamBoundedMaximum(const CParam& param);

// The most bytes of its value that a field after its byte count sends.
uint64_t ParamCountableBytes(const CParam& param);
