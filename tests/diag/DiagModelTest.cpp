// ECUs, functional classes, services, trouble codes and external documents.
#include "DiagTestModel.h"

#include "diag/CDTC.h"
#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CFunctionalClass.h"
#include "diag/DiagModelBytes.h"
#include "diag/RemoveFromList.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using diagtest::MakeParam;
using diagtest::MakeServiceWithRequest;

struct ModelCase {
    const char* name;
    // Returns nothing, as the ASSERT macros require. A failed ASSERT leaves only this function, so
    // the cases after it still run.
    std::function<void()> check;
};

TEST(DiagModel, EdgeCases)
{
    // The checks capture nothing and build their own objects, so a case can be added, moved or
    // removed without touching the others.
    const ModelCase cases[] = {
        {"GetAllowedSession at the count gives 255",
            [] {
                CUDSService service("S");
                // The list is kept as given: the second 3 counts, so there are three entries and
                // index 3 is the first past the end.
                service.allowedSessions = {1, 3, 3};
                EXPECT_EQ(service.GetAllowedSessionCount(), 3u);
                EXPECT_EQ(service.GetAllowedSession(0), 1);
                EXPECT_EQ(service.GetAllowedSession(2), 3);
                EXPECT_EQ(service.GetAllowedSession(3), 255);
                EXPECT_TRUE(service.IsSessionAllowed(3));
                EXPECT_FALSE(service.IsSessionAllowed(2));
            }},
        {"IsSessionAllowed on an empty list is false",
            [] {
                CUDSService service("S");
                EXPECT_FALSE(service.IsSessionAllowed(0));
                // 255 is what GetAllowedSession returns past the end, so it must not pass for an
                // allowed session when the list is empty.
                EXPECT_FALSE(service.IsSessionAllowed(255));
                EXPECT_EQ(service.GetAllowedSession(0), 255);
            }},
        {"SetName of an ECU empties the long name",
            [] {
                CECU ecu("Old");
                ecu.longName = "Long old name";
                ecu.SetName("New");
                EXPECT_STREQ(ecu.GetName(), "New");
                // The long name belonged to the old name, so a rename does not leave it behind.
                EXPECT_STREQ(ecu.GetLongName(), "");
                // Null is taken as an empty name.
                ecu.SetName(nullptr);
                EXPECT_STREQ(ecu.GetName(), "");
            }},
        {"grouping on with an empty grouped list shows no class",
            [] {
                CECU ecu("E");
                ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("A"));
                ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("B"));
                EXPECT_EQ(ecu.GetFunctionalClassCount(), 2u);
                // From here on the count and the getter work on the grouped list. It is still
                // empty, and there is no falling back to the two classes as read.
                ecu.groupBySid = true;
                EXPECT_EQ(ecu.GetFunctionalClassCount(), 0u);
                EXPECT_EQ(ecu.GetFunctionalClass(0), nullptr);
                ecu.AddGroupedClass(std::make_unique<CFunctionalClass>("G"));
                ASSERT_EQ(ecu.GetFunctionalClassCount(), 1u);
                EXPECT_STREQ(ecu.GetFunctionalClass(0)->GetName(), "G");
                // Switching back shows A and B again, as the grouped class went into a list of its
                // own.
                ecu.groupBySid = false;
                EXPECT_STREQ(ecu.GetFunctionalClass(1)->GetName(), "B");
            }},
        {"FindOrAddFunctionalClass by name, then by ODX id, else appended",
            [] {
                CECU ecu("E");
                CFunctionalClass* first = ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("Shown"));
                // The id of the first class now equals the name of the second, so one search text
                // fits both and the order of the two searches shows.
                first->odxId = "FC_1";
                CFunctionalClass* second = ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("FC_1"));
                EXPECT_EQ(ecu.FindOrAddFunctionalClass("FC_1"), second) << "a name match comes before an id match";
                // With this name gone, no class is called FC_1 and the search has to go on to the
                // ids.
                second->name = "Other";
                EXPECT_EQ(ecu.FindOrAddFunctionalClass("FC_1"), first) << "then the ODX id";
                // Upper and lower case count, so neither the name nor the id search finds fc_1.
                // The new class goes to the end and takes the text as both its name and its id.
                CFunctionalClass* added = ecu.FindOrAddFunctionalClass("fc_1");
                ASSERT_EQ(ecu.GetFunctionalClassCount(), 3u);
                EXPECT_EQ(ecu.GetFunctionalClass(2), added);
                EXPECT_EQ(added->name, "fc_1");
                EXPECT_EQ(added->GetOdxId(), "fc_1");
            }},
        {"FindOrAddFunctionalClass works on the shown list",
            [] {
                CECU ecu("E");
                ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("A"));
                ecu.groupBySid = true;
                // A exists only among the classes as read, which are not searched while grouping
                // is on. A second A is therefore made in the grouped list, and the list as read
                // keeps its one class.
                CFunctionalClass* grouped = ecu.FindOrAddFunctionalClass("A");
                EXPECT_EQ(ecu.GetGroupedClasses().size(), 1u);
                EXPECT_EQ(ecu.GetGroupedClasses().front().get(), grouped);
                EXPECT_EQ(ecu.GetClassesAsRead().size(), 1u);
            }},
        {"a class renamed keeps its ODX id",
            [] {
                CFunctionalClass functionalClass("Name");
                EXPECT_EQ(functionalClass.GetOdxId(), "Name");
                functionalClass.SetName("Renamed");
                EXPECT_STREQ(functionalClass.GetName(), "Renamed");
                // The id starts as the constructor's name and stays, so a reference by id still
                // finds a class after a rename.
                EXPECT_EQ(functionalClass.GetOdxId(), "Name");
            }},
        {"GetServiceId stays 0 without requests",
            [] {
                CUDSService service("S");
                EXPECT_EQ(service.GetServiceId(), 0);
                // The id is taken from the first parameter of the first request, so a request
                // without parameters must be caught before that parameter is read.
                service.AddRequest(std::make_unique<CUDSFunction>(nullptr));
                EXPECT_EQ(service.GetServiceId(), 0) << "a request without parameters";
            }},
        {"GetServiceId recomputes while the value is 0",
            [] {
                auto service = MakeServiceWithRequest("S", "0");
                // This call finds 0. It must not count as a cached result, or the value written
                // next would go unseen.
                EXPECT_EQ(service->GetServiceId(), 0);
                // The getters return interfaces, so the cast is needed to write the field of the
                // parameter directly.
                static_cast<CParam*>(service->GetRequest(0)->GetParam(0))->valueStr = "0x22";
                EXPECT_EQ(service->GetServiceId(), 0x22);
            }},
        {"GetServiceId is cached once not 0",
            [] {
                auto service = MakeServiceWithRequest("S", "0x31");
                EXPECT_EQ(service->GetServiceId(), 0x31);
                // The value changes after a call has already found 0x31. Code that edits the first
                // parameter must not expect GetServiceId to follow.
                service->GetRequest(0)->GetParam(0)->SetValueStr("0x10");
                EXPECT_EQ(service->GetServiceId(), 0x31) << "later edits do not change the cached id";
            }},
        {"GetServiceId takes the low byte",
            [] {
                auto service = MakeServiceWithRequest("S", "0");
                CParam* first = static_cast<CParam*>(service->GetRequest(0)->GetParam(0));
                // 16 bits give the parameter room for 0x1234; of that the id keeps 0x1234 & 0xFF =
                // 0x34.
                first->bitLength = 16;
                first->valueStr = "0x1234";
                EXPECT_EQ(service->GetServiceId(), 0x34);
            }},
        {"a copied service survives the deletion of its source",
            [] {
                auto source = MakeServiceWithRequest("S", "0x22");
                source->longName = "L";
                source->description = "D";
                source->type = "T";
                source->odxIdRef = "R";
                source->qualifier = "Q";
                source->xmlLocation = "X";
                source->securityExecLevels = "1,2";
                // A new service has both flags true, so false shows that the copy took the values
                // over and did not keep its defaults.
                source->isMandatory = false;
                source->requestSeen = false;
                source->allowedSessions = {1, 3};
                source->AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr))->name = "Pos";
                source->AddNegativeResponse(std::make_unique<CUDSFunction>(nullptr))->name = "Neg";
                // Fills the cache of the source before the copy is made; serviceIdCache of the
                // copy is compared with this value below.
                EXPECT_EQ(source->GetServiceId(), 0x22);
                std::unique_ptr<CUDSService> copy = CUDSService::Copy(*source);
                // Kept only for its address. It dangles after the reset and is compared, not
                // followed.
                const IUDSFunction* sourceRequest = source->GetRequest(0);
                // From here on anything the copy still shared with the source would be freed
                // memory, so the checks below need a deep copy.
                source.reset();
                EXPECT_STREQ(copy->GetName(), "S");
                EXPECT_STREQ(copy->GetLongName(), "L");
                EXPECT_STREQ(copy->GetDescription(), "D");
                EXPECT_STREQ(copy->GetType(), "T");
                EXPECT_EQ(copy->odxIdRef, "R");
                EXPECT_STREQ(copy->GetQualifier(), "Q");
                EXPECT_STREQ(copy->GetXmlLocation(), "X");
                EXPECT_STREQ(copy->GetSecurityExecLevels(), "1,2");
                EXPECT_FALSE(copy->IsMandatory());
                EXPECT_TRUE(copy->IsActive());
                EXPECT_FALSE(copy->requestSeen);
                EXPECT_EQ(copy->serviceIdCache, 0x22);
                EXPECT_EQ(copy->allowedSessions, (std::vector<uint8_t>{1, 3}));
                ASSERT_EQ(copy->GetRequestCount(), 1u);
                EXPECT_NE(copy->GetRequest(0), sourceRequest);
                // The owners must point into the copy: the request to the new service, and its
                // parameter to the new request. Owners taken over from the source would point to
                // destroyed objects.
                EXPECT_EQ(copy->GetRequests().front()->GetOwner(), copy.get());
                EXPECT_STREQ(copy->GetRequest(0)->GetParam(0)->GetValueStr(), "0x22");
                EXPECT_EQ(static_cast<CParam*>(copy->GetRequest(0)->GetParam(0))->GetOwner(),
                    copy->GetRequests().front().get());
                EXPECT_STREQ(copy->GetPositiveResponse(0)->GetName(), "Pos");
                EXPECT_STREQ(copy->GetNegativeResponse(0)->GetName(), "Neg");
                EXPECT_EQ(copy->GetNegativeResponses().front()->GetOwner(), copy.get());
            }},
        {"list getters give null out of range",
            [] {
                CECU ecu("E");
                EXPECT_EQ(ecu.GetDTC(0), nullptr);
                CUDSService service("S");
                EXPECT_EQ(service.GetRequest(0), nullptr);
                EXPECT_EQ(service.GetPositiveResponse(0), nullptr);
                EXPECT_EQ(service.GetNegativeResponse(0), nullptr);
                CFunctionalClass functionalClass("C");
                EXPECT_EQ(functionalClass.GetService(0), nullptr);
                // Also holds for the flags of a trouble code: with an empty list, index 0 is
                // already out of range.
                CDTC dtc;
                EXPECT_EQ(dtc.GetStatusFlag(0), nullptr);
            }},
        {"a new ECU, class, service, DTC and document",
            [] {
                CECU ecu("E");
                EXPECT_STREQ(ecu.GetVariantName(), "");
                EXPECT_STREQ(ecu.GetQualifier(), "");
                EXPECT_STREQ(ecu.GetXmlLocation(), "");
                EXPECT_FALSE(ecu.IsBaseVariant());
                EXPECT_FALSE(ecu.groupBySid);
                CUDSService service("S");
                // Mandatory, active and requestSeen start as true, and the cached id starts as 0,
                // which GetServiceId takes as not yet computed.
                EXPECT_TRUE(service.IsMandatory());
                EXPECT_TRUE(service.IsActive());
                EXPECT_TRUE(service.requestSeen);
                EXPECT_EQ(service.serviceIdCache, 0);
                CDTC dtc;
                EXPECT_STREQ(dtc.GetName(), "");
                EXPECT_STREQ(dtc.GetText(), "");
                EXPECT_STREQ(dtc.GetDisplayTroubleCode(), "");
                EXPECT_EQ(dtc.GetTroubleCode(), 0u);
                EXPECT_EQ(dtc.GetLevel(), 0);
            }},
        {"GetContent of an empty external document is null with length 0",
            [] {
                CExtDocument document;
                EXPECT_EQ(document.GetContent(), nullptr);
                EXPECT_EQ(document.GetContentLength(), 0u);
                EXPECT_FALSE(document.IsJobFile());
                EXPECT_STREQ(document.GetFileName(), "");
                // Length 0 wins over the buffer handed in: the content stays null, so null and
                // length 0 go together.
                document.SetContent(std::make_unique<unsigned char[]>(3), 0);
                EXPECT_EQ(document.GetContent(), nullptr);
                EXPECT_EQ(document.GetContentLength(), 0u);
                auto bytes = std::make_unique<unsigned char[]>(3);
                std::memcpy(bytes.get(), "abc", 3);
                // The document takes over the buffer, so bytes must not be used after this line.
                document.SetContent(std::move(bytes), 3);
                ASSERT_NE(document.GetContent(), nullptr);
                EXPECT_EQ(document.GetContentLength(), 3u);
                EXPECT_EQ(std::memcmp(document.GetContent(), "abc", 3), 0);
            }},
        {"trouble codes and their status flags",
            [] {
                CECU ecu("E");
                auto dtc = std::make_unique<CDTC>();
                dtc->name = "DTC_P0100";
                dtc->troubleCode = 256;
                dtc->level = 2;
                auto flag = std::make_unique<CDTCStatusFlag>();
                flag->name = "SI";
                flag->description = "D";
                dtc->AddStatusFlag(std::move(flag));
                // A null flag is dropped, which is why the count below is 1 and readers need not
                // expect null entries.
                dtc->AddStatusFlag(nullptr);
                ecu.AddDTC(std::move(dtc));
                ASSERT_EQ(ecu.GetDTCCount(), 1u);
                IDTC* read = ecu.GetDTC(0);
                EXPECT_STREQ(read->GetName(), "DTC_P0100");
                EXPECT_EQ(read->GetTroubleCode(), 256u);
                EXPECT_EQ(read->GetLevel(), 2);
                ASSERT_EQ(read->GetStatusFlagCount(), 1u);
                EXPECT_STREQ(read->GetStatusFlag(0)->GetName(), "SI");
                EXPECT_STREQ(read->GetStatusFlag(0)->GetDescription(), "D");
            }},
    };
    for (const ModelCase& c : cases) {
        // Adds the name of the case to a failure reported inside the check, which otherwise would
        // show only the line.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(DiagModel, ServicesOfAClass)
{
    CFunctionalClass functionalClass("C");
    // Null is refused and adds nothing, as the count of 3 after three more calls confirms.
    EXPECT_EQ(functionalClass.AddService(nullptr), nullptr);
    CUDSService* a = functionalClass.AddService(std::make_unique<CUDSService>("A"));
    CUDSService* b = functionalClass.AddService(std::make_unique<CUDSService>("B"));
    CUDSService* c = functionalClass.AddService(std::make_unique<CUDSService>("C"));
    ASSERT_EQ(functionalClass.GetServiceCount(), 3u);

    // Ownership passes to the caller. Holding the result in taken keeps b alive for the calls
    // below that still use it.
    std::unique_ptr<CUDSService> taken = functionalClass.RemoveService(b);
    EXPECT_EQ(taken.get(), b) << "removed, not destroyed";
    ASSERT_EQ(functionalClass.GetServiceCount(), 2u);
    // The others close up and keep their order, so C moves from index 2 to index 1.
    EXPECT_EQ(functionalClass.GetService(0), a);
    EXPECT_EQ(functionalClass.GetService(1), c);
    EXPECT_EQ(functionalClass.RemoveService(b), nullptr) << "not held any more";
    EXPECT_EQ(functionalClass.RemoveService(nullptr), nullptr);

    EXPECT_TRUE(functionalClass.DeleteService(a));
    // The service at a was destroyed by the call before, so DeleteService may compare the address
    // with its list but must not read through it.
    EXPECT_FALSE(functionalClass.DeleteService(a));
    // A service that is not in the list is left alone. Destroying it here would make taken free it
    // a second time.
    EXPECT_FALSE(functionalClass.DeleteService(taken.get()));
    ASSERT_EQ(functionalClass.GetServiceCount(), 1u);
    EXPECT_STREQ(functionalClass.GetService(0)->GetName(), "C");
}

TEST(DiagModel, RemoveFromListRemovesEveryOccurrenceAndDeletesNothing)
{
    // These variables are not on the heap, so a RemoveFromList that deleted what it removes would
    // fail here.
    int a = 1;
    int b = 2;
    int c = 3;
    std::vector<int*> list = {&a, &b, &a, &c, &a};
    EXPECT_TRUE(RemoveFromList(list, &a));
    // All three entries for a are gone in one call, and b and c keep their order.
    EXPECT_EQ(list, (std::vector<int*>{&b, &c}));
    // The result tells whether something was removed, so the same call on the shortened list gives
    // false.
    EXPECT_FALSE(RemoveFromList(list, &a));
    EXPECT_FALSE(RemoveFromList(list, static_cast<int*>(nullptr)));
    std::vector<int*> withNull = {nullptr, &b, nullptr};
    // Null is a value like any other: it is removed where the list holds it, and not found in the
    // list above.
    EXPECT_TRUE(RemoveFromList(withNull, static_cast<int*>(nullptr)));
    EXPECT_EQ(withNull, (std::vector<int*>{&b}));
}

TEST(DiagModel, AFunctionNamesItsOwnerAndItsParameters)
{
    CUDSService service("S");
    // The function is made without an owner; AddRequest takes it over, sets the owner and returns
    // the pointer for further use.
    CUDSFunction* request = service.AddRequest(std::make_unique<CUDSFunction>(nullptr));
    EXPECT_EQ(service.AddRequest(nullptr), nullptr);
    EXPECT_EQ(request->GetOwner(), &service);
    CParam* param = request->AddParam(MakeParam({"P", 8, 0, 0, 1, "1"}));
    EXPECT_EQ(request->AddParam(nullptr), nullptr);
    EXPECT_EQ(param->GetOwner(), request);
    EXPECT_EQ(request->GetParamCount(), 1u);
    EXPECT_EQ(request->FindParamByName("P"), param);
    // The name must match in upper and lower case, and a null name finds nothing.
    EXPECT_EQ(request->FindParamByName("p"), nullptr);
    EXPECT_EQ(request->FindParamByName(nullptr), nullptr);
}

// A service keeps its requests, positive and negative responses in one list:
// functions added in any order of kinds keep the order within their kind,
// through the getters, the ranges, a copy and the DiagnoseLib XML.
TEST(DiagModel, FunctionsKeepTheirKindAndOrderInAnyOrderOfAdding)
{
    CUDSService service("S");
    // The kind is q for a request, p for a positive response and anything else for a negative one.
    const auto add = [&service](char kind, const char* name) {
        auto function = std::make_unique<CUDSFunction>(nullptr);
        function->name = name;
        CUDSFunction* added = kind == 'q'   ? service.AddRequest(std::move(function))
                              : kind == 'p' ? service.AddPositiveResponse(std::move(function))
                                            : service.AddNegativeResponse(std::move(function));
        EXPECT_EQ(added->GetOwner(), &service) << name;
    };
    // The kinds are mixed on purpose: keeping the plain order of adding would give n1 first, and
    // sorting by kind must not swap q1 and q2.
    add('n', "n1");
    add('p', "p1");
    add('q', "q1");
    add('n', "n2");
    add('q', "q2");
    add('p', "p2");
    // Takes the getter as a member pointer, so the same walk serves all three kinds.
    const auto names = [](const CUDSService& s, IUDSFunction* (CUDSService::*get)(size_t) const, size_t count) {
        std::string joined;
        for (size_t i = 0; i < count; ++i) {
            joined += std::string((s.*get)(i)->GetName()) + " ";
        }
        EXPECT_EQ((s.*get)(count), nullptr);  // past the end
        return joined;
    };
    // Used for the original, the copy and the service read from XML, so that all three meet the
    // same conditions.
    const auto check = [&names](const CUDSService& s) {
        EXPECT_EQ(names(s, &CUDSService::GetRequest, s.GetRequestCount()), "q1 q2 ");
        EXPECT_EQ(names(s, &CUDSService::GetPositiveResponse, s.GetPositiveResponseCount()), "p1 p2 ");
        EXPECT_EQ(names(s, &CUDSService::GetNegativeResponse, s.GetNegativeResponseCount()), "n1 n2 ");
        EXPECT_EQ(s.GetRequests().size(), 2u);
        EXPECT_EQ(s.GetPositiveResponses().back()->name, "p2");
        EXPECT_EQ(s.GetNegativeResponses().front()->name, "n1");
        // The ranges throw past the end where the getters return null, so callers must know which
        // of the two they use.
        EXPECT_THROW(s.GetNegativeResponses().at(2), std::out_of_range);
        std::string all;
        // Goes through requests, then positive, then negative responses, although n1 was added
        // first.
        s.ForEachFunction([&all](const CUDSFunction& function) { all += function.name + " "; });
        EXPECT_EQ(all, "q1 q2 p1 p2 n1 n2 ");
    };
    check(service);
    const std::unique_ptr<CUDSService> copy = CUDSService::Copy(service);
    check(*copy);
    // Indexing a range works within its kind: 1 is q2, the second request, wherever it lies in the
    // common list.
    EXPECT_EQ(copy->GetRequests()[1]->GetOwner(), copy.get());
    const std::unique_ptr<NanoXML> written = service.WriteXml();
    CUDSService read("R");
    read.AddRequest(std::make_unique<CUDSFunction>(nullptr));  // replaced by the read
    ASSERT_TRUE(read.ReadXml(written.get()));
    check(read);
    EXPECT_EQ(CUDSService("E").GetRequests().empty(), true);
}

// The lengths around the 15 bytes a text keeps in place.
const size_t kTextLengths[] = {0, 15, 16, 300};

// Texts up to 15 bytes are kept in place, longer ones outside: both read,
// change, copy and go through the DiagnoseLib XML alike.
TEST(DiagModel, ServiceTextsOfAnyLength)
{
    for (const size_t length : kTextLengths) {
        const std::string name(length, 'n');
        CUDSService service(name);
        // A different letter for each text would reveal two that were swapped on the way.
        service.longName = std::string(length, 'l');
        service.description = std::string(length, 'd');
        EXPECT_EQ(service.GetName(), name) << length;
        EXPECT_EQ(service.GetLongName(), std::string(length, 'l')) << length;
        EXPECT_EQ(service.GetDescription(), std::string(length, 'd')) << length;

        const std::unique_ptr<CUDSService> copy = CUDSService::Copy(service);
        EXPECT_EQ(copy->name, name) << length;
        EXPECT_EQ(copy->longName, std::string(length, 'l')) << length;
        EXPECT_EQ(copy->description, std::string(length, 'd')) << length;

        const std::unique_ptr<NanoXML> written = service.WriteXml();
        // The texts are filled beforehand, so for length 0 the read must empty them and not leave
        // the old ones.
        CUDSService read("old name");
        read.longName = "old long name";
        read.description = "old description";
        ASSERT_TRUE(read.ReadXml(written.get()));
        EXPECT_EQ(read.name, name) << length;
        EXPECT_EQ(read.longName, std::string(length, 'l')) << length;
        EXPECT_EQ(read.description, std::string(length, 'd')) << length;

        // One byte more takes the 15-byte name to 16, so here a text changes from being kept in
        // place to being kept outside.
        service.SetName((name + "+").c_str());
        EXPECT_EQ(service.GetName(), name + "+") << length;
        // The copy must not share storage with the source, or the change above would show here.
        EXPECT_EQ(copy->name, name) << length;
        service.SetName(nullptr);
        EXPECT_STREQ(service.GetName(), "") << length;
    }
}

TEST(DiagModel, FunctionTextsOfAnyLength)
{
    for (const size_t length : kTextLengths) {
        // name and odxId go through the same steps as the service texts: set, copied, written, and
        // read over older values.
        CUDSFunction function(nullptr);
        function.name = std::string(length, 'n');
        function.odxId = std::string(length, 'i');
        EXPECT_EQ(function.GetName(), std::string(length, 'n')) << length;

        const std::unique_ptr<CUDSFunction> copy = CUDSFunction::Copy(nullptr, function);
        EXPECT_EQ(copy->name, std::string(length, 'n')) << length;
        EXPECT_EQ(copy->odxId, std::string(length, 'i')) << length;

        const std::unique_ptr<NanoXML> written = function.WriteXml();
        CUDSFunction read(nullptr);
        read.name = "old name";
        read.odxId = "old id";
        ASSERT_TRUE(read.ReadXml(written.get()));
        EXPECT_EQ(read.name, std::string(length, 'n')) << length;
        EXPECT_EQ(read.odxId, std::string(length, 'i')) << length;
    }
}

TEST(DiagModel, ByteOrderOfAClassReachesEveryFunction)
{
    CFunctionalClass functionalClass("C");
    // MakeServiceWithRequest supplies the request, so with the two responses below all three kinds
    // are present.
    CUDSService* service = functionalClass.AddService(MakeServiceWithRequest("S", "0x22"));
    service->AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr))
        ->AddParam(MakeParam({"A", 16, 0, 0, 1, "1"}));
    service->AddNegativeResponse(std::make_unique<CUDSFunction>(nullptr))
        ->AddParam(MakeParam({"B", 16, 0, 0, 1, "1"}));
    // Passes from the class through its service to the requests and both kinds of responses, and
    // the layout is redone: the 16-bit field goes to start bit 0 here and to 8 under code 1.
    functionalClass.SetByteOrder(2);
    EXPECT_EQ(service->GetRequest(0)->GetParam(0)->GetByteOrder(), 2u);
    EXPECT_EQ(service->GetPositiveResponse(0)->GetParam(0)->GetByteOrder(), 2u);
    EXPECT_EQ(service->GetNegativeResponse(0)->GetParam(0)->GetByteOrder(), 2u);
    EXPECT_EQ(service->GetPositiveResponse(0)->GetParam(0)->GetStartBit(), 0u) << "low-high layout";
    functionalClass.SetByteOrder(1);
    EXPECT_EQ(service->GetNegativeResponse(0)->GetParam(0)->GetStartBit(), 8u) << "high-low layout";
}

