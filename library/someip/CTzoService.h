// A service of the global data-type configuration: its name, its scope and
// the structures that scope declares (neither owned: the root scope owns
// the scope and its types).
#pragma once

#include "quarvel/IGlobalConfigDataType.h"
#include "quarvel/IStructureDataType.h"
#include "quarvel/ITzoService.h"

#include <string>
#include <utility>
#include <vector>

class CGlobalConfigDataType;
class CStructureDataType;

class CTzoService final : public ITzoService {
public:
    CTzoService() = default;
    CTzoService(const CTzoService&) = delete;
    CTzoService& operator=(const CTzoService&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetDataTypeCount() const override { return dataTypes_.size(); }
    IStructureDataType* GetDataType(size_t index) const override;
    IStructureDataType* FindDataTypeByName(const char* name) const override;
    IGlobalConfigDataType* GetGlobalDataType() const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Appends a non-null structure.
    void AddDataType(CStructureDataType* type);
    void SetGlobalDataType(CGlobalConfigDataType* scope) { scope_ = scope; }
    // Drops the scope and the structures once their owner has destroyed
    // them; the name stays.
    void ForgetDataTypes();

private:
    std::string name_;
    std::vector<CStructureDataType*> dataTypes_; // not owned
    CGlobalConfigDataType* scope_ = nullptr;     // not owned
};
