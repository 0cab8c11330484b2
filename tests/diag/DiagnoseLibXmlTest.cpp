// The DiagnoseLib XML: the root and its statistics, the element tree and its
// attributes, the sort, the readers' rules and a full round trip.
#include "diag/CDiagnoseLib.h"
#include "diag/DiagnoseLibXml.h"
#include "quarvel/DiagTypes.h"

#include "DiagModelCompare.h"
#include "DiagSampleModel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::TemporaryFolder;

// Binary mode keeps the CR LF pairs of a saved file as they are, which the exact comparison of its
// text needs. A file that cannot be opened gives an empty string and no error, so the tests assert
// that the save succeeded before they read.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True when xmllint accepts the file (or is not installed).
bool WellFormed(const std::string& path)
{
    // A nonzero exit status of this probe ends the check with true. On a machine without xmllint
    // the expectations on well-formedness therefore say nothing about the file, and only the text
    // comparisons and the reloads judge it.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        return true;
    }
    // The single quotes carry a path with spaces through the shell unbroken; the path itself must
    // hold no single quote. The exit status 0 means that xmllint parsed the whole file.
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

// The file text with the creation date and the three times blanked.
std::string WithoutDateAndTimes(std::string text)
{
    // The attribute's name is captured and put back, and only its value is dropped: timeXml="12"
    // becomes timeXml="". A comparison afterwards still notices when one of the four attributes is
    // missing, renamed or moved. Being static, the pattern is compiled once.
    static const std::regex variable(R"re((dateCreated|timeXml|timeCdd|timeOdx)="[^"]*")re");
    return std::regex_replace(text, variable, "$1=\"\"");
}

// Looks at the direct children only and keeps their document order, so one comparison with an
// expected vector checks the names, the number and the order together.
std::vector<std::string> ChildNames(const NanoXML& element)
{
    std::vector<std::string> names;
    for (const NanoXML* child : element.GetChildren()) {
        names.push_back(child->GetName().str());
    }
    return names;
}

// "name=value" of every attribute, in order.
std::vector<std::string> Attributes(const NanoXML& element)
{
    // The value is taken as the element holds it in memory. For text with markup characters that
    // is the escaped form, as the check of defaultValueStr further down shows.
    std::vector<std::string> attributes;
    for (size_t i = 0; i < element.GetAttributeCount(); ++i) {
        attributes.push_back(element.GetAttributeName(i) + "=" + element.GetAttributeValue(i));
    }
    return attributes;
}

// A library whose one ECU has one class with the services given.
CECU& OneEcu(CDiagnoseLib& library)
{
    // Appends only an ECU named "E"; classes and services are added by the caller. The library
    // takes the ownership, so the reference must not be used after the library is gone.
    return *library.AppendEcu(std::make_unique<CECU>("E"));
}

// Fixes the smallest document byte for byte. An empty library already reports 3 for
// totalParamsCount with no element below the root, and the next test counts on from that base.
TEST(DiagnoseLibXml, EmptyModelSavedWhole)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    const std::string path = folder.File("all.xml");
    ASSERT_TRUE(library.SaveAll(path.c_str()));
    const std::string text = ReadFile(path);
    // CR LF follows the declaration only: the root closes itself when it has no children, and no
    // line end comes after it.
    EXPECT_EQ(WithoutDateAndTimes(text),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<DiagnoseLib version=\"03.10\" dateCreated=\"\" totalSubCount=\"0\" totalParamsCount=\"3\" "
              "timeXml=\"\" timeCdd=\"\" timeOdx=\"\"/>");
    // The comparison above blanked the date and the times, so their form is checked here on the
    // untouched text: a date as 2001-02-03 04:05:06, and three times of 0 in a library that has
    // read no document.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(dateCreated="\d{4}-\d\d-\d\d \d\d:\d\d:\d\d")")));
    EXPECT_NE(text.find("timeXml=\"0\" timeCdd=\"0\" timeOdx=\"0\""), std::string::npos);
    EXPECT_TRUE(WellFormed(path));
    EXPECT_STREQ(library.GetLog(), "");
}

TEST(DiagnoseLibXml, StatisticsCountElementsAndAttributes)
{
    CDiagnoseLib library;
    OneEcu(library).isBaseVariant = true;
    // The result is the root element itself, so its attributes can be read directly.
    // CreateServiceXml and CreateFunctionalClassXml give a holder instead, whose first child is
    // the element asked for.
    std::unique_ptr<NanoXML> document = library.CreateDiagnoseLibXml();
    // ECU: shortName and isJobFile.
    EXPECT_EQ(document->GetAttribute("totalSubCount"), "1");
    // The 3 of the empty model plus the two attributes of the ECU give 5. An attribute added to
    // the ECU's element changes this number too.
    EXPECT_EQ(document->GetAttribute("totalParamsCount"), "5");
    // Without an element to put the counts on, the function reports failure and must not
    // dereference the pointer.
    EXPECT_FALSE(AddDiagnoseLibStatistics(library, nullptr));
}

// Shows which parts of a service are written when they hold nothing. The two response groups are
// left out, while SessionsAllowed is written even without a session.
TEST(DiagnoseLibXml, ServiceWithOneRequest)
{
    CDiagnoseLib library;
    CECU& ecu = OneEcu(library);
    CUDSService* service = ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("C"))
                               ->AddService(std::make_unique<CUDSService>("S"));
    service->AddRequest(std::make_unique<CUDSFunction>(service))->name = "RQ";
    std::unique_ptr<NanoXML> document = library.CreateServiceXml(service);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ChildNames(*document), (std::vector<std::string>{"Service"}));
    const NanoXML& written = *document->GetChild(0);
    // A new service is mandatory and active, and both flags are written even though they have
    // their initial values. The qualifier, which was not set, leaves no attribute.
    EXPECT_EQ(Attributes(written), (std::vector<std::string>{"name=S", "isMandatory=1", "isActive=1"}));
    EXPECT_EQ(ChildNames(written), (std::vector<std::string>{"Requests", "SessionsAllowed"}));
    EXPECT_EQ(written.GetChild(1)->GetChildCount(), 0u);
    EXPECT_EQ(ChildNames(*written.GetChild(0)), (std::vector<std::string>{"Function"}));
}

