// Grouping of an ECU's services by service identifier, and the split of the
// data-identifier and routine services into one service per identifier.
#include "DiagTestModel.h"

#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CFunctionalClass.h"

#include "util/StaticTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using diagtest::MakeParam;

// A service whose request starts with its identifier byte; further request
// parameters follow.
std::unique_ptr<CUDSService> MakeService(const std::string& name, uint8_t serviceId)
{
    // std::to_string takes the byte as an int, so the request holds the identifier in decimal
    // text: 0x22 becomes "34". That is why the expected texts below read SID(34).
    return diagtest::MakeServiceWithRequest(name, std::to_string(serviceId).c_str());
}

CParam* AddParam(CUDSFunction& function, const char* name, const char* value)
{
    // The new parameter goes behind those already in the function. The returned pointer lets a
    // test go on to add table entries or cases to it.
    return function.AddParam(MakeParam({name, 16, 1, 0, 1, value}));
}

void AddEntry(CParam& param, const char* text, uint32_t value)
{
    // The same number is passed twice, so an entry stands for one value and not for a span.
    // Describe prints the first of them, rangeStart.
    param.AddVTabValue(std::make_unique<CVTabValue>(text, value, value));
}

// A 0x22 service: the request and the positive response carry the
// identifier parameter with the entries VIN (0xF190) and Serial (0xF18C); the
// positive response has a "Data Record" with one case of each name.
std::unique_ptr<CUDSService> MakeReadDataService(const std::string& name, const std::string& description)
{
    auto service = MakeService(name, 0x22);
    service->description = description;
    // The identifier byte is already parameter 0 of the request, so this one becomes parameter 1.
    // Tests that index GetParams() or GetParam() rely on this position.
    CParam* requested = AddParam(*service->GetRequests().front(), "Record Data Identifier", "");
    CUDSFunction* response = service->AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr));
    // 98 is 0x62, the request identifier 0x22 plus 0x40, as UDS forms the identifier of a positive
    // response.
    AddParam(*response, "SID", "98");
    CParam* answered = AddParam(*response, "Record Data Identifier", "");
    for (CParam* param : {requested, answered}) {
        // VIN goes in first although its value is the larger one. The table order (VIN, Serial)
        // therefore differs from the order of the split services (0xF18C Serial, 0xF190 VIN), so a
        // test can tell which of the two orders decided a result.
        AddEntry(*param, "VIN", 0xF190);
        AddEntry(*param, "Serial", 0xF18C);
    }
    CParam* record = AddParam(*response, "Data Record", "");
    record->isConditional = true;
    // The case names repeat the entry texts exactly. A split service is expected to keep just the
    // case whose name equals its entry's text, so renaming one side alone would break the expected
    // {VIN} and {Serial}.
    record->AddCase(MakeParam({"VIN", 136, 0, 0, 1, ""}));
    record->AddCase(MakeParam({"Serial", 64, 0, 0, 1, ""}));
    return service;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // The separator depends on the text so far, not on the position: {"a", "b"} gives "a, b",
        // while an empty first part leaves no leading comma.
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// One parameter: name, value text, value-table entries and case names.
std::string Describe(const CParam& param)
{
    std::vector<std::string> entries;
    for (const auto& entry : param.GetVTab()) {
        // Values are printed in decimal, so 0xF190 shows as VIN=61840 and 0xF18C as Serial=61836.
        entries.push_back(entry->text + "=" + std::to_string(entry->rangeStart));
    }
    std::vector<std::string> cases;
    for (const auto& selected : param.GetCases()) {
        cases.push_back(selected->name.str());
    }
    // The brackets are printed even when they are empty. A parameter with value 34 and neither
    // table nor cases reads SID(34)[]{}, so a lost table or case always changes the text.
    return param.name + "(" + param.valueStr.str() + ")[" + Join(entries) + "]{" + Join(cases) + "}";
}

