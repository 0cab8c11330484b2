// The DiagnoseLib XML document of the diagnostic model: its root element and
// statistics, the reading of saved "ECU" and "ExtDocument" elements, and the
// value forms shared by the model's WriteXml and ReadXml operations
// (DiagnoseLibXml.cpp). Texts are stored in their well-formed form
// (EncodeXmlText) and decoded on reading, so every byte string comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CDiagnoseLib;
class NanoXML;

// "03.10": the DiagnoseLib version, "%02d.%02d" of 3 and 10.
std::string DiagnoseLibVersionText();

// A new root "DiagnoseLib" with "version" and "dateCreated" (local time).
std::unique_ptr<NanoXML> CreateDiagnoseLibElement();

// Adds "totalSubCount", "totalParamsCount" and the library's three times to
// root. The elements keep the model's order, so that a document read back
// gives classes, services and functions in the order they had. False for null.
bool AddDiagnoseLibStatistics(const CDiagnoseLib& library, NanoXML* root);

// Makes an ECU of every "ECU" child of a "DiagnoseLib" element and an
// external document of every "ExtDocument" child, appended to the library's
// lists in document order. The values that go out cut are named in the
// library's log, each line once per source (CDiagnoseLib::GetSourceOf) of
// the ECUs. True when at least one ECU was read.
bool ProcessDiagnoseLibDocuments(CDiagnoseLib& library, NanoXML* element);

namespace diaglibxml {

// Attribute value forms of the writers. A text is written in its
// well-formed form and only when it is not empty; flags are "1" and "0".
void AddText(NanoXML& element, const char* name, std::string_view value);
void AddFlag(NanoXML& element, const char* name, bool value);
void AddNumber(NanoXML& element, const char* name, int64_t value);
void AddUnsigned(NanoXML& element, const char* name, uint64_t value);
// The shortest decimal text that reads back as the same double.
void AddReal(NanoXML& element, const char* name, double value);

// The readers' forms: an absent attribute reads as an empty text, as false
// and as 0. A flag is true only for "1". Numbers take leading blanks and a
// sign, stop at the first byte that is not a digit and give 0 without
// digits; ReadSigned32 saturates to 32 bits like strtol, ReadUnsigned32
// gives 0xFFFFFFFF beyond 32 bits and negates a "-" modulo 2^32 like strtoul.
std::string ReadText(const NanoXML& element, const char* name);
bool ReadFlag(const NanoXML& element, const char* name);
int32_t ReadSigned32(const NanoXML& element, const char* name);
uint32_t ReadUnsigned32(const NanoXML& element, const char* name);
// The attribute's value when it is present and starts with a number (a real
// one for ReadReal), otherwise fallback.
uint32_t ReadUnsigned32Or(const NanoXML& element, const char* name, uint32_t fallback);
double ReadRealOr(const NanoXML& element, const char* name, double fallback);

// The number conversions of the readers on a text.
int32_t ParseSigned32(std::string_view text);
uint32_t ParseUnsigned32(std::string_view text);

} // namespace diaglibxml
