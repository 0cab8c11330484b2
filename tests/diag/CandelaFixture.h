// Small CANdela documents for the reader's tests: a parse of inline text and
// a document skeleton with the sections the reading context refers to.
#pragma once

#include "diag/CandelaReadContext.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace diagtest {

// The parsed document element of text; a failed parse fails the test.
inline std::unique_ptr<NanoXML> ParseCandela(const std::string& text)
{
    auto document = std::make_unique<NanoXML>();
    NanoXmlParseResult result;
    document->Parse(text.c_str(), false, text.size(), 0, 0, result);
    EXPECT_TRUE(result.Complete()) << text;
    return document;
}

// A NAME with one German text.
inline std::string CandelaName(const std::string& text)
{
    return "<NAME><TUV xml:lang='de-DE'>" + text + "</TUV></NAME>";
}

// The sections of one ECU document, each given as the inner text of its element.
struct CandelaSections {
    std::string dataTypes;
    std::string dtcStatusMask;
    std::string protocolServices;
    std::string templates;
    std::string ecu;          // children of "ECU", variants included
    std::string trailer;      // further children of "ECUDOC"
    bool withDtcStatusMask = false;
};

inline std::string CandelaDocument(const CandelaSections& sections, const std::string& version = "2.0.5")
{
    std::string text = "<CANDELA dtdvers='" + version + "'><ECUDOC>";
    text += "<DATATYPES>" + sections.dataTypes + "</DATATYPES>";
    if (sections.withDtcStatusMask) {
        text += "<DTCSTATUSMASK>" + sections.dtcStatusMask + "</DTCSTATUSMASK>";
    }
    text += "<PROTOCOLSERVICES>" + sections.protocolServices + "</PROTOCOLSERVICES>";
    text += "<DCLTMPLS>" + sections.templates + "</DCLTMPLS>";
    text += "<ECU id='ecu'>" + CandelaName("Steuerger\xE4t") + sections.ecu + "</ECU>";
    text += sections.trailer + "</ECUDOC></CANDELA>";
    return text;
}

// A CANdela document whose data type the reader warns about twice; its
// request ends with moreComponents.
inline std::string CandelaWithWarnings(const std::string& moreComponents = std::string())
{
    CandelaSections sections;
    sections.dataTypes = "<IDENT id='t' bm='x'><CVALUETYPE bl='8' bo='4321'/></IDENT>";
    sections.protocolServices = "<PROTOCOLSERVICE id='ps'><REQ><CONSTCOMP bl='8' v='34'/><DATAOBJ dtref='t'/>" +
                                moreComponents + "</REQ></PROTOCOLSERVICE>";
    sections.templates = "<DCLSRVTMPL id='tm' tmplref='ps'/>";
    sections.ecu = "<VAR><DIAGINST>" + CandelaName("Lesen") + "<SERVICE tmplref='tm'/></DIAGINST></VAR>";
    return "<?xml version='1.0'?>" + CandelaDocument(sections);
}

// The name of a table case: its name with every byte other than a letter or
// a digit made '_'.
template <typename Case>
std::string CandelaCaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The first element named name below element, depth first; null when none.
inline const NanoXML* FindElement(const NanoXML* element, const std::string& name)
{
    if (element == nullptr) {
        return nullptr;
    }
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() == name) {
            return child;
        }
        if (const NanoXML* found = FindElement(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace diagtest