// Joins the parameters of one request or response in their stored order, so a comparison also
// notices a parameter that moved.
std::string Describe(const CUDSFunction& function)
{
    std::vector<std::string> params;
    for (const auto& param : function.GetParams()) {
        params.push_back(Describe(*param));
    }
    return Join(params);
}

// Classes and services with the layout parameters of each service.
std::string Describe(const CECU::ClassList& classes)
{
    std::string text;
    for (const auto& functionalClass : classes) {
        text += functionalClass->name + " (" + functionalClass->GetOdxId() + ")\n";
        for (const auto& service : functionalClass->GetServices()) {
            text += "  " + service->name + "\n";
            // The callback appends to text through a reference while the visit runs, so the
            // functions appear in visiting order; for the read-data service that is the request,
            // then the positive response.
            service->ForEachFunction([&text](const CUDSFunction& function) {
                text += "    " + Describe(function) + "\n";
            });
        }
    }
    return text;
}

// Reads the grouped list directly, so the result does not depend on the groupBySid flag.
std::vector<std::string> ClassNames(const CECU& ecu)
{
    std::vector<std::string> names;
    for (const auto& functionalClass : ecu.GetGroupedClasses()) {
        names.push_back(functionalClass->name);
    }
    return names;
}

std::vector<std::string> ServiceNames(const CFunctionalClass& functionalClass)
{
    std::vector<std::string> names;
    for (const auto& service : functionalClass.GetServices()) {
        names.push_back(service->name.str());
    }
    return names;
}

// A library that names the identifiers of its table only.
class NamingLibrary final : public IDiagnoseLib {
public:
    // The table is fixed at construction, which lets a test decide exactly which identifiers have
    // a name, including 0x00 and 0xFF.
    explicit NamingLibrary(std::map<uint8_t, std::string> names) : names_(std::move(names)) {}
    // From here to GetServiceName the overrides return fixed empty results. They exist because the
    // interface demands them; the grouping tests need an answer from GetServiceName alone.
    void Clear() override {}
    const char* GetLog() const override { return ""; }
    const char* GetSourceFormatVersion() const override { return ""; }
    const char* GetVersion() const override { return ""; }
    const char* GetBuildDate() const override { return ""; }
    bool LoadOdxFile(const char*, bool) override { return false; }
    bool LoadPdxFile(const char*, bool, const char* const*, size_t) override { return false; }
    bool LoadCandelaFile(const char*, bool) override { return false; }
    bool LoadFolder(const char*, bool, bool) override { return false; }
    bool Build() override { return false; }
    void SetByteOrder(uint32_t) override {}
    bool SaveService(const char*, IUDSService*) override { return false; }
    bool SaveFunctionalClass(const char*, IFunctionalClass*) override { return false; }
    bool SaveEcu(const char*, IECU*) override { return false; }
    bool SaveAll(const char*) override { return false; }
    uint32_t GetPdxEntryCount(const char*) override { return 0; }
    const char* GetPdxEntryName(const char*, uint32_t) override { return ""; }
    void SortParams() override {}
    void SetGroupingAndByteOrder(bool, uint32_t) override {}
    void SetGroupBySid(bool) override {}
    size_t GetEcuCount() const override { return 0; }
    IECU* GetEcu(size_t) const override { return nullptr; }
    bool AddEcu(const char*) override { return false; }
    size_t GetExtDocumentCount() const override { return 0; }
    IExtDocument* GetExtDocument(size_t) const override { return nullptr; }
    const char* GetServiceName(uint8_t serviceId) const override
    {
        const auto found = names_.find(serviceId);
        // The pointer refers to a string inside names_, so it is valid for as long as this library
        // lives. An identifier without a name gives nullptr, not an empty string, and its services
        // end up under "Unclassified services".
        return found != names_.end() ? found->second.c_str() : nullptr;
    }
    size_t EncodeFunction(IUDSFunction*, unsigned char*, size_t) override { return 0; }
    bool IsAddedEcu(IECU*) const override { return false; }

private:
    std::map<uint8_t, std::string> names_;
};

