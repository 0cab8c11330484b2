// Builders of small diagnostic models for the tests of the model, its layout
// and its encoders.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace diagtest {

// A parameter of a field: length, positions, byte order and value text.
struct FieldSpec {
    const char* name;
    uint32_t bitLength;
    int32_t bytePosition;
    int32_t bitPosition;
    uint32_t byteOrder;
    const char* value;
};

inline std::unique_ptr<CParam> MakeParam(const FieldSpec& spec)
{
    auto param = std::make_unique<CParam>(nullptr, nullptr, spec.name);
    param->bitLength = spec.bitLength;
    param->bytePosition = spec.bytePosition;
    param->bitPosition = spec.bitPosition;
    param->byteOrder = spec.byteOrder;
    param->valueStr = spec.value;
    return param;
}

// A function without owner holding one parameter per spec, in order.
template <size_t N>
std::unique_ptr<CUDSFunction> MakeFunction(const FieldSpec (&specs)[N])
{
    auto function = std::make_unique<CUDSFunction>(nullptr);
    for (const FieldSpec& spec : specs) {
        function->AddParam(MakeParam(spec));
    }
    return function;
}

// A service whose one request starts with a parameter of 8 bits holding value.
inline std::unique_ptr<CUDSService> MakeServiceWithRequest(const std::string& name, const char* value)
{
    auto service = std::make_unique<CUDSService>(name);
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->AddParam(MakeParam({"SID", 8, 0, 0, 1, value}));
    return service;
}

// Bytes as upper-case hex pairs separated by blanks.
inline std::string HexPairs(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (i != 0) {
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The bytes a function encodes to, as upper-case hex pairs separated by blanks.
inline std::string EncodedHex(CUDSFunction& function, size_t bufferSize = 0)
{
    const size_t length = function.Encode(nullptr, 0);
    std::string buffer(bufferSize != 0 ? bufferSize : length, '\xAA');
    function.Encode(reinterpret_cast<unsigned char*>(buffer.data()), bufferSize);
    return HexPairs(buffer);
}

// The bytes of function encoded through library, as EncodedHex gives them;
// the library's log then holds the lines of the encoding.
inline std::string EncodedThroughLibrary(CDiagnoseLib& library, CUDSFunction& function)
{
    std::string bytes(library.EncodeFunction(&function, nullptr, 0), '\0');
    library.EncodeFunction(&function, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return HexPairs(bytes);
}

} // namespace diagtest
