/*
 * Completes the C++ text of a vector type, which starts out as "std::vector<" and is only ever
 * appended to here.
 */
#include "someip/CVectorDataType.h"

#include "quarvel/IStringDataType.h"
#include "quarvel/ITrivialDataType.h"

void CVectorDataType::SetElementType(IDataType* type)
{
    elementType_ = type;
    if (type != nullptr) {
        const DataTypeCategory category = type->GetCategory();
        if (category == DataTypeCategory::Trivial) {
            if (auto* trivial = dynamic_cast<ITrivialDataType*>(type)) {
                cppTypeName_ += trivial->GetNativeDeclaration();
            }
        } else if (category == DataTypeCategory::String) {
            if (auto* text = dynamic_cast<IStringDataType*>(type)) {
                cppTypeName_ += text->GetCppTypeName();
            }
        } else {
            cppTypeName_ += type->GetName();
        }
    }
    // The bracket is closed for null too, giving "std::vector<>"; call this once, because the text
    // grows with each call.
    cppTypeName_ += ">";
}
