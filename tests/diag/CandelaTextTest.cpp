// The CANdela reader's language texts and the numbers of its attributes.
#include "diag/CandelaReadContext.h"

#include "CandelaFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>

namespace {

// One row of the text test: a single element as XML and the text that must be taken from it.
struct TextCase {
    const char* name;
    const char* element;
    const char* expected;
};

// Among several TUV elements the last one in German wins; without a German one the first is taken,
// whatever its language. An empty paragraph still adds its separator, so a, nothing and c give two
// CR LF in a row.
const TextCase kTextCases[] = {
    {"English then German gives German",
     "<NAME><TUV xml:lang='en-US'>Read</TUV><TUV xml:lang='de-DE'>Lesen</TUV></NAME>", "Lesen"},
    {"English and French give the first",
     "<NAME><TUV xml:lang='en-US'>Read</TUV><TUV xml:lang='fr-FR'>Lire</TUV></NAME>", "Read"},
    {"two German give the second",
     "<NAME><TUV xml:lang='de-DE'>Lesen</TUV><TUV xml:lang='de-AT'>Auslesen</TUV></NAME>", "Auslesen"},
    {"two child elements are joined by CR LF",
     "<NAME><TUV xml:lang='de-DE'><PARA>erste</PARA><PARA>zweite</PARA></TUV></NAME>", "erste\r\nzweite"},
    {"grandchildren contribute one by one",
     "<DESC><TUV xml:lang='de-DE'><PARA><FC>a</FC><FC>b</FC></PARA><PARA><FC>c</FC></PARA></TUV></DESC>",
     "a\r\nb\r\nc"},
    {"an empty contribution still separates",
     "<DESC><TUV xml:lang='de-DE'><PARA><FC>a</FC></PARA><PARA><FC></FC></PARA><PARA><FC>c</FC></PARA></TUV></DESC>",
     "a\r\n\r\nc"},
    {"plain text without TUV is no text", "<NAME>Lesen</NAME>", ""},
    {"TUV without language is taken when none matches", "<NAME><TUV>Lesen</TUV></NAME>", "Lesen"},
    {"entities of the text are decoded", "<NAME><TUV xml:lang='de'>a &lt;b&gt;</TUV></NAME>", "a <b>"},
};

class CandelaTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CandelaTextTest, TakesTheTextOfThePreferredLanguage)
{
    const std::unique_ptr<NanoXML> element = diagtest::ParseCandela(GetParam().element);
    // Called without a language, which has to mean German for the rows above to hold.
    EXPECT_EQ(GetCandelaText(element.get()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CandelaTextTest, testing::ValuesIn(kTextCases),
                         diagtest::CandelaCaseName<TextCase>);

TEST(CandelaText, NullElementsGiveEmptyTexts)
{
    // Callers may pass the result of a failed look-up straight on: a null element counts as one
    // without text.
    EXPECT_EQ(GetCandelaText(nullptr), "");
    EXPECT_EQ(CollectCandelaText(nullptr), "");
    EXPECT_EQ(GetCandelaChildText(nullptr, "QUAL"), "");
    const std::unique_ptr<NanoXML> element = diagtest::ParseCandela("<X><QUAL>q</QUAL></X>");
    // The text of QUAL is taken directly, without a TUV around it. GetCandelaText would give
    // nothing for such an element.
    EXPECT_EQ(GetCandelaChildText(element.get(), "QUAL"), "q");
    EXPECT_EQ(GetCandelaChildText(element.get(), "NAME"), "");
}

TEST(CandelaText, TheLanguageIsFoundAsAPartOfTheValue)
{
    // US is found inside en-US, so the comparison is not tied to the start of the value. For it,
    // which matches neither element, the first TUV is the fallback.
    const std::unique_ptr<NanoXML> element =
        diagtest::ParseCandela("<NAME><TUV xml:lang='en-US'>Read</TUV><TUV xml:lang='de-DE'>Lesen</TUV></NAME>");
    EXPECT_EQ(GetCandelaText(element.get(), "en"), "Read");
    EXPECT_EQ(GetCandelaText(element.get(), "US"), "Read");
    EXPECT_EQ(GetCandelaText(element.get(), "it"), "Read");
}

// The largest value that the strict reader accepts; 4294967296, one more, must be refused.
constexpr uint32_t kMax32 = std::numeric_limits<uint32_t>::max();

TEST(CandelaNumbers, RealsOfAttributes)
{
    // The number at the start of the text counts and the rest is ignored, so 3abc gives 3. Text
    // without a number gives 0, and so do an overflow such as 1e999 and nan, which keeps infinity
    // and NaN out of the results.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0}, {"x", 0.0}, {"1.5", 1.5}, {" -0.25", -0.25}, {"+2e3", 2000.0}, {"1E-2", 0.01}, {"3abc", 3.0},
        {"1e999", 0.0}, {"nan", 0.0},
    };
    for (const auto& test : cases) {
        EXPECT_DOUBLE_EQ(ReadCandelaReal(test.text), test.value) << '"' << test.text << '"';
    }
}

TEST(CandelaNumbers, StrictUnsignedTakesDigitsWithin32BitsOnly)
{
    // The 7 in the failing rows is the value set before the call: a refused text must leave the
    // variable as it was. Unlike the reader of reals, this one refuses leading blanks, signs and
    // trailing letters.
    const struct {
        const char* text;
        bool read;
        uint32_t value;
    } cases[] = {
        {"255", true, 255}, {"4294967295", true, kMax32}, {"0", true, 0}, {"", false, 7}, {"12x", false, 7},
        {" 12", false, 7}, {"-1", false, 7}, {"99999999999", false, 7}, {"4294967296", false, 7},
    };
    for (const auto& test : cases) {
        // Set anew for each row, so that a value from an earlier row cannot pass for an untouched
        // one.
        uint32_t value = 7;
        EXPECT_EQ(ReadCandelaStrictUnsigned(test.text, value), test.read) << '"' << test.text << '"';
        EXPECT_EQ(value, test.value) << '"' << test.text << '"';
    }
}

TEST(CandelaNumbers, SizesAreClampedWithAWarning)
{
    const std::unique_ptr<NanoXML> element =
        diagtest::ParseCandela("<CVALUETYPE bl='8' minsz='-3' maxsz='70000' empty=''/>");
    CandelaBuildState state;
    // No document is needed to read sizes. The scope is opened only to make state the place where
    // the warnings go.
    CandelaContextScope scope(nullptr, &state);
    // The first text is quoted in the warnings to say what the size belongs to.
    const CandelaLabel label{"data type \"t\"", nullptr};
    uint32_t value = 5;
    EXPECT_TRUE(ReadCandelaSize(*element, "bl", 65535, label, value));
    EXPECT_EQ(value, 8u);
    EXPECT_TRUE(ReadCandelaSize(*element, "maxsz", 65535, label, value));
    // A size beyond the limit still counts as read: 70000 becomes 65535 and -3 becomes 0, both
    // with a result of true.
    EXPECT_EQ(value, 65535u);
    EXPECT_TRUE(ReadCandelaSize(*element, "minsz", 65535, label, value));
    EXPECT_EQ(value, 0u);
    // Back to 5, so that the two failing calls can be seen to leave the value alone.
    value = 5;
    EXPECT_FALSE(ReadCandelaSize(*element, "empty", 65535, label, value));
    EXPECT_FALSE(ReadCandelaSize(*element, "absent", 65535, label, value));
    EXPECT_EQ(value, 5u);
    // The lines follow the order of the calls, maxsz before minsz. The size within its range and
    // the empty and absent attributes add no warning.
    EXPECT_EQ(state.Log(),
              "CANDELA Warning: \"maxsz\" 70000 of data type \"t\" is beyond 65535 and taken as 65535\r\n"
              "CANDELA Warning: \"minsz\" -3 of data type \"t\" is negative and taken as 0\r\n");
}

TEST(CandelaContext, IsEmptyOutsideAVariantAndOpensOnTheFirstDocument)
{
    // The traps are an id used twice, an empty id, a template of another class before the ftm one,
    // and a second ECUDOC with a section that the first one lacks.
    const std::unique_ptr<NanoXML> root = diagtest::ParseCandela(
        "<CANDELA><ECUDOC><DATATYPES><IDENT id='a'/><IDENT id='a'/><IDENT id=''/></DATATYPES>"
        "<DCLTMPLS><DCLTMPL id='x' cls='other'/><DCLTMPL id='f' cls='ftm'/></DCLTMPLS><ECU/></ECUDOC>"
        "<ECUDOC><PROTOCOLSERVICES/></ECUDOC></CANDELA>");
    {
        // The block ends the scope before the checks further down, which rely on its destructor
        // having emptied the current context.
        CandelaContextScope scope(root.get(), nullptr);
        const CandelaReadContext& context = CandelaReadContext::Current();
        EXPECT_EQ(&scope.Context(), &context);
        EXPECT_NE(context.Ecu, nullptr);
        EXPECT_NE(context.Templates, nullptr);
        ASSERT_NE(context.FaultMemoryTemplate, nullptr);
        // Chosen by cls='ftm', so the first template, x, is passed over.
        EXPECT_EQ(context.FaultMemoryTemplate->GetAttribute("id"), "f");
        EXPECT_TRUE(context.IsDataTypeMode());
        EXPECT_EQ(context.DtcStatusMask, nullptr);
        EXPECT_EQ(context.ProtocolServices, nullptr); // only the first ECUDOC counts
        // Of two elements with the same id the first in the document is found. The chain leads
        // from ECUDOC through DATATYPES to the first IDENT.
        EXPECT_EQ(context.FindDataType("a"), root->GetChild(0)->GetChild(0)->GetChild(0));
        // An empty id never matches, although the document has an IDENT with exactly that id.
        EXPECT_EQ(context.FindDataType(""), nullptr);
        EXPECT_EQ(context.FindDataType("b"), nullptr);
        // No build state was handed in, so the scope has to provide one itself.
        EXPECT_NE(context.build, nullptr);
    }
    const CandelaReadContext& context = CandelaReadContext::Current();
    EXPECT_EQ(context.Ecu, nullptr);
    EXPECT_EQ(context.Templates, nullptr);
    EXPECT_EQ(context.FaultMemoryTemplate, nullptr);
    EXPECT_EQ(context.DataTypes, nullptr);
    EXPECT_EQ(context.build, nullptr);
    EXPECT_FALSE(context.IsDataTypeMode());
    // The document is still alive here, but look-ups go through the context and must fail once the
    // scope is closed.
    EXPECT_EQ(context.FindDataType("a"), nullptr);
}

TEST(CandelaContext, TemplateAndProtocolServiceLookupsFindWhatASearchOfTheSubtreeFinds)
{
    // Children before grandchildren, then each descendant's children in
    // document order; a SHPROXY look-up passes over other elements of the id.
    const std::unique_ptr<NanoXML> root = diagtest::ParseCandela(
        "<CANDELA><ECUDOC><DCLTMPLS>"
        "<GROUP><SUB><DCLSRVTMPL id='u'/><X id='p'/></SUB><DCLSRVTMPL id='t'/></GROUP>"
        "<DCLSRVTMPL id='t'/><GROUP><DCLSRVTMPL id='u'/><SHPROXY id='p'/><SHPROXY id='q'/></GROUP>"
        "</DCLTMPLS><PROTOCOLSERVICES><PROTOCOLSERVICE id='s'><PROTOCOLSERVICE id='n'/></PROTOCOLSERVICE>"
        "<PROTOCOLSERVICE id='s'/></PROTOCOLSERVICES><ECU/></ECUDOC></CANDELA>");
    CandelaContextScope scope(root.get(), nullptr);
    const CandelaReadContext& context = scope.Context();
    ASSERT_NE(context.Templates, nullptr);
    ASSERT_NE(context.ProtocolServices, nullptr);
    // Each look-up is compared with a plain search of the tree. The last argument 1 makes that
    // search go down the subtree, and 0 keeps it to direct children.
    for (const char* id : {"t", "u", "p", "q", "missing"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(context.FindTemplate(id), context.Templates->FindChildByAttribute("", "id", id, 1));
        EXPECT_EQ(context.FindTemplate(id, true), context.Templates->FindChildByAttribute("SHPROXY", "id", id, 1));
        EXPECT_EQ(context.FindProtocolService(id), context.ProtocolServices->FindChildByAttribute("", "id", id, 0));
    }
    // The direct child wins over the t inside the first GROUP, even though that one stands earlier
    // in the document.
    EXPECT_EQ(context.FindTemplate("t"), context.Templates->GetChild(1));
    // Below the children, the first GROUP is searched to its full depth before the second. The u
    // three levels down is therefore found ahead of the shallower one in the last GROUP.
    EXPECT_EQ(context.FindTemplate("u"), context.Templates->GetChild(0)->GetChild(0)->GetChild(0));
    EXPECT_EQ(context.FindTemplate("p")->GetName(), "X");
    EXPECT_EQ(context.FindTemplate("p", true)->GetName(), "SHPROXY");
    EXPECT_EQ(context.FindProtocolService("s"), context.ProtocolServices->GetChild(0));
    // The element n lies inside another PROTOCOLSERVICE, and protocol services are looked up among
    // direct children only.
    EXPECT_EQ(context.FindProtocolService("n"), nullptr);
    EXPECT_EQ(context.FindTemplate(""), nullptr);
    EXPECT_EQ(context.FindProtocolService(""), nullptr);
}

} // namespace
