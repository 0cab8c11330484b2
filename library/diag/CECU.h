// One ECU of the diagnostic model (one variant of a description): its
// functional classes, as read and grouped by service id, and its trouble codes.
#pragma once

#include "diag/CDTC.h"
#include "diag/CFunctionalClass.h"
#include "quarvel/IECU.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDiagnoseLib;
class NanoXML;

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

    // Empties the grouped classes for a grouping by service identifier,
    // which fills them; null leaves them as they are.
    void GroupServicesBySid(CDiagnoseLib* library);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "ECU" element with the classes as read, then the trouble codes;
    // the caller owns it.
    std::unique_ptr<NanoXML> WriteXml();
    // Reads the attributes and replaces the classes as read, the grouped
    // classes and the trouble codes by those of the element (of any name).
    // False, and nothing changed, for null.
    bool ReadXml(const NanoXML* element);

    // Fields the readers fill directly.
    std::string shortName;
    std::string longName;
    std::string variantName;
    std::string qualifier;
    std::string xmlLocation;
    bool isBaseVariant = false;
    bool groupBySid = false; // shows the grouped classes instead of those as read

private:
    const ClassList& ShownClasses() const { return groupBySid ? groupedClasses_ : classesAsRead_; }
    ClassList& ShownClasses() { return groupBySid ? groupedClasses_ : classesAsRead_; }

    // The destructor empties them in this order.
    ClassList classesAsRead_;
    ClassList groupedClasses_;
    DTCList dtcs_;
};