// The bytes the model counts: texts beyond their place with their length,
// texts kept in place or taken from the constant set with none, lists with
// their members; a copy counts as its source.
TEST(DiagModel, ModelBytesCountWhatTheObjectsHold)
{
    using diag_model_bytes::Of;
    // The temporary string ends with this statement, so MakeParam must take in the name itself and
    // not keep the pointer.
    const auto named = [](size_t length) { return MakeParam({std::string(length, 'n').c_str(), 8, 0, 0, 1, ""}); };
    // The longest name still kept in place gives the base for the comparisons below; a name of one
    // byte must count the same.
    const uint64_t inPlace = Of(*named(15));
    EXPECT_EQ(Of(*named(1)), inPlace);
    for (const size_t length : {size_t(16), size_t(2000), size_t(4000), size_t(50000)}) {
        const uint64_t bytes = Of(*named(length));
        EXPECT_GE(bytes, inPlace + length) << length;
        // The upper bound leaves 32 bytes beyond the length, so 16 may add 16 to 48 and 50000 at
        // most 50032. Counting a text twice or with a generous reserve would exceed it.
        EXPECT_LE(bytes, inPlace + length + 32) << length;
    }

    auto param = named(4);
    // This text adds nothing to the count, while the 100 bytes of the unit below must add at least
    // their length.
    param->baseDataType = "A_UINT32";
    EXPECT_EQ(Of(*param), inPlace);
    param->unit = std::string(100, 'u');
    EXPECT_GE(Of(*param), inPlace + 100);

    auto structure = named(4);
    CParam* child = structure->AddChild(named(3000));
    structure->AddVTabValue(std::make_unique<CVTabValue>(std::string(500, 'v'), 1, 1));
    // The sum covers the parameter itself, its child with the 3000-byte name and the text of the
    // value table, so leaving out either list fails.
    EXPECT_GE(Of(*structure), inPlace + Of(*child) + 500);

    const std::unique_ptr<CUDSService> service = MakeServiceWithRequest(std::string(64, 's'), "0x22");
    // The service takes over the structure, so its bytes must come in through the request.
    service->GetRequests()[0]->AddParam(std::move(structure));
    const uint64_t serviceBytes = Of(*service);
    // The 64-byte service name is beyond the 15 bytes kept in place and so counts on top of the
    // request.
    EXPECT_GE(serviceBytes, Of(*service->GetRequests()[0]) + 64);
    EXPECT_EQ(Of(*CUDSService::Copy(*service)), serviceBytes);
}

} // namespace
