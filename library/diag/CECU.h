// One ECU of the diagnostic model (one variant of a description): its
// functional classes, as read and grouped by service id, and its trouble codes.
#pragma once

#include "diag/CDTC.h"
#include "diag/CFunctionalClass.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IECU.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CandelaBuildState;
class IDiagnoseLib;
class NanoXML;
struct OdxReadContext;
struct UdsParameterLayout;

class CECU final : public IECU {
public:
    using ClassList = std::vector<std::unique_ptr<CFunctionalClass>>;
    using DTCList = std::vector<std::unique_ptr<CDTC>>;

    // The short name; every other text empty, both flags false, no lists.
    explicit CECU(std::string ecuName);
    CECU(const CECU&) = delete;
    CECU& operator=(const CECU&) = delete;
    ~CECU() override;

    // ---- IECU ---------------------------------------------------------------------------------
    const char* GetLongName() const override { return longName.c_str(); }
    const char* GetName() const override { return shortName.c_str(); }
    const char* GetVariantName() const override { return variantName.c_str(); }
    const char* GetQualifier() const override { return qualifier.c_str(); }
    bool IsBaseVariant() const override { return isBaseVariant; }
    size_t GetFunctionalClassCount() const override { return ShownClasses().size(); }
    IFunctionalClass* GetFunctionalClass(size_t index) const override;
    size_t GetDTCCount() const override { return dtcs_.size(); }
    IDTC* GetDTC(size_t index) const override;
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    void SetName(const char* newName) override;

    // ---- Classes and trouble codes -------------------------------------------------------------
    // The first class of the shown list whose name, else whose ODX id, equals
    // the text; otherwise a new class of that name appended to that list.
    CFunctionalClass* FindOrAddFunctionalClass(std::string className);
    // Append; null is ignored (null returned).
    CFunctionalClass* AddFunctionalClass(std::unique_ptr<CFunctionalClass> functionalClass);
    CFunctionalClass* AddGroupedClass(std::unique_ptr<CFunctionalClass> functionalClass);
    CDTC* AddDTC(std::unique_ptr<CDTC> dtc);

    const ClassList& GetClassesAsRead() const { return classesAsRead_; }
    ClassList& ClassesAsRead() { return classesAsRead_; }
    const ClassList& GetGroupedClasses() const { return groupedClasses_; }
    ClassList& GroupedClasses() { return groupedClasses_; }
    const DTCList& GetDTCs() const { return dtcs_; }

    // SetByteOrder (code), or ComputeParamLayouts, of the grouped classes,
    // then of the classes as read.
    void SetByteOrder(uint32_t code);
    void ComputeParamLayouts();

    // ---- Grouping by service identifier (CECUGrouping.cpp) ----------------------------------
    // Rebuilds the grouped classes from copies of the services as read: one
    // class per identifier from 0x00 to 0xFE that the library names, called
    // "%02X " + " " + the name, in identifier order, then "Unclassified
    // services" for the rest, each in the order read; then RefineSidGroups.
    // The classes as read are not touched; null changes nothing.
    void GroupServicesBySid(const IDiagnoseLib* library);
    // Splits every grouped service whose identifier has a parameter layout
    // into one service per identifier of its selector's value table, or
    // prefixes its name with the selector's value; the split and renamed
    // services follow the others in stable name order.
    void RefineSidGroups();
    // A copy of service named after the entry ("0xF190 VIN") whose layout
    // parameters keep only the value-table entries and cases of the entry's
    // text; null for a null service or entry. The copy of a service of the
    // grouped view belongs to it as well, a copy of the same origin.
    static std::unique_ptr<CUDSService> MakeServiceForValue(const CUDSService* service, const CVTabValue* entry,
                                                            const UdsParameterLayout& layout);
    // Sets the value just set on param, a parameter of the grouped service
    // from, on the parameter at the same place of the service as read that
    // from copies, and of the other grouped services that copy it, so that
    // the saves (which write the services as read), both views and a later
    // grouping hold it. A copy whose value table the split trimmed keeps
    // its value: its identifier's. A place is the message, then at each
    // level the index, or among cases, which a split keeps only some of,
    // the name and its ordinal among the names alike. withCount: as
    // CParam::SetValueStr, which also sets a linked count or counted field;
    // else the value text alone.
    void PassOnGroupedValue(const CUDSService& from, const CParam& param, bool withCount);