class DiagGrouping : public ::testing::Test {
protected:
    CFunctionalClass* AddClass(const std::string& name)
    {
        // The ECU takes ownership, and the returned pointer is used to fill the class after it was
        // added.
        return ecu_.AddFunctionalClass(std::make_unique<CFunctionalClass>(name));
    }

    // GoogleTest builds a new fixture for each test, so neither the library nor the ECU carries
    // anything over from one test to the next.
    CDiagnoseLib library_;
    CECU ecu_{"Engine"};
};

TEST_F(DiagGrouping, ClassesPerNamedIdentifierInIdentifierOrder)
{
    // The services are added with 0x31 before 0x10, and 0x10 occurs in both classes. The expected
    // result thus needs sorting by identifier and merging across classes, while inside a group the
    // order read is kept.
    CFunctionalClass* first = AddClass("Routines");
    first->AddService(MakeService("StartRoutine", 0x31));
    first->AddService(MakeService("DefaultSession", 0x10));
    CFunctionalClass* second = AddClass("Sessions");
    second->AddService(MakeService("ExtendedSession", 0x10));
    second->AddService(MakeService("Vendor", 0xBA));
    // Without a request there is no byte to take an identifier from, so this service counts as
    // identifier 0 and joins the unclassified ones.
    second->AddService(std::make_unique<CUDSService>("NoRequest"));
    second->AddService(MakeService("Last", 0xFF));

    ecu_.GroupServicesBySid(&library_);

    // This has to be an ASSERT: groups[0] to groups[2] are indexed below, and a shorter list would
    // be read past its end. A title is the identifier as two hex digits, two spaces and the
    // library's name.
    ASSERT_EQ(ClassNames(ecu_), (std::vector<std::string>{"10  Diagnostic Session Control", "31  Routine Control",
                                    "Unclassified services"}));
    const CECU::ClassList& groups = ecu_.GetGroupedClasses();
    EXPECT_EQ(groups[0]->GetOdxId(), "10  Diagnostic Session Control");
    EXPECT_EQ(ServiceNames(*groups[0]), (std::vector<std::string>{"DefaultSession", "ExtendedSession"}));
    EXPECT_EQ(ServiceNames(*groups[1]), (std::vector<std::string>{"StartRoutine"}));
    // Unnamed identifiers, identifier 0 and 0xFF stay in the order read.
    EXPECT_EQ(ServiceNames(*groups[2]), (std::vector<std::string>{"Vendor", "NoRequest", "Last"}));
}

TEST_F(DiagGrouping, EdgeCases)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, uint8_t>> services; // name, identifier
        std::map<uint8_t, std::string> names;                 // the library's names
        std::vector<std::string> classes;
    };
    // The rows fix the ends of the identifier range. 0x00 gets its own class when the library
    // names it, but 0xFF stays unclassified even with a name. The class for unclassified services
    // appears only if it has something to hold, so an ECU without services ends with no grouped
    // class at all.
    const Case cases[] = {
        {"only unnamed identifiers", {{"A", 0x01}, {"B", 0xA0}, {"C", 0xFF}}, {{0x10, "Session"}},
            {"Unclassified services"}},
        {"no services", {}, {{0x10, "Session"}}, {}},
        {"identifier 0 with a name", {{"Zero", 0x00}, {"One", 0x01}}, {{0x00, "Null Service"}},
            {"00  Null Service", "Unclassified services"}},
        {"identifier 0 without a name", {{"Zero", 0x00}}, {{0x01, "One"}}, {"Unclassified services"}},
        {"0xFF is never tried", {{"Top", 0xFF}}, {{0xFF, "Top Service"}}, {"Unclassified services"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ECU for each row keeps the services of one row out of the next.
        CECU ecu("E");
        CFunctionalClass* functionalClass = ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("Read"));
        for (const auto& [name, id] : c.services) {
            functionalClass->AddService(MakeService(name, id));
        }
        // Earlier grouped classes never survive a grouping.
        ecu.AddGroupedClass(std::make_unique<CFunctionalClass>("Stale"));
        const NamingLibrary library(c.names);
        ecu.GroupServicesBySid(&library);
        EXPECT_EQ(ClassNames(ecu), c.classes);
    }
}