TEST(DiagnoseLibXml, ServicesAndFunctionsKeepTheModelsOrder)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    CFunctionalClass* functionalClass =
        OneEcu(library).AddFunctionalClass(std::make_unique<CFunctionalClass>("C"));
    // The names are neither sorted nor unique. A writer that sorted the services, or kept them in
    // a map by name, would change the order or lose one of the two "Read" entries.
    for (const char* name : {"Write", "Read", "Read"}) {
        CUDSService* service = functionalClass->AddService(std::make_unique<CUDSService>(name));
        // Descending on purpose, as "Z" before "A" is below: sorting at any of these levels would
        // show up in the checks.
        service->allowedSessions = {3, 1};
        for (const char* function : {"Z", "A"}) {
            service->AddRequest(std::make_unique<CUDSFunction>(service))->name = function;
            service->AddPositiveResponse(std::make_unique<CUDSFunction>(service))->name = function;
            service->AddNegativeResponse(std::make_unique<CUDSFunction>(service))->name = function;
        }
    }
    // The two "Read" services cannot be told apart by name, so the qualifiers mark which of them
    // was added first.
    functionalClass->GetServices()[1]->qualifier = "first";
    functionalClass->GetServices()[2]->qualifier = "second";
    std::unique_ptr<NanoXML> document = library.CreateFunctionalClassXml(functionalClass);
    const NanoXML& written = *document->GetChild(0);
    EXPECT_EQ(ChildNames(written), (std::vector<std::string>{"Service", "Service", "Service"}));
    EXPECT_EQ(written.GetChild(0)->GetAttribute("name"), "Write");
    EXPECT_EQ(written.GetChild(1)->GetAttribute("qual"), "first");
    EXPECT_EQ(written.GetChild(2)->GetAttribute("qual"), "second");
    const NanoXML& service = *written.GetChild(1);
    // The order of the groups is fixed by the writer: requests, positive responses, negative
    // responses, and the sessions last. The checks by index below depend on it.
    EXPECT_EQ(ChildNames(service),
              (std::vector<std::string>{"Requests", "PositiveResponses", "NegativeResponses", "SessionsAllowed"}));
    EXPECT_EQ(service.GetChild(0)->GetChild(0)->GetAttribute("name"), "Z");
    EXPECT_EQ(service.GetChild(3)->GetChild(0)->GetAttribute("id"), "3");

    // Writing a service alone must keep the order as well. The path goes from the holder to
    // Service, to Requests and to its first Function.
    std::unique_ptr<NanoXML> single = library.CreateServiceXml(functionalClass->GetServices()[0].get());
    EXPECT_EQ(single->GetChild(0)->GetChild(0)->GetChild(0)->GetAttribute("name"), "Z");

    const std::string path = folder.File("class.xml");
    EXPECT_TRUE(library.SaveFunctionalClass(path.c_str(), functionalClass));
    EXPECT_TRUE(WellFormed(path));
}

TEST(DiagnoseLibXml, ParameterAttributesAndChildren)
{
    auto param = std::make_unique<CParam>(nullptr, nullptr, "");
    std::unique_ptr<NanoXML> plain = param->WriteXml();
    // A parameter without a name or a value writes neither attribute, but these twelve are written
    // even for a fresh object, and so is an empty ValueTable. The coding test below relies on this
    // number when it skips them.
    EXPECT_EQ(Attributes(*plain),
              (std::vector<std::string>{"bitLength=0", "bitPosition=0", "bytePosition=0", "bitMask=0",
                                        "arraySizeMin=1", "arraySizeMax=1", "typeSigned=0", "isVisible=1", "isKey=0",
                                        "isConditional=0", "isVariableLength=0", "isOptional=0"}));
    EXPECT_EQ(ChildNames(*plain), (std::vector<std::string>{"ValueTable"}));

    param->name = "P";
    param->bitLength = 12;
    // A negative position has to come out as "-1"; written as an unsigned number it would read
    // 4294967295.
    param->bitPosition = -1;
    param->arraySizeMax = 4;
    param->isConditional = true;
    param->valueStr = "5";
    param->AddVTabValue(std::make_unique<CVTabValue>("on", 1, 2));
    param->AddChild(std::make_unique<CParam>(nullptr, nullptr, "child"));
    // The lengths 8 and 16 both differ from the parameter's own 12. If writing left one of the
    // cases selected, the check of bitLength at the end would find 8 or 16.
    param->AddCase(std::make_unique<CParam>(nullptr, nullptr, "case0"))->bitLength = 8;
    param->AddCase(std::make_unique<CParam>(nullptr, nullptr, "case1"))->bitLength = 16;
    std::unique_ptr<NanoXML> full = param->WriteXml();
    EXPECT_EQ(full->GetAttribute("name"), "P");
    EXPECT_EQ(full->GetAttribute("valueStr"), "5");
    EXPECT_EQ(full->GetAttribute("bitLength"), "12");
    EXPECT_EQ(full->GetAttribute("bitPosition"), "-1");
    // The test sets neither the mask nor isVariableLength; both come out derived. Twelve bits give
    // a mask of 2^12 - 1 = 4095.
    EXPECT_EQ(full->GetAttribute("bitMask"), "4095");
    EXPECT_EQ(full->GetAttribute("isVariableLength"), "1");
    // A plain child stands directly below its parameter, whereas the cases are gathered in a
    // ConditionalParams element, so that a reader can tell the two kinds apart.
    EXPECT_EQ(ChildNames(*full), (std::vector<std::string>{"ValueTable", "Param", "ConditionalParams"}));
    EXPECT_EQ(Attributes(*full->GetChild(0)->GetChild(0)),
              (std::vector<std::string>{"text=on", "rangeStart=1", "rangeEnd=2"}));
    EXPECT_EQ(ChildNames(*full->GetChild(2)), (std::vector<std::string>{"Param", "Param"}));
    // Writing selected each case, and the parameter is as it was.
    EXPECT_EQ(param->bitLength, 12u);
    EXPECT_EQ(param->valueStr, "5");
}

// The coding attributes are optional in the document: the writer leaves out those at their
// default, and the reader must put the default back where one is absent. The test covers both
// directions, first with values set and then with the attributes missing or unusable.
TEST(DiagnoseLibXml, CodingAttributesOnlyWhereTheyDifferFromTheDefault)
{
    CParam param(nullptr, nullptr, "P");
    param.byteOrder = 2;
    param.dataTypeCode = 5;
    param.displayFormat = 2;
    param.Coding().linearConversion = 1;
    param.Coding().factor = 0.1;
    // The divisor is left alone here, so it must be missing from the written attributes and still
    // read back as 1.0.
    param.Coding().offset = -40.0;
    param.Coding().lowerLimit = 1;
    param.Coding().upperLimit = 250;
    // The blank and the markup characters check that the value is escaped in the element and comes
    // back unescaped.
    param.defaultValueStr = "7 <&>";
    param.fieldKind = ParamFieldKind::ZeroTerminated;
    param.numberCoding = ParamNumberCoding::SignMagnitude;
    param.isBitStream = true;
    std::unique_ptr<NanoXML> written = param.WriteXml();
    std::vector<std::string> attributes = Attributes(*written);
    // Thirteen are the name and the twelve attributes that are written in any case. An attribute
    // added to that fixed set moves the cut, and this number must then grow with it.
    attributes.erase(attributes.begin(), attributes.begin() + 13); // name and the specified ones
    EXPECT_EQ(attributes, (std::vector<std::string>{"byteOrder=2", "dataTypeCode=5", "displayFormat=2",
                                                    "linearConversion=1", "factor=0.1", "offset=-40",
                                                    "lowerLimit=1", "upperLimit=250",
                                                    "defaultValueStr=7 &lt;&amp;&gt;", "fieldKind=1",
                                                    "numberCoding=4", "bitStream=1"}));
    CParam read(nullptr, nullptr, "");
    // Reads from the element in memory, with no text in between. The target starts with an empty
    // name and default coding, so what the checks find came from the attributes.
    ASSERT_TRUE(read.ReadXml(written.get()));
    EXPECT_EQ(read.byteOrder, 2u);
    EXPECT_EQ(read.dataTypeCode, 5u);
    EXPECT_EQ(read.displayFormat, 2u);
    EXPECT_EQ(read.GetCoding().linearConversion, 1u);
    // An exact comparison of doubles is meant here: the written text must lead back to the same
    // double, not to one close by.
    EXPECT_EQ(read.GetCoding().factor, 0.1);
    EXPECT_EQ(read.GetCoding().divisor, 1.0);
    EXPECT_EQ(read.GetCoding().offset, -40.0);
    EXPECT_EQ(read.GetCoding().lowerLimit, 1u);
    EXPECT_EQ(read.GetCoding().upperLimit, 250u);
    EXPECT_EQ(read.defaultValueStr, "7 <&>");
    EXPECT_EQ(read.fieldKind, ParamFieldKind::ZeroTerminated);
    EXPECT_EQ(read.numberCoding, ParamNumberCoding::SignMagnitude);
    EXPECT_TRUE(read.isBitStream);
    // The outputs start at 0, which is neither the expected factor nor the expected offset, so the
    // checks also show that the call filled them in.
    double factor = 0;
    double divisor = 0;
    double offset = 0;
    EXPECT_EQ(read.GetLinearScaling(&factor, &divisor, &offset), 1u);
    EXPECT_EQ(factor, 0.1);
    EXPECT_EQ(offset, -40.0);

    // Without them (as every document written before has it) and with values
    // that are no numbers, a parameter reads the defaults, also over earlier values.
    NanoXML plain;
    // The reader refuses an element of another name, so the name is needed before any attribute is
    // looked at.
    plain.name = "Param";
    plain.SetAttribute("byteOrder", "x");
    plain.SetAttribute("factor", "");
    // The kind 10 and the coding 5 are numbers, but none the reader knows. They must fall back to
    // a valid enumerator and not be cast into the field as they are.
    plain.SetAttribute("fieldKind", "10");
    plain.SetAttribute("numberCoding", "5");
    // The object still holds the values read before, such as byteOrder 2 and the offset -40.
    // Reading has to reset what the element lacks, or a reused parameter would mix two documents.
    ASSERT_TRUE(read.ReadXml(&plain));
    EXPECT_EQ(read.fieldKind, ParamFieldKind::Fixed) << "a kind this reader does not know is a fixed field";
    EXPECT_EQ(read.numberCoding, ParamNumberCoding::Binary) << "a coding this reader does not know is binary";
    EXPECT_FALSE(read.isBitStream);
    EXPECT_EQ(read.byteOrder, 1u);
    EXPECT_EQ(read.dataTypeCode, 0u);
    EXPECT_EQ(read.displayFormat, 0u);
    EXPECT_EQ(read.GetCoding().linearConversion, 0u);
    EXPECT_EQ(read.GetCoding().factor, 1.0);
    // The default offset is 1.0 and not 0, just as byteOrder starts at 1. A change of these
    // defaults changes the meaning of documents that leave the attributes out.
    EXPECT_EQ(read.GetCoding().offset, 1.0);
    EXPECT_EQ(read.GetCoding().lowerLimit, 0u);
    EXPECT_EQ(read.GetCoding().upperLimit, 0u);
    EXPECT_EQ(read.defaultValueStr, "");
}

