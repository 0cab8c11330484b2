// Small ODX documents for the tests of the reference index and the ODX
// readers: parsing from text, finding marked elements, and a compact text
// of the ECUs a build made.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxReadContext.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace odxtest {

// Builds of library stop once reading the documents would make more than
// that many bytes of model memory, whatever the size of the documents read.
inline void BoundOdxReading(CDiagnoseLib& library, uint64_t bytes)
{
    OdxReadLimits limits;
    limits.readingBytes = bytes;
    limits.readingBytesPerElement = 0;
    library.SetOdxLimits(limits);
}

// The document element parsed from text; fails the test when the text is
// not one complete document.
inline std::unique_ptr<NanoXML> Parse(const std::string& text)
{
    auto document = std::make_unique<NanoXML>();
    NanoXmlParseResult result;
    document->Parse(text.data(), false, text.size(), 0, 0, result);
    EXPECT_TRUE(result.Complete()) << text;
    return document;
}

// Every element of the subtree (the element included) whose attribute T has
// that value, in document order.
inline void FindMarked(NanoXML* element, const std::string& mark, std::vector<NanoXML*>& out)
{
    std::vector<NanoXML*> pending{element};
    while (!pending.empty()) {
        NanoXML* next = pending.back();
        pending.pop_back();
        if (next->GetAttribute("T") == mark) {
            out.push_back(next);
        }
        const auto& children = next->GetChildren();
        for (size_t i = children.size(); i > 0; --i) {
            pending.push_back(children[i - 1]);
        }
    }
}

inline NanoXML* FindMarked(NanoXML* element, const std::string& mark)
{
    std::vector<NanoXML*> found;
    FindMarked(element, mark, found);
    EXPECT_EQ(found.size(), 1u) << "elements marked T=\"" << mark << "\"";
    return found.empty() ? nullptr : found.front();
}

// Every element of the subtree with one of the flag bits, in document order.
inline size_t CountFlagged(const NanoXML* element, uint8_t bits)
{
    size_t count = 0;
    std::vector<const NanoXML*> pending{element};
    while (!pending.empty()) {
        const NanoXML* next = pending.back();
        pending.pop_back();
        count += (next->flags & bits) != 0 ? 1 : 0;
        for (const NanoXML* child : next->GetChildren()) {
            pending.push_back(child);
        }
    }
    return count;
}

// Names of a function list: "name" each, joined by ",".
template <typename List>
std::string FunctionNames(const List& functions)
{
    std::string text;
    for (const auto& function : functions) {
        text += (text.empty() ? "" : ",") + function->name;
    }
    return text;
}

// One ECU as text: "name[*]" (the star for a base variant), then per class
// "|class:" and its services, each "service(request names)" and, when it
// has sessions, "{s1 s2}".
inline std::string Describe(const CECU& ecu)
{
    std::string text = ecu.shortName + (ecu.isBaseVariant ? "*" : "");
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        text += "|" + functionalClass->name + ":";
        bool first = true;
        for (const auto& service : functionalClass->GetServices()) {
            text += (first ? "" : ",") + service->name + "(" + FunctionNames(service->GetRequests()) + ")";
            first = false;
            if (!service->allowedSessions.empty()) {
                text += "{";
                for (size_t i = 0; i < service->allowedSessions.size(); ++i) {
                    text += (i == 0 ? "" : " ") + std::to_string(service->allowedSessions[i]);
                }
                text += "}";
            }
        }
    }
    return text;
}

inline std::vector<std::string> DescribeAll(const CDiagnoseLib& library)
{
    std::vector<std::string> ecus;
    for (const auto& ecu : library.GetEcus()) {
        ecus.push_back(Describe(*ecu));
    }
    return ecus;
}

// An ODX document with one container "C" (ID "DLC") holding the text.
inline std::string OdxDocument(const std::string& layers, const std::string& version = "2.2.0",
                               const std::string& containerId = "DLC")
{
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"" + version + "\"><DIAG-LAYER-CONTAINER ID=\"" +
           containerId + "\"><SHORT-NAME>C</SHORT-NAME>" + layers + "</DIAG-LAYER-CONTAINER></ODX>";
}

} // namespace odxtest
