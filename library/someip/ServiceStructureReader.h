// The readers of service structures: for every service package below
// "tzo/services", the STRUCTURE data types of its "datatypes" package as
// CStructDatatype objects of that service, in the form the declaration
// generator writes. Each returns the text the database appends to its log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ArxmlReaderContext;
class CEcu;
class CSomeIpServiceCfg;
class CStructDatatype;
class CVariable;
class NanoXML;

// The bound on the members and symbolic values one read of the service
// structures makes. A nested structure is copied out at every use, so a
// small document can describe exponentially many members; the bound grows
// with the elements of the service packages read.
struct StructureObjectLimits {
    uint64_t baseObjects = 100000;
    uint64_t objectsPerElement = 8;
};

class StructureObjectBudget {
public:
    // baseObjects, and objectsPerElement for each of elements; saturates at
    // 2^64 - 1.
    StructureObjectBudget(const StructureObjectLimits& limits, uint64_t elements);

    // Counts one object; false, counting nothing, once the bound is reached.
    bool Take();
    // True once an object was refused: reading stops there.
    bool IsSpent() const { return spent_; }
    uint64_t GetBound() const { return bound_; }

private:
    uint64_t bound_;
    uint64_t left_;
    bool spent_ = false;
};

// The structures of every service package of the database's first ECU,
// within the database's structure object limits.
std::string ReadServiceStructures(ArxmlReaderContext& context);

// The packages below element that hold ELEMENTS, appended to packages: the
// element itself when it has ELEMENTS; else the walk over its sub-packages,
// searching those without ELEMENTS and ending at the first with ELEMENTS,
// which is appended unless it is named "datatypes".
void CollectElementPackages(const NanoXML* element, std::vector<const NanoXML*>& packages);

// Each collected package of a service package names a service of the ECU
// whose structures are read from the package's "datatypes" package. The
// functions that take a budget (not owned; null: no bound) make members and
// values only while it lasts, and stop reading, with one log line naming
// the structure and member, once it is spent.
std::string ReadServicePackageStructures(CEcu* ecu, const NanoXML* element, StructureObjectBudget* budget = nullptr);

// The structures of the first "datatypes" package at or below package.
std::string ReadDatatypesPackageStructures(CSomeIpServiceCfg* service, const NanoXML* package,
                                           StructureObjectBudget* budget = nullptr);

// The STRUCTURE implementation data types of a "datatypes" package, each
// appended to the service's structures.
std::string ReadStructDatatypes(CSomeIpServiceCfg* service, const NanoXML* datatypes,
                                StructureObjectBudget* budget = nullptr);

// The members of a STRUCTURE type as the member's nested structure.
std::string ReadNestedStructMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget = nullptr);

// The element type of a VECTOR type: its base type, and its symbolic values
// with the array size and enumeration name. Without symbolic values the
// array has size 0 and the element type's name, whether the element type is
// in the document or only named by the reference.
std::string ReadVectorMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget = nullptr);

// The base type and the symbolic values of a type's computation method.
std::string ReadTypeReferenceMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget = nullptr);

// The array size of an ARRAY type and the member of structure (read before
// it) that the type's name refers to.
std::string ReadArrayMember(CVariable& member, const CStructDatatype& structure, const NanoXML& type);
