// A value set on a parameter of either view of the services, as read or
// grouped by service identifier, is the value every save writes and the
// value the other view shows, however often the grouping is switched after
// the set.
#include "core/Quarvel.h"

#include "diag/CParam.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::TemporaryFolder;

std::string Param(const std::string& name, const std::string& value, int bits, int byte,
                  const std::string& inner = "", const std::string& flags = "")
{
    return "<Param name=\"" + name + "\" valueStr=\"" + value + "\" bitLength=\"" + std::to_string(bits) +
           "\" bytePosition=\"" + std::to_string(byte) + "\"" + flags + ">" + inner + "</Param>";
}

std::string Identifiers()
{
    return "<ValueTable><Value text=\"VIN\" rangeStart=\"61840\" rangeEnd=\"61840\"/>"
           "<Value text=\"Serial\" rangeStart=\"61836\" rangeEnd=\"61836\"/></ValueTable>";
}

// ECU "E" of one class: a session service (0x10) whose request holds "Type",
// and a data-identifier service (0x22) that the grouping splits into one
// service per identifier (VIN, Serial): each copy holds "Extra" of the
// request, and the copy for VIN holds the case "VIN" of "Data Record" with
// its member "Vin".
std::string Workspace()
{
    const std::string read =
        "<Service name=\"ReadDid\"><Requests><Function name=\"rqRead\">" + Param("SID", "34", 8, 0) +
        Param("Record Data Identifier", "", 16, 1, Identifiers()) + Param("Extra", "5", 8, 3) +
        "</Function></Requests><PositiveResponses><Function name=\"prRead\">" + Param("SID", "98", 8, 0) +
        Param("Record Data Identifier", "", 16, 1, Identifiers()) +
        Param("Data Record", "", 8, 3,
              "<ConditionalParams>" + Param("VIN", "", 8, 3, Param("Vin", "7", 8, 3)) +
                  Param("Serial", "", 8, 3, Param("Ser", "8", 8, 3)) + "</ConditionalParams>",
              " isConditional=\"1\"") +
        "</Function></PositiveResponses></Service>";
    const std::string session = "<Service name=\"Session\"><Requests><Function name=\"rqSession\">" +
                                Param("SID", "16", 8, 0) + Param("Type", "1", 8, 1) +
                                "</Function></Requests></Service>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib><ECU shortName=\"E\">"
           "<FunctionalClass name=\"C\">" +
           session + read + "</FunctionalClass></ECU></DiagnoseLib></Quarvel></XZEL>";
}

// Every parameter of that name below param: its children and its cases.
void Collect(IParam* param, const std::string& name, std::vector<IParam*>& found)
{
    if (param == nullptr) {
        return;
    }
    if (name == param->GetName()) {
        found.push_back(param);
    }
    for (size_t i = 0; i < param->GetChildCount(); ++i) {
        Collect(param->GetChild(i), name, found);
    }
    // The cases through the model: SelectCase would change the bit length.
    for (const auto& selected : static_cast<CParam*>(param)->GetCases()) {
        Collect(selected.get(), name, found);
    }
}

struct Found {
    IUDSService* service = nullptr; // of the first parameter found
    std::vector<IParam*> params;
};

// The parameters of that name in the view the ECU shows, in its order.
Found Shown(IDiagnoseLib& library, const std::string& name)
{
    Found found;
    IECU* ecu = library.GetEcu(0);
    for (size_t c = 0; ecu != nullptr && c < ecu->GetFunctionalClassCount(); ++c) {
        IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
        for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
            IUDSService* service = functionalClass->GetService(s);
            const size_t before = found.params.size();
            const auto messages = [&](size_t count, const std::function<IUDSFunction*(size_t)>& at) {
                for (size_t m = 0; m < count; ++m) {
                    for (size_t p = 0; p < at(m)->GetParamCount(); ++p) {
                        Collect(at(m)->GetParam(p), name, found.params);
                    }
                }
            };
            messages(service->GetRequestCount(), [&](size_t i) { return service->GetRequest(i); });
            messages(service->GetPositiveResponseCount(), [&](size_t i) { return service->GetPositiveResponse(i); });
            if (found.service == nullptr && found.params.size() > before) {
                found.service = service;
            }
        }
    }
    return found;
}

// The values of the parameters of that name the view shows, joined.
std::string ShownValues(IDiagnoseLib& library, const std::string& name)
{
    std::string values;
    for (IParam* param : Shown(library, name).params) {
        values += (values.empty() ? "" : " ") + std::string(param->GetValueStr());
    }
    return values;
}

// The values of the "Param" elements of that name in a DiagnoseLib file.
std::string WrittenValues(const std::string& path, const std::string& name)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const std::regex element("<Param name=\"" + name + "\"[^>]*valueStr=\"([^\"]*)\"");
    std::string values;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), element); it != std::sregex_iterator(); ++it) {
        values += (values.empty() ? "" : " ") + (*it)[1].str();
    }
    return values.empty() ? "(none)" : values;
}

enum class Save { Workspace, All, Ecu, Service };

struct Steps {
    const char* name;
    bool groupedWhenSet;
    std::vector<bool> groupingAfter; // SetGroupBySid calls after the set
};

const Steps kSteps[] = {
    {"set while not grouped", false, {}},
    {"set while grouped", true, {}},
    {"set while grouped, then grouping off", true, {false}},
    {"set while grouped, then off and on", true, {false, true}},
    {"set while grouped, then grouped again", true, {true}},
    {"set while not grouped, then grouping on", false, {true}},
};

