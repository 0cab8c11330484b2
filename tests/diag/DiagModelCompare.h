// Compares two diagnostic models on every field that the DiagnoseLib XML
// carries, and names each difference by its path in the model, so that a
// round trip through a saved document can be checked field by field.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/CDTC.h"
#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CFunctionalClass.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace diagtest {

// Walks two models in step, handing a path down from level to level. Lists are paired by index up
// to the shorter length, and a difference in length gives one line of its own. An element inserted
// at the front therefore shows as a count line plus differences in the elements that moved, not as
// one insertion.
class ModelDiff {
public:
    // The differences found, one line each ("ECU[0]/Class[1]/Service[0]: name \"a\" != \"b\"").
    const std::vector<std::string>& Lines() const { return lines_; }
    // Empty when nothing differs, so a caller can compare it with "" and have the differences
    // printed on failure.
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : lines_) {
            text += line + "\n";
        }
        return text;
    }

    // The path is empty at this level, so a missing ECU reads: : ECUs "2" != "1".
    void Libraries(const CDiagnoseLib& a, const CDiagnoseLib& b)
    {
        Count("", "ECUs", a.GetEcus().size(), b.GetEcus().size());
        // Stops at the shorter list. The Count line above already tells of the surplus elements,
        // and indexing them in the other list would run past its end.
        for (size_t i = 0; i < a.GetEcus().size() && i < b.GetEcus().size(); ++i) {
            Ecu("ECU[" + std::to_string(i) + "]", *a.GetEcus()[i], *b.GetEcus()[i]);
        }
        Count("", "ExtDocuments", a.GetExtDocuments().size(), b.GetExtDocuments().size());
        for (size_t i = 0; i < a.GetExtDocuments().size() && i < b.GetExtDocuments().size(); ++i) {
            ExtDocument("ExtDocument[" + std::to_string(i) + "]", *a.GetExtDocuments()[i], *b.GetExtDocuments()[i]);
        }
    }

    void Ecu(const std::string& at, const CECU& a, const CECU& b)
    {
        Field(at, "shortName", a.shortName, b.shortName);
        Field(at, "longName", a.longName, b.longName);
        Field(at, "variantName", a.variantName, b.variantName);
        Field(at, "qualifier", a.qualifier, b.qualifier);
        Field(at, "isBaseVariant", a.isBaseVariant, b.isBaseVariant);
        // Takes the classes as read and not the shown list, which switches to the grouped classes
        // while groupBySid is on. The result thus does not depend on the grouping of either ECU.
        const auto& classesA = a.GetClassesAsRead();
        const auto& classesB = b.GetClassesAsRead();
        Count(at, "classes", classesA.size(), classesB.size());
        for (size_t i = 0; i < classesA.size() && i < classesB.size(); ++i) {
            Class(at + "/Class[" + std::to_string(i) + "]", *classesA[i], *classesB[i]);
        }
        Count(at, "DTCs", a.GetDTCs().size(), b.GetDTCs().size());
        for (size_t i = 0; i < a.GetDTCs().size() && i < b.GetDTCs().size(); ++i) {
            Dtc(at + "/DTC[" + std::to_string(i) + "]", *a.GetDTCs()[i], *b.GetDTCs()[i]);
        }
    }

    void Class(const std::string& at, const CFunctionalClass& a, const CFunctionalClass& b)
    {
        Field(at, "name", a.name, b.name);
        Field(at, "description", a.description, b.description);
        Field(at, "odxId", a.odxId, b.odxId);
        Field(at, "qualifier", a.qualifier, b.qualifier);
        Count(at, "services", a.GetServices().size(), b.GetServices().size());
        for (size_t i = 0; i < a.GetServices().size() && i < b.GetServices().size(); ++i) {
            Service(at + "/Service[" + std::to_string(i) + "]", *a.GetServices()[i], *b.GetServices()[i]);
        }
    }

    // serviceIdCache, requestSeen and xmlLocation take no part, so services that differ only in
    // these count as equal.
    void Service(const std::string& at, const CUDSService& a, const CUDSService& b)
    {
        Field(at, "name", a.name, b.name);
        Field(at, "longName", a.longName, b.longName);
        Field(at, "description", a.description, b.description);
        Field(at, "type", a.type, b.type);
        Field(at, "qualifier", a.qualifier, b.qualifier);
        Field(at, "isMandatory", a.isMandatory, b.isMandatory);
        Field(at, "isActive", a.isActive, b.isActive);
        Field(at, "securityExecLevels", a.securityExecLevels, b.securityExecLevels);
        Field(at, "odxIdRef", a.odxIdRef, b.odxIdRef);
        Count(at, "sessions", a.allowedSessions.size(), b.allowedSessions.size());
        for (size_t i = 0; i < a.allowedSessions.size() && i < b.allowedSessions.size(); ++i) {
            // The sessions are bytes, which a stream prints as characters; as int, session 3
            // appears as 3 and not as a control character.
            Field(at, "session[" + std::to_string(i) + "]", int(a.allowedSessions[i]), int(b.allowedSessions[i]));
        }
        // The three kinds are compared apart, so the order in which functions of different kinds
        // were added does not matter. A function moved from one kind to another shows as two count
        // lines.
        Functions(at + "/Request", a.GetRequests(), b.GetRequests());
        Functions(at + "/Positive", a.GetPositiveResponses(), b.GetPositiveResponses());
        Functions(at + "/Negative", a.GetNegativeResponses(), b.GetNegativeResponses());
    }

    // A response found only in the first model gives a line such as .../Positive: count "1" !=
    // "0".
    void Functions(const std::string& at, CUDSService::FunctionRange a, CUDSService::FunctionRange b)
    {
        Count(at, "count", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            Function(at + "[" + std::to_string(i) + "]", *a[i], *b[i]);
        }
    }

    void Function(const std::string& at, const CUDSFunction& a, const CUDSFunction& b)
    {
        Field(at, "name", a.name, b.name);
        Field(at, "description", a.description, b.description);
        Field(at, "type", a.type, b.type);
        Field(at, "qualifier", a.qualifier, b.qualifier);
        Field(at, "odxId", a.odxId, b.odxId);
        Params(at + "/Param", a.GetParams(), b.GetParams());
    }

    // Serves the parameters of a function as well as the children and cases of a parameter. Params
    // and Param call each other, so the walk goes as deep as the nesting, with paths such as
    // .../Param[0]/Case[1]/Child[0].
    void Params(const std::string& at, const CParam::ParamList& a, const CParam::ParamList& b)
    {
        Count(at, "count", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            Param(at + "[" + std::to_string(i) + "]", *a[i], *b[i]);
        }
    }

    // The computed startBit is not compared, only the declared positions, length and byte order
    // that the layout works from.
    void Param(const std::string& at, const CParam& a, const CParam& b)
    {
        Field(at, "name", a.name, b.name);
        Field(at, "semantic", a.semantic, b.semantic);
        Field(at, "dataType", a.dataType, b.dataType);
        Field(at, "baseDataType", a.baseDataType, b.baseDataType);
        Field(at, "type", a.type, b.type);
        Field(at, "valueStr", a.valueStr, b.valueStr);
        Field(at, "qualifier", a.qualifier, b.qualifier);
        Field(at, "bitLength", a.bitLength, b.bitLength);
        Field(at, "bitPosition", a.bitPosition, b.bitPosition);
        Field(at, "bytePosition", a.bytePosition, b.bytePosition);
        Field(at, "bitMask", a.GetBitMask(), b.GetBitMask());
        Field(at, "arraySizeMin", a.arraySizeMin, b.arraySizeMin);
        Field(at, "arraySizeMax", a.arraySizeMax, b.arraySizeMax);
        Field(at, "isSigned", a.isSigned, b.isSigned);
        Field(at, "isVisible", a.isVisible, b.isVisible);
        Field(at, "isKey", a.isKey, b.isKey);
        Field(at, "isConditional", a.isConditional, b.isConditional);
        Field(at, "dtrefId", a.dtrefId, b.dtrefId);
        Field(at, "unit", a.unit, b.unit);
        Field(at, "isOptional", a.isOptional, b.isOptional);
        Field(at, "byteOrder", a.byteOrder, b.byteOrder);
        Field(at, "dataTypeCode", a.dataTypeCode, b.dataTypeCode);
        Field(at, "displayFormat", a.displayFormat, b.displayFormat);
        Field(at, "linearConversion", a.GetCoding().linearConversion, b.GetCoding().linearConversion);
        Field(at, "factor", a.GetCoding().factor, b.GetCoding().factor);
        Field(at, "divisor", a.GetCoding().divisor, b.GetCoding().divisor);
        Field(at, "offset", a.GetCoding().offset, b.GetCoding().offset);
        Field(at, "lowerLimit", a.GetCoding().lowerLimit, b.GetCoding().lowerLimit);
        Field(at, "upperLimit", a.GetCoding().upperLimit, b.GetCoding().upperLimit);
        Field(at, "defaultValueStr", a.defaultValueStr, b.defaultValueStr);
        // The casts make the codes printable for Field, whatever the enumeration, and the line
        // then shows their numbers.
        Field(at, "fieldKind", static_cast<uint32_t>(a.fieldKind), static_cast<uint32_t>(b.fieldKind));
        Field(at, "numberCoding", static_cast<uint32_t>(a.numberCoding), static_cast<uint32_t>(b.numberCoding));
        // With both sides as bool, Field prints 0 or 1.
        Field(at, "isBitStream", bool(a.isBitStream), bool(b.isBitStream));
        // Entries are paired by index, so the same entries in another order count as different.
        Count(at, "value table", a.GetVTab().size(), b.GetVTab().size());
        for (size_t i = 0; i < a.GetVTab().size() && i < b.GetVTab().size(); ++i) {
            const std::string entry = at + "/Value[" + std::to_string(i) + "]";
            Field(entry, "text", a.GetVTab()[i]->text, b.GetVTab()[i]->text);
            Field(entry, "rangeStart", a.GetVTab()[i]->rangeStart, b.GetVTab()[i]->rangeStart);
            Field(entry, "rangeEnd", a.GetVTab()[i]->rangeEnd, b.GetVTab()[i]->rangeEnd);
        }
        Params(at + "/Child", a.GetChildren(), b.GetChildren());
        Params(at + "/Case", a.GetCases(), b.GetCases());
    }

    // The status flags appear in the lines as "special data" and SD[i].
    void Dtc(const std::string& at, const CDTC& a, const CDTC& b)
    {
        Field(at, "name", a.name, b.name);
        Field(at, "text", a.text, b.text);
        Field(at, "displayTroubleCode", a.displayTroubleCode, b.displayTroubleCode);
        Field(at, "troubleCode", a.troubleCode, b.troubleCode);
        Field(at, "level", int(a.level), int(b.level));
        Count(at, "special data", a.GetStatusFlags().size(), b.GetStatusFlags().size());
        for (size_t i = 0; i < a.GetStatusFlags().size() && i < b.GetStatusFlags().size(); ++i) {
            const std::string entry = at + "/SD[" + std::to_string(i) + "]";
            Field(entry, "name", a.GetStatusFlags()[i]->name, b.GetStatusFlags()[i]->name);
            Field(entry, "description", a.GetStatusFlags()[i]->description, b.GetStatusFlags()[i]->description);
        }
    }

    void ExtDocument(const std::string& at, const CExtDocument& a, const CExtDocument& b)
    {
        Field(at, "fileName", a.fileName, b.fileName);
        Field(at, "creationDateTime", a.creationDateTime, b.creationDateTime);
        Field(at, "changedDateTime", a.changedDateTime, b.changedDateTime);
        Field(at, "syntax", a.syntax, b.syntax);
        Field(at, "version", a.version, b.version);
        Field(at, "usage", a.usage, b.usage);
        Field(at, "isJobFile", a.isJobFile, b.isJobFile);
        Field(at, "contentLength", a.GetContentLength(), b.GetContentLength());
        // The length is checked first, because memcmp reads that many bytes from both sides. Empty
        // content is settled without memcmp: GetContent is null then, and memcmp must not be given
        // a null pointer even for length 0.
        const bool sameContent = a.GetContentLength() == b.GetContentLength() &&
                                 (a.GetContentLength() == 0 ||
                                  std::memcmp(a.GetContent(), b.GetContent(), a.GetContentLength()) == 0);
        // Only the outcome is passed on, so the line reads content "0" != "1" and no file bytes
        // get into the text. Documents of different length give this line as well as the
        // contentLength one.
        Field(at, "content", sameContent, true);
    }

private:
    // Both values must have the same type, or T cannot be deduced, and that type needs == and a
    // stream output.
    template <typename T>
    void Field(const std::string& at, const std::string& name, const T& a, const T& b)
    {
        // Exact comparison, without tolerance. A floating-point value is printed with the stream's
        // six digits, so two that differ further down give a line with the same number twice.
        if (!(a == b)) {
            std::ostringstream line;
            line << at << ": " << name << " \"" << a << "\" != \"" << b << "\"";
            lines_.push_back(line.str());
        }
    }

    // The size_t parameters bring both sizes to one type before Field deduces T.
    void Count(const std::string& at, const std::string& what, size_t a, size_t b)
    {
        Field(at, what, a, b);
    }

    // Grows in the order of the walk and is not cleared between calls, so a second comparison with
    // the same object adds to the first.
    std::vector<std::string> lines_;
};

// The differences of two libraries on the carried fields; empty when equal.
inline std::string DiffLibraries(const CDiagnoseLib& a, const CDiagnoseLib& b)
{
    // A new object for each call, so no earlier differences are carried over.
    ModelDiff diff;
    diff.Libraries(a, b);
    return diff.Text();
}

} // namespace diagtest
