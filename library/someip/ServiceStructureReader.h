// The readers of service structures: for every service package below
// "tzo/services", the STRUCTURE data types of its "datatypes" package as
// CStructDatatype objects of that service, in the form the declaration
// generator writes. Each returns the text the database appends to its log.
#pragma once

#include <string>
#include <vector>

class ArxmlReaderContext;
class CEcu;
class CSomeIpServiceCfg;
class CStructDatatype;
class CVariable;
class NanoXML;

// The structures of every service package of the database's first ECU.
std::string ReadServiceStructures(ArxmlReaderContext& context);

// The packages below element that hold ELEMENTS, appended to packages: the
// element itself when it has ELEMENTS; else the walk over its sub-packages,
// searching those without ELEMENTS and ending at the first with ELEMENTS,
// which is appended unless it is named "datatypes".
void CollectElementPackages(const NanoXML* element, std::vector<const NanoXML*>& packages);

// Each collected package of a service package names a service of the ECU
// whose structures are read from the package's "datatypes" package.
std::string ReadServicePackageStructures(CEcu* ecu, const NanoXML* element);

// The structures of the first "datatypes" package at or below package.
std::string ReadDatatypesPackageStructures(CSomeIpServiceCfg* service, const NanoXML* package);

// The STRUCTURE implementation data types of a "datatypes" package, each
// appended to the service's structures.
std::string ReadStructDatatypes(CSomeIpServiceCfg* service, const NanoXML* datatypes);

// The members of a STRUCTURE type as the member's nested structure.
std::string ReadNestedStructMember(CVariable& member, const NanoXML& type);

// The element type of a VECTOR type: its base type, and its symbolic values
// with the array size and enumeration name.
std::string ReadVectorMember(CVariable& member, const NanoXML& type);

// The base type and the symbolic values of a type's computation method.
std::string ReadTypeReferenceMember(CVariable& member, const NanoXML& type);

// The array size of an ARRAY type and the member of structure (read before
// it) that the type's name refers to.
std::string ReadArrayMember(CVariable& member, const CStructDatatype& structure, const NanoXML& type);