struct Target {
    const char* param;
    // The values every save of the services as read writes, and the copies
    // of a grouped service's save: one for each copy that holds it.
    const char* asRead;
    const char* groupedService;
};

const Target kTargets[] = {
    {"Type", "77", "77"},  // a service the grouping does not split
    {"Extra", "77", "77"}, // in every copy of a split service
    {"Vin", "77", "77"},   // in the one copy of a split service that keeps its case
};

// A root with the workspace loaded.
class Session {
public:
    explicit Session(const TemporaryFolder& folder) : folder_(folder)
    {
        const std::string path = folder_.Write("in.xzel", Workspace());
        EXPECT_TRUE(root_.LoadWorkspace(path.c_str())) << root_.GetLog();
        EXPECT_EQ(library_->GetEcuCount(), 1u);
    }

    IDiagnoseLib& Library() { return *library_; }

    void Apply(const Steps& steps, const Target& target)
    {
        library_->SetGroupBySid(steps.groupedWhenSet);
        const Found found = Shown(*library_, target.param);
        ASSERT_FALSE(found.params.empty());
        found.params.front()->SetValueStr("77");
        for (const bool grouping : steps.groupingAfter) {
            library_->SetGroupBySid(grouping);
        }
    }

    // What the save writes of the parameter.
    std::string Saved(Save save, const Target& target)
    {
        static int saves = 0;
        const std::string path = folder_.File("out" + std::to_string(++saves));
        switch (save) {
        case Save::Workspace: {
            EXPECT_TRUE(root_.SaveWorkspace(path.c_str()));
            Quarvel again;
            IDiagnoseLib* reopened = again.CreateDiagnoseLib();
            EXPECT_TRUE(again.LoadWorkspace(path.c_str())) << again.GetLog();
            return ShownValues(*reopened, target.param);
        }
        case Save::All:
            EXPECT_TRUE(library_->SaveAll(path.c_str()));
            break;
        case Save::Ecu:
            EXPECT_TRUE(library_->SaveEcu(path.c_str(), library_->GetEcu(0)));
            break;
        case Save::Service:
            EXPECT_TRUE(library_->SaveService(path.c_str(), Shown(*library_, target.param).service));
            break;
        }
        return WrittenValues(path, target.param);
    }

private:
    const TemporaryFolder& folder_;
    Quarvel root_;
    IDiagnoseLib* library_ = root_.CreateDiagnoseLib();
};

TEST(DiagGroupedEdits, EverySaveWritesTheValueSetInEitherView)
{
    const TemporaryFolder folder;
    const struct {
        Save save;
        const char* name;
    } saves[] = {{Save::Workspace, "SaveWorkspace, reopened"},
                 {Save::All, "SaveAll"},
                 {Save::Ecu, "SaveEcu"},
                 {Save::Service, "SaveService"}};
    for (const Steps& steps : kSteps) {
        for (const Target& target : kTargets) {
            for (const auto& save : saves) {
                SCOPED_TRACE(std::string(steps.name) + ", \"" + target.param + "\", " + save.name);
                Session session(folder);
                session.Apply(steps, target);
                const bool grouped = steps.groupingAfter.empty() ? steps.groupedWhenSet : steps.groupingAfter.back();
                const char* expected = save.save == Save::Service && grouped ? target.groupedService : target.asRead;
                EXPECT_EQ(session.Saved(save.save, target), expected);
            }
        }
    }
}

// Each view shows the value set in the other, in every copy; switching the
// grouping neither loses it nor gives it to a parameter it was not set on.
TEST(DiagGroupedEdits, BothViewsShowTheValue)
{
    const TemporaryFolder folder;
    const struct {
        const char* param;
        const char* asRead;
        const char* grouped;
    } cases[] = {
        {"Type", "77", "77"},
        {"Extra", "77", "77 77"},
        {"Vin", "77", "77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        Session session(folder);
        IDiagnoseLib& library = session.Library();
        library.SetGroupBySid(true);
        Shown(library, c.param).params.front()->SetValueStr("77");
        EXPECT_EQ(ShownValues(library, c.param), c.grouped);
        EXPECT_EQ(ShownValues(library, "Ser"), "8");
        library.SetGroupBySid(false);
        EXPECT_EQ(ShownValues(library, c.param), c.asRead);
        library.SetGroupBySid(true);
        EXPECT_EQ(ShownValues(library, c.param), c.grouped);
        // The parameters not set keep their values; the split copies their
        // identifiers.
        EXPECT_EQ(ShownValues(library, "Ser"), "8");
        EXPECT_EQ(ShownValues(library, "Record Data Identifier"), "61836 61836 61840 61840");
        library.SetGroupBySid(false);
        EXPECT_EQ(ShownValues(library, "Record Data Identifier"), "61840 61840");
    }
}

// Build makes the model anew from the documents it parked, as read: a value
// set before, in either view, is gone, and the new ECUs show their services
// as read.
TEST(DiagGroupedEdits, BuildReadsTheDocumentsAgain)
{
    const TemporaryFolder folder;
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "set while grouped" : "set while not grouped");
        Session session(folder);
        IDiagnoseLib& library = session.Library();
        library.SetGroupBySid(grouped);
        Shown(library, "Extra").params.front()->SetValueStr("77");
        ASSERT_TRUE(library.Build());
        EXPECT_STREQ(library.GetEcu(0)->GetFunctionalClass(0)->GetName(), "C");
        EXPECT_EQ(ShownValues(library, "Extra"), "5");
        EXPECT_EQ(session.Saved(Save::All, kTargets[1]), "5");
    }
}

} // namespace