TEST_F(DiagGrouping, NullLibraryKeepsTheGroupedClasses)
{
    // The service has an identifier the real library names, so a grouping that ran would be
    // visible as a class "10  ...". With a null library the call must return before it clears the
    // list, which leaves "Earlier" in place.
    AddClass("Read")->AddService(MakeService("A", 0x10));
    ecu_.AddGroupedClass(std::make_unique<CFunctionalClass>("Earlier"));
    ecu_.GroupServicesBySid(nullptr);
    EXPECT_EQ(ClassNames(ecu_), std::vector<std::string>{"Earlier"});
}

TEST_F(DiagGrouping, ReadDataServiceSplitsPerIdentifier)
{
    CFunctionalClass* functionalClass = AddClass("Identification");
    // The read-data service sits between two plain ones, so the split has to leave its neighbours
    // in their own groups.
    functionalClass->AddService(MakeService("Session", 0x10));
    functionalClass->AddService(MakeReadDataService("ReadIdentification", "Reads the identification"));
    functionalClass->AddService(MakeService("Reset", 0x11));

    ecu_.GroupServicesBySid(&library_);

    const CECU::ClassList& groups = ecu_.GetGroupedClasses();
    ASSERT_EQ(ClassNames(ecu_),
        (std::vector<std::string>{"10  Diagnostic Session Control", "11  ECU Reset", "22  Read Data By Identifier"}));
    EXPECT_EQ(Describe(*groups[2]->GetServices()[0]->GetRequests().front()), "SID(34)[]{}, "
                                                                              "Record Data Identifier(61836)"
                                                                              "[Serial=61836]{}");
    // Three things change in each copy: the identifier parameter gets the entry's value, its table
    // shrinks to that entry, and "Data Record" keeps the case of the same name. This holds for
    // request and response alike. Serial comes first because "0xF18C" sorts before "0xF190".
    const std::string expected = "22  Read Data By Identifier (22  Read Data By Identifier)\n"
                                 "  0xF18C Serial\n"
                                 "    SID(34)[]{}, Record Data Identifier(61836)[Serial=61836]{}\n"
                                 "    SID(98)[]{}, Record Data Identifier(61836)[Serial=61836]{}, "
                                 "Data Record()[]{Serial}\n"
                                 "  0xF190 VIN\n"
                                 "    SID(34)[]{}, Record Data Identifier(61840)[VIN=61840]{}\n"
                                 "    SID(98)[]{}, Record Data Identifier(61840)[VIN=61840]{}, "
                                 "Data Record()[]{VIN}\n";
    // The text is cut at the third class, which drops the session and reset groups. The ASSERT on
    // the class names has already shown that "22  Read" occurs; otherwise find would return npos
    // and substr would throw.
    EXPECT_EQ(Describe(groups).substr(Describe(groups).find("22  Read")), expected);
}

