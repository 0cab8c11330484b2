// The global data-type configuration of the SOME/IP service database: the
// root scope with every data type below it, and the services (both owned).
#pragma once

#include "quarvel/ITzoConfig.h"
#include "quarvel/ITzoService.h"

#include "someip/CGlobalConfigDataType.h"
#include "someip/CTzoService.h"

#include <memory>
#include <vector>

class CTzoConfig final : public ITzoConfig {
public:
    CTzoConfig() = default;
    CTzoConfig(const CTzoConfig&) = delete;
    CTzoConfig& operator=(const CTzoConfig&) = delete;
    ~CTzoConfig() override;

    // Destroys the root scope; the services stay, without the scopes and
    // structures that went with it.
    void Clear() override;
    size_t GetServiceCount() const override { return services_.size(); }
    ITzoService* GetService(size_t index) const override;
    ITzoService* FindServiceByName(const char* name) const override;
    IGlobalConfigDataType* GetGlobalDataType() const override { return root_.get(); }

    // Destroys the root scope and the services: the configuration is then
    // as new. Used before the database reads its document again.
    void Reset();
    CGlobalConfigDataType* GetRootScope() const { return root_.get(); }
    // Takes ownership of a non-null service and appends it.
    void AddService(CTzoService* service);
    // Takes ownership of the root scope, destroying the one held before.
    void SetGlobalDataType(CGlobalConfigDataType* scope);

private:
    std::vector<std::unique_ptr<CTzoService>> services_; // owned
    std::unique_ptr<CGlobalConfigDataType> root_;        // owned
};
