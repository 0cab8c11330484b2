// "&#xHH;" (HH 80-FF) is our writer's form of a byte that is no UTF-8, and a
// parse of our own files turns it back into the byte. A parse into an
// element marked as another tool's character data (NanoXmlFlags::XmlText)
// keeps the reference, which GetText decodes as the character U+00HH.
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ParsedText(const std::string& data, bool foreign)
{
    NanoXML document;
    if (foreign) {
        document.SetFlags(NanoXmlFlags::XmlText);
        document.SetElementCallback([](NanoXML* element) { element->SetFlags(NanoXmlFlags::XmlText); });
    }
    std::size_t length = data.size();
    document.Parse(data.data(), false, length, 0, 0);
    NanoXML::TakeLog();
    const NanoXML* unit = document.FindChild("UNIT");
    return unit != nullptr ? unit->GetText() : std::string("(no UNIT)");
}

TEST(NanoXmlForeignByteReference, OwnFilesKeepTheByteForeignFilesTheCharacter)
{
    const std::string data = "<R><UNIT>&#xB0;C &#xE4; &#xe4; &#228;</UNIT></R>";
    EXPECT_EQ(ParsedText(data, false), "\xB0" "C \xE4 &#xe4; &#228;");
    EXPECT_EQ(ParsedText(data, true), "\xC2\xB0" "C \xC3\xA4 \xC3\xA4 \xC3\xA4");
}

TEST(NanoXmlForeignByteReference, TextAfterAChildToo)
{
    EXPECT_EQ(ParsedText("<R><UNIT><X/>&#xB0;</UNIT></R>", true), "\xC2\xB0");
    EXPECT_EQ(ParsedText("<R><UNIT><X/>&#xB0;</UNIT></R>", false), "\xB0");
}

} // namespace
