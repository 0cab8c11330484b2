// The readers of the global data-type configuration: the basic, string and
// vector types of the package "ara", the arrays of "tzo/stdtypes", and one
// scope per service package below "tzo/services" with its structures,
// vectors, enumerations and arrays. Each returns the text the database
// appends to its log; the entries are declared with the reader context.
#pragma once

#include <string>

class CArxmlDatabase;
class CArrayDataType;
class CEnumDataType;
class CGlobalConfigDataType;
class CStringDataType;
class CStructureDataType;
class CTrivialDataType;
class CTzoConfig;
class CTzoService;
class CVectorDataType;
class NanoXML;

// The database's configuration, made and attached when it has none, with a
// root scope made when it has none.
CTzoConfig& EnsureTzoConfig(CArxmlDatabase& database);

// One service of every package collected below element, each with its scope
// read from the package's "datatypes" package.
std::string ReadTzoServicePackage(CTzoConfig& configuration, const NanoXML& element);

// The scope of one service below root, read in two passes from the
// ELEMENTS of the "datatypes" package so its types may refer to each other
// in any order.
std::string ReadServiceScopeDataTypes(CTzoService& service, CGlobalConfigDataType& root, const NanoXML& datatypes);

// Each reads one IMPLEMENTATION-DATA-TYPE element into the type.
std::string ReadValueDataType(CTrivialDataType& type, const NanoXML& element);
std::string ReadStringDataType(CStringDataType& type, const NanoXML& element);
std::string ReadVectorDataType(CVectorDataType& type, const NanoXML& element);
std::string ReadArrayDataType(CArrayDataType& type, const NanoXML& element);
std::string ReadStructureDataType(CStructureDataType& type, const NanoXML& element);
std::string ReadEnumDataType(CEnumDataType& type, const NanoXML& element);
