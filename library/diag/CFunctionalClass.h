// A named group of UDS services of one ECU.
#pragma once

#include "diag/CUDSService.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IFunctionalClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NanoXML;
struct OdxReadContext;

class CFunctionalClass final : public IFunctionalClass {
public:
    using ServiceList = std::vector<std::unique_ptr<CUDSService>>;

    // Name and ODX id take the text; the other texts are empty.
    explicit CFunctionalClass(std::string className);
    CFunctionalClass(const CFunctionalClass&) = delete;
    CFunctionalClass& operator=(const CFunctionalClass&) = delete;
    ~CFunctionalClass() override;

    // ---- IFunctionalClass -----------------------------------------------------------------
    const char* GetName() const override { return name.c_str(); }
    const char* GetDescription() const override { return description.c_str(); }
    const char* GetQualifier() const override { return qualifier.c_str(); }
    size_t GetServiceCount() const override { return services_.size(); }
    IUDSService* GetService(size_t index) const override;
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    // The ODX id stays.
    void SetName(const char* newName) override;

    // ---- Services ------------------------------------------------------------------------------
    std::string GetOdxId() const { return odxId; }
    // Appends the service; null is ignored (null returned).
    CUDSService* AddService(std::unique_ptr<CUDSService> service);
    // Takes the service out of the list, keeping the order of the rest, and
    // hands it to the caller; null when the class does not hold it.
    std::unique_ptr<CUDSService> RemoveService(const IUDSService* service);
    // Takes the service out of the list and destroys it; false when the
    // class does not hold it.
    bool DeleteService(const IUDSService* service);
    const ServiceList& GetServices() const { return services_; }
    ServiceList& Services() { return services_; }

    // SetByteOrder (code) and ComputeLayout of every request, positive and
    // negative response of every service, in list order.
    void SetByteOrder(uint32_t code);
    void ComputeParamLayouts();

    // ---- CANdela reader (CandelaServiceReader.cpp) -----------------------------------------
    // A new class from a "DIAGCLASS" with the services of its instances; null
    // for null or once the build's object limit is reached.
    static std::unique_ptr<CFunctionalClass> ReadCandelaDiagClass(const NanoXML* diagClass);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "FunctionalClass" element with its services; the caller owns it.
    std::unique_ptr<NanoXML> WriteXml();
    // Reads a "FunctionalClass" element, replacing the services; false, and
    // nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);

    // ---- ODX (odx/OdxServiceReader.cpp) ----------------------------------------------
    // Location and, from a FUNCT-CLASS's LONG-NAME, the name; null changes nothing.
    void ReadOdxFunctClass(const NanoXML* element, OdxReadContext& context);

    // Fields the readers fill directly.
    std::string name;
    std::string description;
    std::string odxId;
    std::string qualifier;
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for

private:
    ServiceList services_;
};