    // ---- CANdela reader (CandelaServiceReader.cpp) -----------------------------------------
    // A new ECU from one "VAR" of a CANdela "ECU" element, read with the
    // reading context of the element's "CANDELA" root; build, when given,
    // collects the warnings and counts the objects of the whole build.
    static std::unique_ptr<CECU> ReadCandelaEcuDoc(const NanoXML* ecuElement, const NanoXML* variant,
                                                   CandelaBuildState* build = nullptr);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "ECU" element with the classes as read, then the trouble codes;
    // the caller owns it.
    std::unique_ptr<NanoXML> WriteXml();
    // Reads the attributes and replaces the classes as read, the grouped
    // classes and the trouble codes by those of the element (of any name).
    // False, and nothing changed, for null.
    bool ReadXml(const NanoXML* element);

    // ---- ODX (odx/OdxVariantReader.cpp) ----------------------------------------------
    // Appends the layer's DIAG-SERVICE elements, then those of its parent
    // layers, less those a PARENT-REF does not pass on; a layer met again
    // adds nothing. Parents are followed 64 levels deep; a cut there or at a
    // parent that leads back into the chain (a cycle) gives one note each in
    // the context, when one is given.
    static void CollectOdxServices(std::vector<const NanoXML*>& services, const NanoXML* layer,
                                   OdxReadContext* context = nullptr);
    // Appends the DTCs of every "DTCS" below the variant (children only, 255
    // levels; odx/OdxDtcReader.cpp); DTC-REFs add nothing.
    // lists: the variant's "DTCS" elements in document order, when they are
    // known; otherwise its subtree is walked for them.
    void ReadOdxDtcs(const NanoXML* variant, const std::vector<const NanoXML*>* lists = nullptr);

    // Fields the readers fill directly.
    std::string shortName;
    std::string longName;
    std::string variantName;
    std::string qualifier;
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for
    bool isBaseVariant = false;
    bool groupBySid = false; // shows the grouped classes instead of those as read
    // The load that parked the document it was built from
    // (CDiagnoseLib::GetSourceOf); 0 for one that no load parked.
    uint32_t source = 0;
    // Made by AddEcu: no load brought it.
    bool madeByAddEcu = false;

private:
    // The service as read at that place, classes and services in order;
    // null past the end.
    CUDSService* ServiceAsReadAt(uint32_t place) const;

    const ClassList& ShownClasses() const { return groupBySid ? groupedClasses_ : classesAsRead_; }
    ClassList& ShownClasses() { return groupBySid ? groupedClasses_ : classesAsRead_; }

    // The destructor empties them in this order.
    ClassList classesAsRead_;
    ClassList groupedClasses_;
    DTCList dtcs_;
};

// A service of the grouped view: a copy of a service as read of ecu (its
// origin, by its place among those services, classes and services in
// order). A value set on one of its parameters reaches the origin and the
// origin's other copies (CECU::PassOnGroupedValue). The ECU owns it through
// its grouped classes, so the link never outlives the ECU; the origin is
// found again by its place, which no edit changes.
class CGroupedService final : public CUDSService {
public:
    CGroupedService(const CUDSService& source, CECU& ecu, uint32_t origin);
    // A copy of a grouped service: one more copy of the same origin.
    CGroupedService(const CGroupedService& source);
    CGroupedService& operator=(const CGroupedService&) = delete;

    CECU& GetEcu() const { return *ecu_; }
    uint32_t GetOrigin() const { return origin_; }

private:
    CECU* ecu_;
    uint32_t origin_;
};
