// A scope of the global data-type configuration: the types it declares,
// owned, in the order added.
#pragma once

#include "quarvel/IGlobalConfigDataType.h"

#include "someip/CDataType.h"

#include <memory>
#include <vector>

class CGlobalConfigDataType final : public CDataTypeImpl<IGlobalConfigDataType> {
public:
    explicit CGlobalConfigDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::GlobalConfig, parent) {}
    ~CGlobalConfigDataType() override;

    // Also destroys every listed type.
    void Clear() override;
    size_t GetDataTypeCount() const override { return dataTypes_.size(); }
    IDataType* GetDataType(size_t index) const override;
    IDataType* FindDataTypeByName(const char* name) const override;

    // Takes ownership of a non-null type (its common part) and appends it.
    void AddDataType(CDataType* type);

private:
    std::vector<std::unique_ptr<CDataType>> dataTypes_; // owned
};
