// Helpers of the ARXML tests: small documents written as text, parsed with
// a reference index, or loaded through a file object from a temporary file.
#pragma once

#include "support/TemporaryFolder.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arxmltest {

// An AUTOSAR element declaring the release-4 schema AUTOSAR_4-2-2.xsd around
// the packages.
inline std::string Autosar4(const std::string& packages)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd\">\n<AR-PACKAGES>\n" +
           packages + "</AR-PACKAGES>\n</AUTOSAR>\n";
}

// An AUTOSAR element declaring the release-3 schema AUTOSAR_3-2-3.xsd around
// the top-level packages.
inline std::string Autosar3(const std::string& packages)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/3.2.3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://autosar.org/3.2.3 AUTOSAR_3-2-3.xsd\">\n<TOP-LEVEL-PACKAGES>\n" +
           packages + "</TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// An AR-PACKAGE with that short name whose ELEMENTS hold the elements.
inline std::string Package(const std::string& name, const std::string& elements)
{
    return "<AR-PACKAGE><SHORT-NAME>" + name + "</SHORT-NAME><ELEMENTS>" + elements + "</ELEMENTS></AR-PACKAGE>\n";
}

// A reference element of that tag, DEST and path.
inline std::string Ref(const std::string& tag, const std::string& dest, const std::string& path)
{
    return "<" + tag + " DEST=\"" + dest + "\">" + path + "</" + tag + ">";
}

// An element of that tag with a SHORT-NAME and further content.
inline std::string Named(const std::string& tag, const std::string& name, const std::string& content = "")
{
    return "<" + tag + "><SHORT-NAME>" + name + "</SHORT-NAME>" + content + "</" + tag + ">";
}

// Parses text into a new document whose elements pass through the index.
inline std::unique_ptr<NanoXML> ParseIndexed(const std::string& text, ArxmlRefs& refs)
{
    auto document = std::make_unique<NanoXML>();
    document->SetElementCallback([&refs](NanoXML* element) { refs.OnElement(element); });
    std::size_t length = text.size();
    document->Parse(text.data(), false, length, 0, 0);
    return document;
}

// The references the index collected, in order.
inline std::vector<NanoXML*> CollectedReferences(const ArxmlRefs& refs)
{
    std::vector<NanoXML*> references;
    for (size_t i = 0; i < refs.GetReferenceCount(); ++i) {
        references.push_back(refs.GetReference(i));
    }
    return references;
}

// Writes the text to a file of a temporary folder and loads it into file.
inline bool LoadText(NetConfigArxmlFile& file, const std::string& text, const std::string& name = "fixture.arxml")
{
    testsupport::TemporaryFolder folder;
    return file.Load(folder.Write(name, text).c_str());
}

// The signals of a PDU as "name start size order", in the PDU's order; each
// signal names the PDU it is listed in.
inline std::vector<std::string> SignalsOf(const IArxmlPdu& pdu)
{
    std::vector<std::string> signals;
    for (size_t i = 0; i < pdu.GetSignalCount(); ++i) {
        const IArxmlSignal& signal = *pdu.GetSignal(i);
        signals.push_back(std::string(signal.GetName()) + " " + std::to_string(signal.GetStartBit()) + " " +
                          std::to_string(signal.GetBitSize()) + " " + std::string(1, signal.GetByteOrder()));
        EXPECT_EQ(signal.GetPdu(), &pdu);
    }
    return signals;
}

} // namespace arxmltest
