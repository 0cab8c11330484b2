// A data type of the global data-type configuration of the SOME/IP service
// database: its kind, the scope that declares it and its name.
#pragma once

#include <cstdint>

// Kind of a data type, with the ARXML CATEGORY it is made from.
enum class DataTypeCategory : uint32_t {
    Structure = 0,    // "STRUCTURE"
    Array = 1,        // "ARRAY"
    Enum = 2,         // "TYPE_REFERENCE"
    Trivial = 3,      // "VALUE"
    String = 4,       // "STRING"
    Vector = 5,       // "VECTOR"
    GlobalConfig = 6, // a scope made by the readers
    None = 7,         // any kind after Clear
};

class IDataType {
public:
    virtual ~IDataType() = default;

    // Category None, no parent, empty name, and the kind's own fields reset.
    virtual void Clear() = 0;
    virtual DataTypeCategory GetCategory() const = 0;
    // The scope that declares the type; null for the root scope.
    virtual IDataType* GetParent() const = 0;
    virtual const char* GetName() const = 0;
};
