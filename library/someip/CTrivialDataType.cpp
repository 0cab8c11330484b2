/*
 * Keeps the native declaration and the type code derived from it in step, and resets both with the
 * other fields.
 */
#include "someip/CTrivialDataType.h"

void CTrivialDataType::Clear()
{
    CDataType::Clear();
    baseTypeName_.clear();
    cppTypeCode_ = kCppTypeCodeUnknown;
    bitSize_ = 0;
    byteOrder_ = 0xFFFFFFFFu;
    nativeDeclaration_.clear();
}

void CTrivialDataType::SetNativeDeclaration(const char* text)
{
    // Null is stored as empty text; the code is then computed from the stored text.
    nativeDeclaration_ = text != nullptr ? text : "";
    cppTypeCode_ = CppTypeCodes(nativeDeclaration_);
}