// The codes are numbers of 32 bits in the document, and read back as written.
TEST(DiagnoseLibXml, CodesKeepTheirWholeRange)
{
    CParam param(nullptr, nullptr, "P");
    // Each value is chosen to fail in a narrower type: 256 becomes 0 in 8 bits, 65536 becomes 0 in
    // 16 bits, and 4294967295 does not fit a signed number of 32 bits.
    param.byteOrder = 256;
    param.dataTypeCode = 65536;
    param.displayFormat = 4294967295u;
    std::unique_ptr<NanoXML> written = param.WriteXml();
    EXPECT_EQ(written->GetAttribute("byteOrder"), "256");
    EXPECT_EQ(written->GetAttribute("dataTypeCode"), "65536");
    EXPECT_EQ(written->GetAttribute("displayFormat"), "4294967295");
    CParam read(nullptr, nullptr, "");
    ASSERT_TRUE(read.ReadXml(written.get()));
    EXPECT_EQ(read.GetByteOrder(), 256u);
    EXPECT_EQ(read.GetDataTypeCode(), 65536u);
    EXPECT_EQ(read.GetDisplayFormat(), 4294967295u);
}

TEST(DiagnoseLibXml, EcuDtcAndExternalDocumentAttributes)
{
    CECU ecu("Gateway");
    ecu.isBaseVariant = true;
    // Set only to show that it leaves no trace: the attributes checked below are just the name and
    // the flag, and isBaseVariant is written under the name isJobFile.
    ecu.xmlLocation = "not carried";
    ecu.AddDTC(std::make_unique<CDTC>());
    std::unique_ptr<NanoXML> written = ecu.WriteXml();
    EXPECT_EQ(Attributes(*written), (std::vector<std::string>{"shortName=Gateway", "isJobFile=1"}));
    const NanoXML& dtc = *written->GetChild(0);
    // An unnamed DTC has no name attribute, but its value, its level and an empty SDG element are
    // written all the same.
    EXPECT_EQ(Attributes(dtc), (std::vector<std::string>{"value=0", "level=0"}));
    EXPECT_EQ(ChildNames(dtc), (std::vector<std::string>{"SDG"}));
    EXPECT_EQ(dtc.GetChild(0)->GetChildCount(), 0u);

    CExtDocument document;
    document.fileName = "a.txt";
    std::unique_ptr<NanoXML> empty = document.WriteXml();
    EXPECT_EQ(Attributes(*empty), (std::vector<std::string>{"fileName=a.txt", "isJobFile=0", "contentLength=0"}));
    EXPECT_EQ(empty->GetText(), "");
    // The middle byte is zero, so the length must come from the number given and never from a
    // search for a terminator.
    auto content = std::make_unique<unsigned char[]>(3);
    content[0] = 'a';
    content[1] = 0;
    content[2] = 0xFF;
    document.SetContent(std::move(content), 3);
    // The bytes 61 00 FF are 24 bits, or four groups of six: 24, 16, 3 and 63, which Base64 writes
    // as Y, Q, D and /. Three bytes fill the groups exactly, so no padding follows.
    EXPECT_EQ(document.WriteXml()->GetText(), "YQD/");
}

TEST(DiagnoseLibXml, WholeModelKeepsTheModelsOrder)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    // Appended before the ECUs and yet expected after them in the document: the order is kept
    // within a kind, while the kinds follow each other in a fixed order.
    library.AppendExtDocument(std::make_unique<CExtDocument>());
    for (const char* name : {"Second", "First"}) {
        CECU& ecu = *library.AppendEcu(std::make_unique<CECU>(name));
        // The variable holds class "Z", which is added before "A"; its services "y" and "b" are
        // out of alphabetical order too. The same content goes into both ECUs, so their names
        // alone tell them apart.
        CFunctionalClass* last = ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("Z"));
        ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("A"));
        last->AddService(std::make_unique<CUDSService>("y"));
        last->AddService(std::make_unique<CUDSService>("b"));
        auto dtc = std::make_unique<CDTC>();
        dtc->name = "D";
        ecu.AddDTC(std::move(dtc));
    }
    std::unique_ptr<NanoXML> document = library.CreateDiagnoseLibXml();
    EXPECT_EQ(ChildNames(*document), (std::vector<std::string>{"ECU", "ECU", "ExtDocument"}));
    EXPECT_EQ(document->GetChild(0)->GetAttribute("shortName"), "Second");
    EXPECT_EQ(ChildNames(*document->GetChild(0)),
              (std::vector<std::string>{"FunctionalClass", "FunctionalClass", "DTC"}));
    EXPECT_EQ(document->GetChild(0)->GetChild(0)->GetAttribute("name"), "Z");

    // Read back, classes and services come in the order they had.
    const std::string path = folder.File("all.xml");
    ASSERT_TRUE(library.SaveAll(path.c_str()));
    NanoXML saved;
    ASSERT_TRUE(saved.LoadFile(path.c_str()));
    CDiagnoseLib restored;
    // Adopting only hands the document over; the model is there after Build. The object given is
    // the holder that LoadFile filled, with the DiagnoseLib element as its child.
    restored.AdoptDiagnoseLibElement(&saved);
    ASSERT_TRUE(restored.Build());
    // An empty string means that no difference was found. Otherwise the text describes it and
    // appears in the failure message.
    EXPECT_EQ(diagtest::DiffLibraries(library, restored), "");
    EXPECT_EQ(restored.GetEcus().at(0)->GetClassesAsRead().at(0)->GetServices().at(0)->name, "y");
}