TEST_F(DiagGrouping, RefinementCases)
{
    struct Case {
        const char* name;
        std::function<void(CFunctionalClass&)> fill;
        std::vector<std::string> services; // of the one grouped class
    };
    const Case cases[] = {
        {"a description that names one identifier gives one service",
            [](CFunctionalClass& functionalClass) {
                // The description contains "VIN" but not "Serial", so one service comes out
                // instead of one per table entry.
                functionalClass.AddService(MakeReadDataService("ReadVin", "Reads the VIN of the car"));
            },
            {"0xF190 VIN"}},
        {"the first entry whose text the description holds wins",
            [](CFunctionalClass& functionalClass) {
                // Both entry texts occur in the description, and Serial even stands first there.
                // The table order decides, so the result is VIN.
                functionalClass.AddService(MakeReadDataService("ReadBoth", "Serial and VIN"));
            },
            {"0xF190 VIN"}},
        {"a selector of value 0 without a table keeps the service and its name",
            [](CFunctionalClass& functionalClass) {
                // There is no table to split by, and the value 0 counts as no identifier, so no
                // prefix is added.
                auto service = MakeService("ReadPlain", 0x22);
                AddParam(*service->GetRequests().front(), "Record Data Identifier", "0");
                functionalClass.AddService(std::move(service));
            },
            {"ReadPlain"}},
        {"a selector value without a table prefixes the name; renamed services follow in name order",
            [](CFunctionalClass& functionalClass) {
                // Values are accepted in decimal and in hex and are shown as four hex digits: "5"
                // becomes 0x0005. "Kept" was added second but comes first, because services that
                // keep their name precede the renamed ones. The two equal Zeta services both
                // remain; duplicates are not merged.
                for (const auto& [name, value] : {std::pair{"Zeta", "5"}, std::pair{"Kept", "0"},
                         std::pair{"Alpha", "0x1234"}, std::pair{"Zeta", "5"}}) {
                    auto service = MakeService(name, 0x2E);
                    AddParam(*service->GetRequests().front(), "Record Data Identifier", value);
                    functionalClass.AddService(std::move(service));
                }
            },
            {"Kept", "0x0005 Zeta", "0x0005 Zeta", "0x1234 Alpha"}},
        {"a service without the selector parameter stays",
            [](CFunctionalClass& functionalClass) { functionalClass.AddService(MakeService("Short", 0x31)); },
            {"Short"}},
        {"a service without requests stays",
            [](CFunctionalClass& functionalClass) {
                auto service = std::make_unique<CUDSService>("Empty");
                // With no request to derive the identifier from, it is set by hand. Otherwise the
                // service would land among the unclassified ones and never reach the split for
                // 0x22.
                service->serviceIdCache = 0x22;
                functionalClass.AddService(std::move(service));
            },
            {"Empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CECU ecu("E");
        c.fill(*ecu.AddFunctionalClass(std::make_unique<CFunctionalClass>("Data")));
        ecu.GroupServicesBySid(&library_);
        // Stops the test before front() is called on a list that may be empty.
        ASSERT_EQ(ecu.GetGroupedClasses().size(), 1u);
        EXPECT_EQ(ServiceNames(*ecu.GetGroupedClasses().front()), c.services);
    }
}

TEST_F(DiagGrouping, EqualNamesKeepTheirOrder)
{
    CFunctionalClass* functionalClass = AddClass("Data");
    // All three services end up with the same name, so the description is the one thing that tells
    // them apart. Sorting the renamed services by name must therefore be stable.
    for (const char* description : {"first", "second", "third"}) {
        auto service = MakeService("Same", 0x22);
        service->description = description;
        AddParam(*service->GetRequests().front(), "Record Data Identifier", "7");
        functionalClass->AddService(std::move(service));
    }
    ecu_.GroupServicesBySid(&library_);
    std::vector<std::string> order;
    for (const auto& service : ecu_.GetGroupedClasses().front()->GetServices()) {
        order.push_back(service->name + " " + service->description);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0x0007 Same first", "0x0007 Same second", "0x0007 Same third"}));
}

TEST_F(DiagGrouping, RepeatableAndLeavesTheClassesAsRead)
{
    CFunctionalClass* functionalClass = AddClass("Identification");
    functionalClass->AddService(MakeReadDataService("ReadIdentification", ""));
    functionalClass->AddService(MakeService("Session", 0x10));
    auto plain = MakeService("WriteSome", 0x2E);
    AddParam(*plain->GetRequests().front(), "Record Data Identifier", "9");
    functionalClass->AddService(std::move(plain));
    // The classes are saved as text, not as pointers, so a later change to a name, value, table or
    // case shows up in the comparison.
    const std::string asRead = Describe(ecu_.GetClassesAsRead());

    ecu_.GroupServicesBySid(&library_);
    const std::string once = Describe(ecu_.GetGroupedClasses());
    ecu_.GroupServicesBySid(&library_);

    EXPECT_EQ(Describe(ecu_.GetGroupedClasses()), once);
    EXPECT_EQ(Describe(ecu_.GetClassesAsRead()), asRead);
    // Shows that the grouping did rename a service, so the unchanged text of the classes as read
    // means that the renaming was done on a copy.
    EXPECT_NE(once.find("0x0009 WriteSome"), std::string::npos);
    // The shown list follows the flag.
    EXPECT_EQ(ecu_.GetFunctionalClassCount(), 1u);
    ecu_.groupBySid = true;
    // Setting the flag is enough to switch lists; no new grouping is needed. The three classes are
    // those for 0x10, 0x22 and 0x2E, so index 2 is the last one.
    EXPECT_EQ(ecu_.GetFunctionalClassCount(), 3u);
    EXPECT_STREQ(ecu_.GetFunctionalClass(2)->GetName(), "2E  Write Data By Identifier");
}

TEST_F(DiagGrouping, MakeServiceForValue)
{
    const UdsParameterLayout* layout = FindUdsParameterLayout(0x22);
    ASSERT_NE(layout, nullptr);
    auto service = MakeReadDataService("Read", "");
    // Parameter 1 is the identifier behind the SID, and entry 0 of its table is VIN. The pointer
    // refers into the source service, so it stays usable only while that service and its table
    // entry exist.
    const CVTabValue* vin = service->GetRequests().front()->GetParams()[1]->GetVTab()[0].get();

    // A missing source or a missing value gives no service rather than an unchanged copy.
    EXPECT_EQ(CECU::MakeServiceForValue(nullptr, vin, *layout), nullptr);
    EXPECT_EQ(CECU::MakeServiceForValue(service.get(), nullptr, *layout), nullptr);

    std::unique_ptr<CUDSService> split = CECU::MakeServiceForValue(service.get(), vin, *layout);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->name, "0xF190 VIN");
    EXPECT_EQ(Describe(*split->GetPositiveResponses().front()),
        "SID(98)[]{}, Record Data Identifier(61840)[VIN=61840]{}, Data Record()[]{VIN}");
    // The source keeps everything.
    EXPECT_EQ(Describe(*service->GetPositiveResponses().front()),
        "SID(98)[]{}, Record Data Identifier()[VIN=61840, Serial=61836]{}, Data Record()[]{VIN, Serial}");

    // A value below 0x1000 gets four digits; a layout record of another kind is skipped.
    const CVTabValue small("Small", 5, 5);
    const UdsParameterDescriptor records[] = {{"Record Data Identifier", 1, 0, 1}, {"Other", 1, 7, 1}};
    const UdsParameterLayout partial{0x22, records, 2};
    split = CECU::MakeServiceForValue(service.get(), &small, partial);
    EXPECT_EQ(split->name, "0x0005 Small");
    // The value 5 matches neither VIN nor Serial, so the request's table ends up empty while the
    // parameter still takes the value. The partial layout does not reach the response, which keeps
    // its table and cases.
    EXPECT_EQ(Describe(*split->GetRequests().front()), "SID(34)[]{}, Record Data Identifier(5)[]{}");
    EXPECT_EQ(Describe(*split->GetPositiveResponses().front()),
        "SID(98)[]{}, Record Data Identifier()[VIN=61840, Serial=61836]{}, Data Record()[]{VIN, Serial}");
}

// A value set on a grouped copy is set on the service as read and on the
// other copies of it; a copy whose value table the split trimmed keeps its
// identifier. The key a host selects passes on its value too; the library's
// own selections (a save of the copy, an encoding) pass on nothing.
TEST_F(DiagGrouping, ValuesSetOnCopiesReachTheServiceAsRead)
{
    CFunctionalClass* functionalClass = AddClass("Identification");
    // The pointer to the service as read is kept, because the checks below compare it with its
    // grouped copies.
    CUDSService* asRead = functionalClass->AddService(MakeReadDataService("ReadIdentification", ""));
    // "Mode" becomes parameter 2 of the request. The split does not trim its table, so both copies
    // keep Fast at index 0 and Slow at index 1.
    CParam* key = AddParam(*asRead->GetRequests().front(), "Mode", "1");
    key->isKey = true;
    AddEntry(*key, "Fast", 2);
    AddEntry(*key, "Slow", 3);
    ecu_.GroupServicesBySid(&library_);
    // Without the flag, GetFunctionalClass(0) would return the class as read, with one service,
    // and not the group with its two copies.
    ecu_.groupBySid = true;
    IFunctionalClass* group = ecu_.GetFunctionalClass(0);
    ASSERT_EQ(group->GetServiceCount(), 2u);
    const auto request = [](IUDSService* service) { return service->GetRequest(0); };
    IUDSService* serial = group->GetService(0);
    IUDSService* vin = group->GetService(1);
    ASSERT_STREQ(vin->GetName(), "0xF190 VIN");

    vin->GetPositiveResponse(0)->GetParam(0)->SetValueStr("99");
    // 4660 is 0x1234. It reaches the service as read, but the Serial copy has a trimmed table and
    // keeps 61836.
    request(vin)->GetParam(1)->SetValueStr("4660");
    // Selects Slow on the Serial copy, so the value 3 goes to the service as read and from there
    // to the VIN copy.
    request(serial)->GetParam(2)->SelectCase(1);
    // This must follow the selection above, which would otherwise overwrite it. It sets Fast (2)
    // on the VIN copy alone, so a value that wrongly spread would replace the 3 elsewhere.
    static_cast<CParam*>(request(vin)->GetParam(2))->SelectOwnCase(0);
    EXPECT_NE(static_cast<CUDSService*>(vin)->WriteXml(), nullptr);

    EXPECT_EQ(Describe(*asRead->GetRequests().front()),
        "SID(34)[]{}, Record Data Identifier(4660)[VIN=61840, Serial=61836]{}, Mode(3)[Fast=2, Slow=3]{}");
    // The SID was changed to 99 through the VIN copy, yet the identifier is still empty here: the
    // values the split itself puts into the copies are not passed back.
    EXPECT_EQ(Describe(*asRead->GetPositiveResponses().front()),
        "SID(99)[]{}, Record Data Identifier()[VIN=61840, Serial=61836]{}, Data Record()[]{VIN, Serial}");
    EXPECT_EQ(Describe(*static_cast<CUDSService*>(serial)->GetRequests().front()),
        "SID(34)[]{}, Record Data Identifier(61836)[Serial=61836]{}, Mode(3)[Fast=2, Slow=3]{}");
    EXPECT_EQ(Describe(*static_cast<CUDSService*>(vin)->GetRequests().front()),
        "SID(34)[]{}, Record Data Identifier(4660)[VIN=61840]{}, Mode(2)[Fast=2, Slow=3]{}");
    EXPECT_EQ(Describe(*static_cast<CUDSService*>(serial)->GetPositiveResponses().front()),
        "SID(99)[]{}, Record Data Identifier(61836)[Serial=61836]{}, Data Record()[]{Serial}");

    // Grouped again, the copies are made from the services as read: each
    // split copy holds its identifier again.
    ecu_.GroupServicesBySid(&library_);
    // The copy is fetched anew, since the grouping replaces the earlier copies and serial and vin
    // must not be used after it. The identifier is 61840 again although the service as read holds
    // 4660. Mode is 3, taken from the service as read; the 2 set on the old copy is gone.
    EXPECT_EQ(Describe(*ecu_.GetGroupedClasses()[0]->GetServices()[1]->GetRequests().front()),
        "SID(34)[]{}, Record Data Identifier(61840)[VIN=61840]{}, Mode(3)[Fast=2, Slow=3]{}");
}

} // namespace
