// Small ODX documents for the parameter and DTC readers: one base variant
// whose one service sends a request with the given PARAMs, built through
// the library object; the parameters and the reader notes as compact texts.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/CFunctionalClass.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include "DiagTestModel.h"
#include "OdxFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace odxtest {

// ---- ODX elements as text ----------------------------------------------------------------

// A DIAG-CODED-TYPE of the standard length.
inline std::string Dct(const std::string& base, const std::string& bits, const std::string& attributes = "")
{
    return "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"" + base + "\" xsi:type=\"STANDARD-LENGTH-TYPE\"" + attributes +
           "><BIT-LENGTH>" + bits + "</BIT-LENGTH></DIAG-CODED-TYPE>";
}

inline std::string Dop(const std::string& id, const std::string& content)
{
    return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>" + content +
           "</DATA-OBJECT-PROP>";
}

inline std::string Scale(const std::string& lower, const std::string& upper, const std::string& text)
{
    return "<COMPU-SCALE><LOWER-LIMIT>" + lower + "</LOWER-LIMIT>" +
           (upper.empty() ? "" : "<UPPER-LIMIT>" + upper + "</UPPER-LIMIT>") + "<COMPU-CONST><VT>" + text +
           "</VT></COMPU-CONST></COMPU-SCALE>";
}

inline std::string TextTable(const std::string& scales)
{
    return "<COMPU-METHOD><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales +
           "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
}

// A PARAM of the given type with a short name, a byte position and content.
inline std::string Param(const std::string& type, const std::string& name, const std::string& content,
                         const std::string& attributes = "")
{
    return "<PARAM xsi:type=\"" + type + "\"" + attributes + "><SHORT-NAME>" + name + "</SHORT-NAME>" + content +
           "</PARAM>";
}

// A STRUCTURE; before, when given, stands before its PARAMS (a BYTE-SIZE).
inline std::string Structure(const std::string& id, const std::string& params, const std::string& before = "")
{
    return "<STRUCTURE ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>" + before + "<PARAMS>" + params +
           "</PARAMS></STRUCTURE>";
}

// The bytes that a request encodes to, as upper-case hex pairs joined by
// blanks; "(no request)" without one.
inline std::string EncodedHex(CUDSFunction* request)
{
    return request == nullptr ? "(no request)" : diagtest::EncodedHex(*request);
}

// A base variant "BV" (or the given name) with the dictionary content and
// one service "svc" whose request "rq" holds the params.
inline std::string ParamLayer(const std::string& params, const std::string& dictionary,
                              const std::string& layerName = "BV", const std::string& tag = "BASE-VARIANT",
                              const std::string& extra = "")
{
    return "<" + tag + " ID=\"" + layerName + "\"><SHORT-NAME>" + layerName +
           "</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>" + dictionary +
           "</DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS><DIAG-SERVICE ID=\"S." + layerName +
           "\"><SHORT-NAME>svc</SHORT-NAME><REQUEST-REF ID-REF=\"RQ." + layerName +
           "\"/></DIAG-SERVICE></DIAG-COMMS><REQUESTS><REQUEST ID=\"RQ." + layerName +
           "\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" + params + "</PARAMS></REQUEST></REQUESTS>" + extra + "</" +
           tag + ">";
}

inline std::string ParamDocument(const std::string& params, const std::string& dictionary)
{
    return OdxDocument("<BASE-VARIANTS>" + ParamLayer(params, dictionary) + "</BASE-VARIANTS>");
}

// Parks each document in the library and builds.
inline void BuildDocuments(CDiagnoseLib& library, const std::vector<std::string>& documents)
{
    for (const std::string& text : documents) {
        library.GetSourceElement().AddChild(Parse(text).release());
    }
    library.Build();
    NanoXML::TakeLog();
}

// The first request of the first service of the ECU; null when absent.
inline const CUDSFunction* FirstRequest(const CECU& ecu)
{
    const auto& classes = ecu.GetClassesAsRead();
    if (classes.empty() || classes.front()->GetServices().empty() ||
        classes.front()->GetServices().front()->GetRequests().empty()) {
        return nullptr;
    }
    return classes.front()->GetServices().front()->GetRequests().front().get();
}

// One parameter as text: name, "@byte.bit", "/bits", base type and code,
// "[min:max]" unless both are 1, " intel" for byte order 2, "=value",
// " key", " cond", the value table in braces, children in parentheses and
// cases in angle brackets.
inline std::string DescribeParam(const CParam& param)
{
    std::string text = param.name + " @" + std::to_string(param.bytePosition) + "." +
                       std::to_string(param.bitPosition) + "/" + std::to_string(param.bitLength) + " " +
                       param.baseDataType.str() + ":" + std::to_string(param.dataTypeCode);
    if (param.arraySizeMin != 1 || param.arraySizeMax != 1) {
        text += " [" + std::to_string(param.arraySizeMin) + ":" + std::to_string(param.arraySizeMax) + "]";
    }
    text += param.byteOrder == 2 ? " intel" : "";
    text += param.valueStr.empty() ? "" : " =" + param.valueStr.str();
    text += param.isKey ? " key" : "";
    text += param.isConditional ? " cond" : "";
    const auto join = [](const auto& list, const char* open, const char* close, auto describe) {
        if (list.empty()) {
            return std::string();
        }
        std::string joined = std::string(" ") + open;
        for (size_t i = 0; i < list.size(); ++i) {
            joined += (i == 0 ? "" : "; ") + describe(*list[i]);
        }
        return joined + close;
    };
    text += join(param.GetVTab(), "{", "}", [](const CVTabValue& entry) {
        return entry.text + " " + std::to_string(entry.rangeStart) + ".." + std::to_string(entry.rangeEnd);
    });
    text += join(param.GetChildren(), "(", ")", [](const CParam& child) { return DescribeParam(child); });
    text += join(param.GetCases(), "<", ">", [](const CParam& child) { return DescribeParam(child); });
    return text;
}

// The params of a request, each DescribeParam, joined by " | ".
inline std::string DescribeParams(const CUDSFunction* request)
{
    if (request == nullptr) {
        return "(no request)";
    }
    std::string text;
    for (const auto& param : request->GetParams()) {
        text += (text.empty() ? "" : " | ") + DescribeParam(*param);
    }
    return text;
}

// The lines of the log that the ODX readers write about parameters and
// DTCs ("ODX Warning: ", "Unresolved: ", "Warning: "), each with its CR LF.
inline std::string ReaderNotes(const std::string& log)
{
    std::string notes;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        end = end == std::string::npos ? log.size() : end + 2;
        const std::string line = log.substr(start, end - start);
        if (line.rfind("ODX Warning: ", 0) == 0 || line.rfind("Unresolved: ", 0) == 0 ||
            line.rfind("Warning: ", 0) == 0) {
            notes += line;
        }
        start = end;
    }
    return notes;
}

} // namespace odxtest