// Goes from model to file, to model and to file again. The libraries are compared as objects and
// the files as text, so that a fault shared by the writer and the reader has less room to hide.
TEST(DiagnoseLibXml, SampleModelRoundTrip)
{
    TemporaryFolder folder;
    CDiagnoseLib original;
    diagtest::FillSampleModel(original);
    const std::string first = folder.File("first.xml");
    ASSERT_TRUE(original.SaveAll(first.c_str()));
    EXPECT_TRUE(WellFormed(first));

    NanoXML document;
    ASSERT_TRUE(document.LoadFile(first.c_str()));
    CDiagnoseLib restored;
    EXPECT_TRUE(restored.AdoptDiagnoseLibElement(&document));
    ASSERT_TRUE(restored.Build());
    EXPECT_EQ(diagtest::DiffLibraries(original, restored), "");

    const CECU& ecu = *restored.GetEcus().at(0);
    // The name holds quotes, angle brackets, an ampersand and the single byte E4, which is not
    // valid UTF-8 by itself. It must survive a file that declares UTF-8 and come back as the same
    // byte.
    EXPECT_STREQ(ecu.GetName(), "Engine \"E\" <1> & \xE4");
    // Reading fills only the classes as read. The grouped view stays empty, and the flag for it
    // stays off.
    EXPECT_TRUE(ecu.GetGroupedClasses().empty());
    EXPECT_FALSE(ecu.groupBySid);
    const CUDSService& service = *ecu.GetClassesAsRead().at(1)->GetServices().at(1);
    EXPECT_EQ(service.allowedSessions, (std::vector<uint8_t>{1, 3}));
    EXPECT_STREQ(service.GetRequests().at(0)->GetName(), "RQ \"read\" <all> & \xE4");
    // Every parameter reads back with its byte order, and no function or
    // parameter lost its owner.
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        for (const auto& read : functionalClass->GetServices()) {
            // The owner of a function must be the very service that was read, and the owner of a
            // parameter its function. These links are not in the document, so the reader has to
            // set them again.
            read->ForEachFunction([&read](CUDSFunction& function) {
                EXPECT_EQ(function.GetOwner(), read.get());
                for (const auto& param : function.GetParams()) {
                    EXPECT_EQ(param->byteOrder, 2u) << param->name;
                    EXPECT_EQ(param->GetOwner(), &function);
                }
            });
        }
    }
    EXPECT_EQ(restored.GetExtDocument(0)->GetContentLength(), 14u);

    // A second save of the same model differs only in the date and the times.
    const std::string second = folder.File("second.xml");
    ASSERT_TRUE(original.SaveAll(second.c_str()));
    // Saving must not change the model: a second save that sorted, filled in or dropped something
    // would differ from the first.
    EXPECT_EQ(WithoutDateAndTimes(ReadFile(second)), WithoutDateAndTimes(ReadFile(first)));
    const std::string third = folder.File("third.xml");
    ASSERT_TRUE(restored.SaveAll(third.c_str()));
    // The restored library writes the same text as the original, so nothing that the writer puts
    // out is lost or altered by reading it.
    EXPECT_EQ(WithoutDateAndTimes(ReadFile(third)), WithoutDateAndTimes(ReadFile(first)));
}

TEST(DiagnoseLibXml, SingleSavesAreWellFormed)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    diagtest::FillSampleModel(library);
    CECU* ecu = library.GetEcus()[0].get();
    CFunctionalClass* functionalClass = ecu->GetClassesAsRead()[1].get();
    // The lambdas capture nothing and so convert to plain function pointers. That lets three save
    // methods with different argument types share one table and one loop.
    const struct {
        const char* name;
        bool (*save)(CDiagnoseLib&, const std::string&, CECU*);
        const char* root;
    } cases[] = {
        {"ecu", [](CDiagnoseLib& l, const std::string& p, CECU* e) { return l.SaveEcu(p.c_str(), e); }, "ECU"},
        {"class",
         [](CDiagnoseLib& l, const std::string& p, CECU* e) {
             return l.SaveFunctionalClass(p.c_str(), e->GetFunctionalClass(1));
         },
         "FunctionalClass"},
        {"service",
         [](CDiagnoseLib& l, const std::string& p, CECU* e) {
             return l.SaveService(p.c_str(), e->GetFunctionalClass(1)->GetService(0));
         },
         "Service"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(std::string(c.name) + ".xml");
        ASSERT_TRUE(c.save(library, path, ecu)) << c.name;
        EXPECT_TRUE(WellFormed(path)) << c.name;
        NanoXML read;
        ASSERT_TRUE(read.LoadFile(path.c_str())) << c.name;
        // The element asked for is the root of the file; it is not wrapped in a DiagnoseLib
        // element.
        EXPECT_EQ(ChildNames(read), (std::vector<std::string>{c.root})) << c.name;
    }
    // Saving a class or one of its services leaves the class in the model with both services.
    EXPECT_EQ(functionalClass->GetServiceCount(), 2u);
}

// ---- Readers --------------------------------------------------------------------------------

TEST(DiagnoseLibXml, NumberConversions)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Leading blanks, tabs and line ends are skipped, one sign may follow, and then digits count
    // up to the first other character. So "1e3" gives 1, while "x5" and "- 8" give 0 because no
    // digit stands where one is needed.
    const struct {
        const char* text;
        // Out of range, the signed result stops at the nearest limit: 2147483648 gives 2147483647,
        // and -2147483649 gives -2147483648.
        int32_t signedValue;
        // A negative text is taken modulo 2^32 here: -7 gives 4294967296 - 7 = 4294967289, and
        // -2147483649 gives 2147483647. When the digits alone exceed 4294967295, the result is
        // 4294967295 with either sign.
        uint32_t unsignedValue;
    } cases[] = {
        {"", 0, 0},
        {"12", 12, 12},
        {"  -7", -7, 0xFFFFFFF9u},
        {"\t\r\n+5x", 5, 5},
        {"x5", 0, 0},
        {"- 8", 0, 0},
        {"1e3", 1, 1},
        {"2147483647", kMax, 2147483647u},
        {"2147483648", kMax, 2147483648u},
        {"-2147483648", kMin, 2147483648u},
        {"-2147483649", kMin, 2147483647u},
        {"4294967295", kMax, 4294967295u},
        {"4294967296", kMax, 4294967295u},
        {"-4294967296", kMin, 4294967295u},
        {"99999999999999999999999", kMax, 4294967295u},
        {"-99999999999999999999999", kMin, 4294967295u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diaglibxml::ParseSigned32(c.text), c.signedValue) << '"' << c.text << '"';
        EXPECT_EQ(diaglibxml::ParseUnsigned32(c.text), c.unsignedValue) << '"' << c.text << '"';
    }
}

