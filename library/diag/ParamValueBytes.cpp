/*
 * Turns a parameter's value text into bytes and bounds how many of them a field may send. A hex
 * literal is converted digit by digit, so it keeps its leading zeros and can have any length,
 * while other text passes through a 64-bit number. ParamSentValueBytes starts from the same bytes
 * and reverses them for low-high fields.
 */
#include "diag/ParamValueBytes.h"

#include "diag/CParam.h"
#include "diag/DiagLimits.h"
#include "diag/MessageWriter.h"
#include "quarvel/DiagTypes.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cstdint>

namespace {

// A hex digit's value; 0 for any other character.
int HexDigitOrZero(char c)
{
    return std::max(0, HexDigitValue(c));
}

} // namespace

std::string ParamHexLiteralBytes(std::string_view text)
{
    // The prefix is dropped unchecked, so text must hold at least two characters.
    text.remove_prefix(2);
    std::string bytes;
    size_t at = 0;
    // The odd digit becomes a byte of its own and pairing starts after it: "0x123" gives 01 23.
    if (text.size() % 2 != 0) {
        bytes += static_cast<char>(HexDigitOrZero(text[0]));
        at = 1;
    }
    bytes.reserve(bytes.size() + text.size() / 2);
    for (; at + 1 < text.size(); at += 2) {
        bytes += static_cast<char>(HexDigitOrZero(text[at]) * 16 + HexDigitOrZero(text[at + 1]));
    }
    return bytes;
}

std::string ParamValueBytes(std::string_view text)
{
    if (text.empty()) {
        return std::string();
    }
    if (IsHexLiteral(text)) {
        return ParamHexLiteralBytes(text);
    }
    uint64_t number = ParseParamValueText(text);
    std::string bytes;
    // The body runs before the test so that 0 still gives one zero byte; 4660 gives 34, then 12 in
    // front of it.
    do {
        bytes.insert(bytes.begin(), static_cast<char>(number & 0xFF));
        number >>= 8;
    } while (number != 0);
    return bytes;
}

std::string_view ParamSignificantBytes(std::string_view bytes)
{
    // The result points into the caller's bytes; all zeros give an empty view.
    const size_t first = bytes.find_first_not_of('\0');
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

bool IsParamByteRun(const CParam& param)
{
    switch (static_cast<ParamDataType>(param.dataTypeCode)) {
    case ParamDataType::Ascii:
    case ParamDataType::Utf8String:
    case ParamDataType::Utf16String:
    case ParamDataType::ByteField:
        return true;
    default:
        break;
    }
    const std::string_view base = param.baseDataType.view();
    return base.find("STRING") != std::string_view::npos || base.find("BYTEFIELD") != std::string_view::npos;
}

std::string ParamSentValueBytes(const CParam& param)
{
    std::string bytes = ParamValueBytes(param.valueStr.view());
    if (param.byteOrder == static_cast<uint32_t>(ParamByteOrder::LowHigh)) {
        bytes.assign(bytes.rbegin(), bytes.rend());
    }
    return bytes;
}

uint64_t ParamBoundedMaximum(const CParam& param)
{
    return std::min(param.arraySizeMax, diag_limits::MaxArraySize);
}

uint64_t ParamCountableBytes(const CParam& param)
{
    return std::min<uint64_t>(LowBitsMask(param.bitLength), diag_limits::MaxEncodedMessageBytes);
}
