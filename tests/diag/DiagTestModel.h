// Builders of small diagnostic models for the tests of the model, its layout
// and its encoders.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include <algorithm>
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

// The parameter at a path of names ("a|b|c") from the function's parameters,
// each name one among the children of the one before; null when a name is
// found nowhere on the path.
inline CParam* FindParamPath(const CUDSFunction& function, const std::string& path)
{
    const CParam::ParamList* list = &function.GetParams();
    CParam* found = nullptr;
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('|', start), path.size());
        const std::string name = path.substr(start, end - start);
        const auto named =
            std::find_if(list->begin(), list->end(), [&](const auto& param) { return param->name == name; });
        if (named == list->end()) {
            return nullptr;
        }
        found = named->get();
        list = &found->GetChildren();
        start = end + 1;
    }
    return found;
}

// Sets the value texts that settings name ("path|of|names=text", several
// joined by ";"; nothing for ""); false when a path names no parameter.
inline bool ApplySettings(CUDSFunction& function, const std::string& settings)
{
    for (size_t start = 0; start < settings.size();) {
        const size_t end = std::min(settings.find(';', start), settings.size());
        const std::string setting = settings.substr(start, end - start);
        const size_t equals = setting.find('=');
        CParam* param = FindParamPath(function, setting.substr(0, equals));
        if (param == nullptr) {
            return false;
        }
        param->SetValueStr(setting.substr(equals + 1).c_str());
        start = end + 1;
    }
    return true;
}

} // namespace diagtest