TEST(DiagnoseLibXml, ReadersCheckTheElementName)
{
    // The element carries a name attribute on purpose: a reader that looked at the attributes
    // before the element's name would replace "kept" by "changed".
    NanoXML other("Other", "", 0);
    other.SetAttribute("name", "changed");
    CFunctionalClass functionalClass("kept");
    CUDSService service("kept");
    CUDSFunction function(&service);
    function.name = "kept";
    CParam param(nullptr, nullptr, "kept");
    CVTabValue value("kept", 1, 1);
    CDTC dtc;
    dtc.name = "kept";
    CDTCStatusFlag flag;
    flag.name = "kept";
    CExtDocument document;
    document.fileName = "kept";
    EXPECT_FALSE(functionalClass.ReadXml(&other));
    EXPECT_FALSE(functionalClass.ReadXml(nullptr));
    EXPECT_FALSE(service.ReadXml(&other));
    EXPECT_FALSE(function.ReadXml(&other));
    EXPECT_FALSE(param.ReadXml(&other));
    EXPECT_FALSE(value.ReadXml(&other));
    EXPECT_FALSE(dtc.ReadXml(&other));
    EXPECT_FALSE(flag.ReadXml(&other));
    EXPECT_FALSE(document.ReadXml(&other));
    // Joins the eight names into one comparison. A refused element must leave the object as it
    // was, with nothing cleared or half read.
    EXPECT_EQ(functionalClass.name + service.name + function.name + param.name + value.text + dtc.name + flag.name +
                  document.fileName,
              "keptkeptkeptkeptkeptkeptkeptkept");
    // The ECU reader checks no name.
    CECU ecu("kept");
    // Any element is accepted here, and its attributes count: the ECU takes its name from
    // shortName, which this element lacks, so the old name gives way to an empty one.
    EXPECT_TRUE(ecu.ReadXml(&other));
    EXPECT_STREQ(ecu.GetName(), "");
    EXPECT_FALSE(ecu.ReadXml(nullptr));
}

// Reads the text of a saved "DiagnoseLib" element into a fresh library and builds it.
void BuildFrom(CDiagnoseLib& library, const std::string& text)
{
    // This document ends with the function, yet the tests call Build again later, so the library
    // must not depend on the caller's object.
    NanoXML document;
    NanoXmlParseResult result;
    document.Parse(text.c_str(), false, text.size(), 0, 0, result);
    // A failed assertion leaves only this helper, and the calling test goes on with an empty
    // library. The tests therefore assert the number of ECUs or external documents before they use
    // an index.
    ASSERT_TRUE(result.Complete()) << text;
    library.AdoptDiagnoseLibElement(&document);
    library.Build();
}

TEST(DiagnoseLibXml, ReaderRules)
{
    CDiagnoseLib library;
    // One document gathers many rules: unknown elements at several levels, numbers with blanks or
    // out of range, missing attributes, and groups that occur twice. The checks below take them
    // one by one.
    BuildFrom(library,
              "<DiagnoseLib><ECU isJobFile=\"true\"><FunctionalClass name=\"C\">"
              "<Service name=\"S\" isMandatory=\"0\" isActive=\"yes\">"
              "<Requests><Function name=\"R\"><Param name=\"P\" typeSigned=\"1\" bitLength=\"  8\" "
              "bitMask=\"-1\" arraySizeMin=\"x\"><ValueTable><Value text=\"a\" rangeStart=\"4294967296\"/>"
              "<Other/></ValueTable><ConditionalParams><Param name=\"K\"/><Value/></ConditionalParams></Param>"
              "<Other/></Function><Other/></Requests>"
              "<SessionsAllowed><Session id=\"1\"/><Session id=\" 3\"/><Session id=\"260\"/><Session id=\"-1\"/>"
              "<Session/></SessionsAllowed><SessionsAllowed><Session id=\"7\"/></SessionsAllowed></Service>"
              "<Other name=\"X\"/></FunctionalClass>"
              "<DTC name=\"D\" value=\"-1\" level=\"300\"><SDG><SD name=\"a\" descr=\"1\"/><X/><SD name=\"b\"/></SDG>"
              "<SDG><SD name=\"c\"/></SDG></DTC><FunctionalClass/></ECU>"
              "<ECU shortName=\"Second\"/><DiagnoseLib><ECU shortName=\"Nested\"/></DiagnoseLib></DiagnoseLib>");
    // The third ECU sits in a DiagnoseLib element nested in the first and is not read; only direct
    // children of the root count.
    ASSERT_EQ(library.GetEcuCount(), 2u);
    const CECU& ecu = *library.GetEcus()[0];
    EXPECT_STREQ(ecu.GetName(), "");
    // Flags are read as numbers: "true" has no leading digit and gives 0, so the flag is off. The
    // same holds for isActive="yes" below.
    EXPECT_FALSE(ecu.isBaseVariant);
    EXPECT_STREQ(library.GetEcu(1)->GetName(), "Second");
    // An empty FunctionalClass element still makes a class, and one that comes after a DTC is
    // found as well.
    ASSERT_EQ(ecu.GetClassesAsRead().size(), 2u);
    const CFunctionalClass& functionalClass = *ecu.GetClassesAsRead()[0];
    EXPECT_EQ(functionalClass.odxId, "");
    ASSERT_EQ(functionalClass.GetServices().size(), 1u);
    const CUDSService& service = *functionalClass.GetServices()[0];
    EXPECT_FALSE(service.isMandatory);
    EXPECT_FALSE(service.isActive);
    // A second SessionsAllowed element replaces the sessions of the first, so only 7 is left.
    EXPECT_EQ(service.allowedSessions, (std::vector<uint8_t>{7}));
    ASSERT_EQ(service.GetRequests().size(), 1u);
    const CParam& param = *service.GetRequests()[0]->GetParams().at(0);
    EXPECT_TRUE(param.isSigned);
    EXPECT_EQ(param.bitLength, 8u);
    EXPECT_EQ(param.bitMask, 0xFFFFFFFFu);
    // The text "x" is no number and gives 0. The missing arraySizeMax and isVisible also read as
    // 0, although a new parameter starts with 1 for both; only the coding attributes go back to
    // their defaults.
    EXPECT_EQ(param.arraySizeMin, 0u);
    EXPECT_EQ(param.arraySizeMax, 0u);
    EXPECT_EQ(param.isVisible, false);
    ASSERT_EQ(param.GetVTab().size(), 1u);
    EXPECT_EQ(param.GetVTab()[0]->rangeStart, 0xFFFFFFFFu);
    // Only Param elements become cases; the stray Value element is skipped. The parent link
    // checked next is set by the reader, as the document does not hold it.
    ASSERT_EQ(param.GetCases().size(), 1u);
    EXPECT_EQ(param.GetCases()[0]->GetParentParam(), &param);
    ASSERT_EQ(ecu.GetDTCs().size(), 1u);
    const CDTC& dtc = *ecu.GetDTCs()[0];
    EXPECT_EQ(dtc.troubleCode, 0xFFFFFFFFu);
    // The level keeps the low byte of the number: 300 - 256 = 44.
    EXPECT_EQ(dtc.level, 44u);
    // Unlike the sessions, the entries of repeated SDG elements add up: two from the first, where
    // X is skipped, and one from the second.
    ASSERT_EQ(dtc.GetStatusFlags().size(), 3u);
    EXPECT_EQ(dtc.GetStatusFlags()[0]->description, "1");
    EXPECT_EQ(dtc.GetStatusFlags()[2]->name, "c");
}

TEST(DiagnoseLibXml, SessionIdentifiersKeepTheirLowByte)
{
    CDiagnoseLib library;
    BuildFrom(library, "<DiagnoseLib><ECU><FunctionalClass><Service><SessionsAllowed><Session id=\"1\"/>"
                       "<Session id=\" 3\"/><Session id=\"260\"/><Session id=\"-1\"/><Session/><Other id=\"9\"/>"
                       "</SessionsAllowed></Service></FunctionalClass></ECU></DiagnoseLib>");
    ASSERT_EQ(library.GetEcuCount(), 1u);
    const CUDSService& service = *library.GetEcus()[0]->GetClassesAsRead().at(0)->GetServices().at(0);
    // The low byte of each number stays: 260 gives 4 and -1 gives 255. A missing id gives 0, and
    // the element's name is not checked, so the 9 of "Other" is a session too.
    EXPECT_EQ(service.allowedSessions, (std::vector<uint8_t>{1, 3, 4, 255, 0, 9}));
}

TEST(DiagnoseLibXml, DocumentsWithoutEcus)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no children", "<DiagnoseLib/>"},
        {"only other children", "<DiagnoseLib><X/><ExtDocument/></DiagnoseLib>"},
    };
    for (const auto& c : cases) {
        NanoXML document;
        const std::string text = c.text;
        document.Parse(text.c_str(), false, text.size(), 0, 0);
        CDiagnoseLib library;
        // Without an ECU the call reports failure, even when the document holds an external
        // document.
        EXPECT_FALSE(ProcessDiagnoseLibDocuments(library, &document)) << c.name;
        EXPECT_EQ(library.GetEcuCount(), 0u) << c.name;
    }
    CDiagnoseLib library;
    NanoXML other("Other", "", 0);
    // Has an ECU below it, so the refusal that follows can only come from the name of the root.
    other.AddChild(new NanoXML("ECU", "", 0));
    EXPECT_FALSE(ProcessDiagnoseLibDocuments(library, &other));
    EXPECT_FALSE(ProcessDiagnoseLibDocuments(library, nullptr));
}

TEST(DiagnoseLibXml, ExternalDocumentsComeBack)
{
    CDiagnoseLib library;
    BuildFrom(library, "<DiagnoseLib><ExtDocument fileName=\"job.py\" isJobFile=\"1\" contentLength=\"99\">"
                       "YQD/</ExtDocument><ExtDocument fileName=\"empty\" contentLength=\"0\"/>"
                       "<ExtDocument>YQ!D/</ExtDocument></DiagnoseLib>");
    ASSERT_EQ(library.GetExtDocumentCount(), 3u);
    const IExtDocument& job = *library.GetExtDocument(0);
    EXPECT_STREQ(job.GetFileName(), "job.py");
    EXPECT_TRUE(job.IsJobFile());
    // The length is what the text holds, whatever the attribute says.
    ASSERT_EQ(job.GetContentLength(), 3u);
    // The length is given for both strings because the second byte is zero; without it the
    // comparison would end after the "a".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(job.GetContent()), 3), std::string("a\0\xFF", 3));
    EXPECT_EQ(library.GetExtDocument(1)->GetContentLength(), 0u);
    EXPECT_EQ(library.GetExtDocument(1)->GetContent(), nullptr);
    // Decoding stops at the first byte that is not Base64.
    EXPECT_EQ(library.GetExtDocument(2)->GetContentLength(), 1u);
}

TEST(DiagnoseLibXml, DeepNestingIsCut)
{
    std::string text = "<DiagnoseLib><ECU><FunctionalClass><Service><Requests><Function>";
    // Must stay greater than diag_limits::MaxParamNesting, or the document would not reach the
    // limit and the test would not see the cut.
    const int depth = 300;
    for (int i = 0; i < depth; ++i) {
        text += "<Param name=\"p" + std::to_string(i) + "\">";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</Param>";
    }
    text += "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>";
    CDiagnoseLib library;
    BuildFrom(library, text);
    ASSERT_EQ(library.GetEcuCount(), 1u);
    const CParam* param =
        library.GetEcus()[0]->GetClassesAsRead()[0]->GetServices()[0]->GetRequests()[0]->GetParams()[0].get();
    // The outermost parameter counts as the first level. Each parameter of this document has at
    // most one child, so following the first child reaches the deepest one.
    uint32_t levels = 1;
    while (!param->GetChildren().empty()) {
        param = param->GetChildren()[0].get();
        ++levels;
    }
    EXPECT_EQ(levels, diag_limits::MaxParamNesting);
    std::unique_ptr<NanoXML> written = library.CreateDiagnoseLibXml();
    EXPECT_NE(written, nullptr);
}

// The lines of a log that start "Warning: ", each with its CR LF.
std::string WarningLines(const std::string& log)
{
    std::string lines;
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find("\r\n", start);
        // With the two characters of the line end included, the next search starts on the next
        // line. A last line without a line end runs to the end of the log.
        end = end == std::string::npos ? log.size() : end + 2;
        // Nine is the length of the prefix with its blank and must change with it. Near the end of
        // the log, compare uses what is left, so a shorter rest simply does not match.
        if (log.compare(start, 9, "Warning: ") == 0) {
            lines += log.substr(start, end - start);
        }
        start = end;
    }
    return lines;
}

// Each adopted document names its own cut values, also where one adopted
// before held the same; each line names its message's service and ECU, so
// that the messages of one name of two ECUs each have theirs. A build that
// reads the documents again says nothing that was said.
TEST(DiagnoseLibXml, EachAdoptedDocumentNamesItsCutValues)
{
    const auto document = [](std::initializer_list<const char*> ecus) {
        std::string text = "<DiagnoseLib>";
        for (const char* ecu : ecus) {
            // The value is three bytes long and the field takes at most two, so each ECU of the
            // document causes exactly one warning.
            text += std::string("<ECU shortName=\"") + ecu +
                    "\"><FunctionalClass name=\"C\"><Service name=\"svc\"><Requests><Function name=\"rq\">"
                    "<Param name=\"s\" valueStr=\"0x414243\" bitLength=\"8\" arraySizeMax=\"2\" fieldKind=\"1\"/>"
                    "</Function></Requests></Service></FunctionalClass></ECU>";
        }
        auto element = std::make_unique<NanoXML>();
        const std::string whole = text + "</DiagnoseLib>";
        NanoXmlParseResult result;
        element->Parse(whole.c_str(), false, whole.size(), 0, 0, result);
        // A fatal assertion needs a function that returns nothing, and this lambda returns the
        // element, so the failure is only recorded.
        EXPECT_TRUE(result.Complete()) << whole;
        return element;
    };
    const auto cut = [](const std::string& ecu) {
        return "Warning: the value of \"s\" in message \"rq\" of service \"svc\" of ECU \"" + ecu +
               "\" takes 3 bytes, more than its maximum of 2; only its first 2 are sent\r\n";
    };
    CDiagnoseLib library;
    const std::unique_ptr<NanoXML> both = document({"E", "F"});
    library.AdoptDiagnoseLibElement(both.get());
    ASSERT_TRUE(library.Build());
    EXPECT_EQ(WarningLines(library.GetLog()), cut("E") + cut("F"));

    // The next build reads both documents: only the second one's ECU, the
    // second "E", has a line not said.
    const std::unique_ptr<NanoXML> second = document({"E"});
    library.AdoptDiagnoseLibElement(second.get());
    // The log grows from build to build. Its text up to here is kept so that the check can look at
    // what the next build adds.
    const std::string before = library.GetLog();
    ASSERT_TRUE(library.Build());
    // The line reads just like one from the first document, but it is expected again because it
    // belongs to the second document's ECU. The old lines for "E" and "F" must not return.
    EXPECT_EQ(WarningLines(std::string(library.GetLog()).substr(before.size())), cut("E"));
    // The two ECUs named "E" are not merged: two from the first document and one from the second.
    EXPECT_EQ(library.GetEcuCount(), 3u);
    const std::string built = WarningLines(library.GetLog());
    ASSERT_TRUE(library.Build());
    EXPECT_EQ(WarningLines(library.GetLog()), built);
}

// A value sent other than set is said once: the read's lines count in the
// message's 16, and its closing line names the message; neither the
// encodings nor a build after them say anything more of its values.
TEST(DiagnoseLibXml, ACutValueIsSaidOnceAcrossTheReadAndTheEncoding)
{
    std::string text = "<DiagnoseLib><ECU shortName=\"E\"><FunctionalClass name=\"C\"><Service name=\"svc\">"
                       "<Requests><Function name=\"rq\">";
    // Two more than the 16 lines a message may have, so the limit and its closing line are both
    // reached.
    for (int i = 0; i < 18; ++i) {
        text += "<Param name=\"s" + std::to_string(i) +
                "\" valueStr=\"0x414243\" bitLength=\"8\" arraySizeMax=\"2\" fieldKind=\"1\"/>";
    }
    text += "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>";
    const auto cut = [](int i) {
        return "Warning: the value of \"s" + std::to_string(i) +
               "\" in message \"rq\" of service \"svc\" of ECU \"E\" takes 3 bytes, more than its maximum of 2; "
               "only its first 2 are sent\r\n";
    };
    CDiagnoseLib library;
    BuildFrom(library, text);
    ASSERT_EQ(library.GetEcuCount(), 1u);
    std::string read;
    for (int i = 0; i < 16; ++i) {
        read += cut(i);
    }
    read += "Warning: more values of message \"rq\" of service \"svc\" of ECU \"E\" did not fit; only the first 16 "
            "are listed\r\n";
    EXPECT_EQ(WarningLines(library.GetLog()), read);

    unsigned char bytes[64];
    for (int call = 0; call < 3; ++call) {
        // Looked up anew in each pass, since the Build at the end of the previous one reads the
        // documents again; no pointer into the model is carried across a build.
        IUDSFunction* request = library.GetEcu(0)->GetFunctionalClass(0)->GetService(0)->GetRequest(0);
        // Eighteen parameters with two bytes each: all are encoded in their cut form, also the two
        // whose warnings were not listed.
        EXPECT_EQ(library.EncodeFunction(request, bytes, sizeof bytes), 36u);
        EXPECT_EQ(WarningLines(library.GetLog()), read) << "call " << call;
        ASSERT_TRUE(library.Build());
        EXPECT_EQ(WarningLines(library.GetLog()), read) << "build after call " << call;
    }
}

// A message that Build completes after its read (a proxy whose type code
// the cut of a workspace left out, which the build gives it; parameters of
// one name out of the order of their positions, which the layout sorts)
// says the read's lines once: its encodings and a build after them know
// them again.
TEST(DiagnoseLibXml, TheReadsLinesOfAMessageTheBuildCompletesAreSaidOnce)
{
    const auto line = [](const char* value, const char* name) {
        return std::string("Warning: the value \"") + value + "\" of \"" + name +
               "\" in message \"rq\" of service \"svc\" of ECU \"E\" does not fit its 8 bits (0 to 255); only its "
               "low 8 bits are sent\r\n";
    };
    const struct {
        const char* name;
        const char* params;
        // The expected order is that of the layout. In the second case 301 lies at byte 0 and is
        // named before 300 at byte 1, although the document lists them the other way round.
        std::string lines;
        size_t length;
    } cases[] = {
        {"a proxy without its type code",
         "<Param name=\"SID\" valueStr=\"0x22\" bitLength=\"8\"/>"
         "<Param name=\"p\" type=\"SIMPLEPROXYCOMP\" valueStr=\"356\" bitLength=\"8\" bytePosition=\"1\"/>",
         line("356", "p"), 2},
        {"two parameters of one name after each other's positions",
         "<Param name=\"v\" valueStr=\"300\" bitLength=\"8\" bytePosition=\"1\"/>"
         "<Param name=\"v\" valueStr=\"301\" bitLength=\"8\" bytePosition=\"0\"/>",
         line("301", "v") + line("300", "v"), 2},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        BuildFrom(library, std::string("<DiagnoseLib><ECU shortName=\"E\"><FunctionalClass name=\"C\">"
                                       "<Service name=\"svc\"><Requests><Function name=\"rq\">") +
                               c.params + "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>");
        ASSERT_EQ(library.GetEcuCount(), 1u) << c.name;
        EXPECT_EQ(WarningLines(library.GetLog()), c.lines) << c.name << ", read";
        unsigned char bytes[16];
        // Two rounds, so that an encoding is also tried on a model that was built again, not only
        // on the first one.
        for (int call = 0; call < 2; ++call) {
            IUDSFunction* request = library.GetEcu(0)->GetFunctionalClass(0)->GetService(0)->GetRequest(0);
            EXPECT_EQ(library.EncodeFunction(request, bytes, sizeof bytes), c.length) << c.name;
            EXPECT_EQ(WarningLines(library.GetLog()), c.lines) << c.name << ", call " << call;
            ASSERT_TRUE(library.Build()) << c.name;
            EXPECT_EQ(WarningLines(library.GetLog()), c.lines) << c.name << ", build after call " << call;
        }
    }
}

// A file may list one service in two classes of an ECU: each copy is a
// message of its own, and the lines of its values name its place among the
// services of that name, at the read and at an encoding, so that neither
// reads as a repeat of the other; a service whose name is its own is named
// as before.
TEST(DiagnoseLibXml, ServicesOfOneNameAreToldApartByTheirPlace)
{
    const auto service = [](const char* name, const char* value) {
        return std::string("<Service name=\"") + name + "\"><Requests><Function name=\"rq\">"
               "<Param name=\"v\" valueStr=\"" + value + "\" bitLength=\"8\" bytePosition=\"0\"/>"
               "</Function></Requests></Service>";
    };
    const auto line = [](const char* value, const char* named) {
        return std::string("Warning: the value \"") + value + "\" of \"v\" in message \"rq\" of service " + named +
               " of ECU \"E\" does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
    };
    CDiagnoseLib library;
    // The class "A" holds a "svc" and the service "own", and the class "B" another "svc" with the
    // same value. Apart from the place, the two lines for "svc" would be identical.
    BuildFrom(library, "<DiagnoseLib><ECU shortName=\"E\"><FunctionalClass name=\"A\">" + service("svc", "300") +
                           service("own", "302") + "</FunctionalClass><FunctionalClass name=\"B\">" +
                           service("svc", "300") + "</FunctionalClass></ECU></DiagnoseLib>");
    ASSERT_EQ(library.GetEcuCount(), 1u);
    // The place is counted over the classes of the ECU, in document order. "own" occurs once and
    // gets no place.
    const std::string read =
        line("300", "\"svc\" (1 of 2)") + line("302", "\"own\"") + line("300", "\"svc\" (2 of 2)");
    EXPECT_EQ(WarningLines(library.GetLog()), read);

    // Set anew, each copy says its own line once.
    unsigned char bytes[16];
    IECU* ecu = library.GetEcu(0);
    for (size_t copy = 0; copy < 2; ++copy) {
        IUDSFunction* request = ecu->GetFunctionalClass(copy)->GetService(0)->GetRequest(0);
        // The warning for 300 was given at the read. A new value that does not fit either makes a
        // new line due, and the second encoding must not repeat it.
        request->GetParam(0)->SetValueStr("301");
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(library.EncodeFunction(request, bytes, sizeof bytes), 1u);
        }
    }
    EXPECT_EQ(WarningLines(library.GetLog()),
              read + line("301", "\"svc\" (1 of 2)") + line("301", "\"svc\" (2 of 2)"));
}

// A document that holds a text longer than its field (written by a program
// that set it, or by hand) is read whole; the log says it goes out cut.
TEST(DiagnoseLibXml, ValuesLongerThanTheirFieldsAreNamed)
{
    CDiagnoseLib library;
    CFunctionalClass* functionalClass =
        OneEcu(library).AddFunctionalClass(std::make_unique<CFunctionalClass>("C"));
    CUDSFunction* request = functionalClass->AddService(std::make_unique<CUDSService>("svc"))
                                ->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    for (int i = 0; i < 18; ++i) {
        auto param = std::make_unique<CParam>(nullptr, nullptr, "s" + std::to_string(i));
        param->bitLength = 8;
        param->fieldKind = ParamFieldKind::ZeroTerminated;
        param->arraySizeMax = 2;
        // The first two values are one byte too long. The others fill the maximum of two bytes
        // exactly and must cause no warning.
        param->valueStr = i < 2 ? "0x414243" : "0x4142";
        request->AddParam(std::move(param));
    }
    std::unique_ptr<NanoXML> document = library.CreateDiagnoseLibXml();
    CDiagnoseLib restored;
    // Here the DiagnoseLib element itself is given, not a holder around it as after LoadFile; both
    // forms are accepted.
    restored.AdoptDiagnoseLibElement(document.get());
    ASSERT_TRUE(restored.Build());
    const std::string cut = "Warning: the value of \"s0\" in message \"rq\" of service \"svc\" of ECU \"E\" takes 3 "
                            "bytes, more than its maximum of 2; only its first 2 are sent\r\n"
                            "Warning: the value of \"s1\" in message \"rq\" of service \"svc\" of ECU \"E\" takes 3 "
                            "bytes, more than its maximum of 2; only its first 2 are sent\r\n";
    EXPECT_EQ(WarningLines(restored.GetLog()), cut);
    // The cut concerns what is sent. The model keeps the full text, so saving it again loses
    // nothing.
    EXPECT_EQ(restored.GetEcus().at(0)->GetClassesAsRead().at(0)->GetServices().at(0)->GetRequests().front()
                  ->GetParams().front()->valueStr, "0x414243");

    // Many such values: the first 16 lines and one that says there are more.
    for (const auto& param : request->GetParams()) {
        param->valueStr = "0x414243";
    }
    document = library.CreateDiagnoseLibXml();
    CDiagnoseLib many;
    many.AdoptDiagnoseLibElement(document.get());
    ASSERT_TRUE(many.Build());
    const std::string log = WarningLines(many.GetLog());
    // Sixteen lines and the closing one. With names counted from "s0", the last one listed is
    // "s15" and the first one left out is "s16".
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 17);
    EXPECT_NE(log.find("\"s15\""), std::string::npos);
    EXPECT_EQ(log.find("\"s16\""), std::string::npos);
    EXPECT_NE(log.find("Warning: more values of message \"rq\" of service \"svc\" of ECU \"E\" did not fit; only the "
                       "first 16 are listed\r\n"),
              std::string::npos);
}

// Each value that goes out other than as set is named when its document is
// read, in the words of the encoder; the number of items set in a field
// survives the document.
TEST(DiagnoseLibXml, ValuesThatGoOutOtherThanAsSetAreNamed)
{
    CDiagnoseLib library;
    CFunctionalClass* functionalClass =
        OneEcu(library).AddFunctionalClass(std::make_unique<CFunctionalClass>("C"));
    CUDSFunction* request = functionalClass->AddService(std::make_unique<CUDSService>("svc"))
                                ->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    // Returns the pointer that AddParam gives, so the caller can go on setting the parameter after
    // the request has taken it over.
    const auto add = [&](const char* name, uint32_t bits, uint32_t type, const char* value) {
        auto param = std::make_unique<CParam>(nullptr, nullptr, name);
        param->bitLength = bits;
        param->dataTypeCode = type;
        param->valueStr = value;
        return request->AddParam(std::move(param));
    };
    const auto ascii = static_cast<uint32_t>(ParamDataType::Ascii);
    const auto int8 = static_cast<uint32_t>(ParamDataType::Int8);
    // Five bytes for a field of 32 bits, which holds four. The next value has exactly four and
    // stays without a warning.
    add("text", 32, ascii, "0x4142434445");
    add("fits", 32, ascii, "0x41424344");
    add("number", 8, 0, "300");
    // Fits because the type is signed.
    add("signed", 8, int8, "-1");
    add("word", 8, 0, "abc");
    CParam* items = add("items", 8, 0, "3");
    // In such a field the value is the number of items to send, and the child describes one item.
    // The 3 is within the limit; the 70000 below is above 65535.
    items->fieldKind = ParamFieldKind::SetCountItems;
    items->AddChild(std::make_unique<CParam>(nullptr, nullptr, "item"))->bitLength = 8;
    CParam* many = add("many", 8, 0, "70000");
    many->fieldKind = ParamFieldKind::SetCountItems;
    many->AddChild(std::make_unique<CParam>(nullptr, nullptr, "item"))->bitLength = 8;

    std::unique_ptr<NanoXML> document = library.CreateDiagnoseLibXml();
    CDiagnoseLib restored;
    restored.AdoptDiagnoseLibElement(document.get());
    ASSERT_TRUE(restored.Build());
    // Four lines for seven parameters: "fits", "signed" and "items" go out as set and must not
    // appear. The lines follow the order in which the parameters were added.
    EXPECT_EQ(WarningLines(restored.GetLog()),
              "Warning: the value of \"text\" in message \"rq\" of service \"svc\" of ECU \"E\" takes 5 bytes, more "
              "than its fixed length of 4; only its first 4 are sent\r\n"
              "Warning: the value \"300\" of \"number\" in message \"rq\" of service \"svc\" of ECU \"E\" does not fit "
              "its 8 bits (0 to 255); only its low 8 bits are sent\r\n"
              "Warning: the value \"abc\" of \"word\" in message \"rq\" of service \"svc\" of ECU \"E\" is no number; 0 "
              "is sent\r\n"
              "Warning: the number of items \"70000\" of \"many\" in message \"rq\" of service \"svc\" of ECU \"E\" is "
              "more than 65535; only 65535 are sent\r\n");
    // Index 5 is "items", counted from 0 in the order of the calls above; a parameter inserted
    // before it moves the index.
    const CParam& read = *restored.GetEcus().at(0)->GetClassesAsRead().at(0)->GetServices().at(0)->GetRequests().front()
                              ->GetParams().at(5);
    EXPECT_EQ(read.fieldKind, ParamFieldKind::SetCountItems);
    EXPECT_EQ(read.valueStr, "3");
    EXPECT_EQ(read.ItemsToSend().items, 3u);
}

} // namespace
