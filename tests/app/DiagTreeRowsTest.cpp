// The rows of the diagnostic trees and the names made unique before they are
// shown, made from the model's interfaces without any widget.
#include "FakeDiagnosticModel.h"
#include "views/DiagNameUniqueness.h"
#include "views/DiagTreeRows.h"

#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A row as one text: depth, text, icon key and the kind of its record.
std::string Describe(const DiagTreeRow& row)
{
    // The first non-null pointer decides the kind, in the order ecu, class, service, and "-"
    // stands for a record with none of them set. A record with two pointers set would show just
    // the first, which is why mainTreeRows counts the pointers separately.
    const TwData& r = row.record;
    const char* kind = r.ecu != nullptr               ? "ecu"
                       : r.functionalClass != nullptr ? "class"
                       : r.service != nullptr         ? "service"
                                                      : "-";
    // Two spaces per depth level make the nesting visible in a flat list: a service at depth 2
    // reads "    22  ReadVin [uds|service]".
    return std::string(row.depth * 2, ' ') + row.text + " [" + row.iconKey + "|" + kind + "]";
}

// Turns a whole tree into one list of texts, so a single comparison covers order, depth, text,
// icon key and record kind together.
std::vector<std::string> Describe(const std::vector<DiagTreeRow>& rows)
{
    std::vector<std::string> texts;
    for (const DiagTreeRow& row : rows) {
        texts.push_back(Describe(row));
    }
    return texts;
}

// The names come in index order, so a test can see which of several equal ECUs was renamed and not
// merely that one was.
std::vector<std::string> EcuNames(const FakeDiagnoseLib& library)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < library.GetEcuCount(); ++i) {
        names.emplace_back(library.GetEcu(i)->GetName());
    }
    return names;
}

// Calls GetName on each service without a null check, so it must not be given a class filled with
// AddNullService.
std::vector<std::string> ServiceNames(const IFunctionalClass& functionalClass)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < functionalClass.GetServiceCount(); ++i) {
        names.emplace_back(functionalClass.GetService(i)->GetName());
    }
    return names;
}

// An ECU that ignores new names, as a library that refuses them would.
class StubbornEcu : public FakeEcu {
public:
    using FakeEcu::FakeEcu;
    // Counts the attempts and drops the name, so the clash the renamer wants to solve never goes
    // away. The count lets the test put a bound on the number of retries.
    void SetName(const char*) override { ++renames; }
    int renames = 0;
};

} // namespace

// Qt Test runs each private slot as a test of its own, so a new test has to be declared here as
// well as defined. Every test builds its own model, so none depends on what another one left
// behind.
class DiagTreeRowsTest : public QObject {
    Q_OBJECT

private slots:
    void ecuItemText();
    void serviceItemText();
    void mainTreeRows();
    void troubleCodeCells();
    void troubleCodeHeader();
    void equalEcusGetSuffixes();
    void variantsOfOneEcuKeepTheirNames();
    void modelPassEqualsTheSingleRenames();
    void singleRenames();
    void renameEndsWhenTheLibraryKeepsTheName();
};

// The base variant flag wins over the variant name: "GW_V1" does not appear once the flag is set.
// Without the flag the variant name follows after " - ", and an empty one leaves the bare name
// with no separator. The "Ger\xC3\xA4t" case checks that UTF-8 bytes pass through unchanged, and a
// null ECU gives an empty text.
void DiagTreeRowsTest::ecuItemText()
{
    const struct {
        const char* name;
        const char* variant;
        bool baseVariant;
        const char* text;
    } cases[] = {
        {"Gateway", "", true, "Gateway (Base variant)"},
        {"Gateway", "GW_V1", true, "Gateway (Base variant)"},
        {"Gateway", "GW_V2", false, "Gateway - GW_V2"},
        {"Gateway", "", false, "Gateway"},
        {"Ger\xC3\xA4t", "", false, "Ger\xC3\xA4t"},
    };
    for (const auto& c : cases) {
        const FakeEcu ecu(c.name, c.variant, c.baseVariant);
        QCOMPARE(DiagTreeRows::EcuItemText(&ecu), std::string(c.text));
    }
    QCOMPARE(DiagTreeRows::EcuItemText(nullptr), std::string());
}

// The prefix is the id as two upper-case hex digits and two spaces. An id of 0 gets no prefix even
// when ids are switched on, so "Unknown" stays as it is.
void DiagTreeRowsTest::serviceItemText()
{
    const struct {
        const char* name;
        uint8_t serviceId;
        bool showIds;
        const char* text;
    } cases[] = {
        {"ReadDataByIdentifier", 0x22, true, "22  ReadDataByIdentifier"},
        {"ReadDataByIdentifier", 0x22, false, "ReadDataByIdentifier"},
        {"Unknown", 0x00, true, "Unknown"},
        {"Vendor", 0xBA, true, "BA  Vendor"},
        {"Top", 0xFF, true, "FF  Top"},
    };
    for (const auto& c : cases) {
        FakeService service(c.name, c.serviceId);
        QCOMPARE(DiagTreeRows(c.showIds, false).ServiceItemText(&service), std::string(c.text));
    }
    QCOMPARE(DiagTreeRows(true, false).ServiceItemText(nullptr), std::string());
}

// The rows come depth first: ECU, its classes, and under each class its services. A class without
// services and an ECU without classes still get their rows, whereas a null service gets none.
void DiagTreeRowsTest::mainTreeRows()
{
    FakeDiagnoseLib library;
    FakeEcu* engine = library.AddEcu(std::make_unique<FakeEcu>("Engine", "EN_1", true));
    FakeFunctionalClass* identification = engine->AddClass("Identification");
    identification->AddService("ReadVin", 0x22);
    identification->AddNullService();
    identification->AddService("Plain", 0x00);
    engine->AddClass("Empty");
    FakeEcu* brakes = library.AddEcu(std::make_unique<FakeEcu>("Brakes", "BR_2"));
    brakes->AddClass("Sessions")->AddService("Default", 0x10);
    library.AddEcu(std::make_unique<FakeEcu>("Bare"));

    const std::vector<DiagTreeRow> rows = DiagTreeRows(true, false).UdsMainTreeRows(&library);
    const std::vector<std::string> expected{
        "Engine (Base variant) [ecu|ecu]",
        "  Identification [fc|class]",
        "    22  ReadVin [uds|service]",
        "    Plain [uds|service]",
        "  Empty [fc|class]",
        "Brakes - BR_2 [ecu|ecu]",
        "  Sessions [fc|class]",
        "    10  Default [uds|service]",
        "Bare [ecu|ecu]",
    };
    QCOMPARE(Describe(rows), expected);
    // The records must point at the model's own objects, so addresses are compared here. The casts
    // give both sides the same pointer type.
    QCOMPARE(rows[0].record.ecu, static_cast<IECU*>(engine));
    QCOMPARE(rows[1].record.functionalClass, static_cast<IFunctionalClass*>(identification));
    QCOMPARE(rows[2].record.service, identification->GetService(0));
    // The null service still takes up index 1 in the class, so the fourth row belongs to service
    // 2. Row numbers and model indexes must not be mixed up.
    QCOMPARE(rows[3].record.service, identification->GetService(2));
    // Every record names exactly one object.
    for (const DiagTreeRow& row : rows) {
        const TwData& r = row.record;
        // Each comparison counts as 0 or 1, so the sum is the number of pointers set.
        QCOMPARE((r.ecu != nullptr) + (r.functionalClass != nullptr) + (r.service != nullptr), 1);
        QVERIFY(r.param == nullptr && r.vtabValue == nullptr);
    }

    // One ECU's classes start at depth 0.
    QCOMPARE(Describe(DiagTreeRows(false, false).FunctionalClassRows(brakes)),
        (std::vector<std::string>{"Sessions [fc|class]", "  Default [uds|service]"}));
    QVERIFY(DiagTreeRows(true, false).FunctionalClassRows(nullptr).empty());
    QVERIFY(DiagTreeRows(true, false).UdsMainTreeRows(nullptr).empty());
    FakeDiagnoseLib empty;
    QVERIFY(DiagTreeRows(true, false).UdsMainTreeRows(&empty).empty());
}

// Hex codes have "0x" and at least two upper-case digits, so 0 becomes "0x00" and 18 becomes
// "0x12"; longer values are not cut. In decimal the same 0xC01234 is 12587572.
void DiagTreeRowsTest::troubleCodeCells()
{
    const struct {
        const char* name;
        uint32_t code;
        bool hex;
        const char* text;
    } numbers[] = {
        {"18 in hex", 18, true, "0x12"},
        {"18 in decimal", 18, false, "18"},
        {"0 in hex", 0, true, "0x00"},
        {"above 0xFF in hex", 0x1234, true, "0x1234"},
        {"24 bits in hex", 0xC01234, true, "0xC01234"},
        {"24 bits in decimal", 0xC01234, false, "12587572"},
    };
    for (const auto& n : numbers) {
        // The case name is passed as the message, so a failure in the loop tells which entry
        // broke.
        QVERIFY2(DiagTreeRows(true, n.hex).TroubleCodeText(n.code) == n.text, n.name);
    }

    DtcHeaderLabels header;
    FakeDTC code("P0100", 18, "P0100", 3, "Mass air flow");
    // Starts as true so that the check below proves the call itself writes false when no column
    // was added.
    bool grew = true;
    // The extra parentheses around the expected list keep the preprocessor from taking its commas
    // as separators between macro arguments.
    QCOMPARE(DiagTreeRows(true, true).DtcCells(&code, header, grew),
        (std::vector<std::string>{"P0100", "0x12", "P0100", "3", "Mass air flow"}));
    QVERIFY(!grew);
    QVERIFY(DiagTreeRows(true, true).DtcCells(nullptr, header, grew).empty());
}

// One header is shared by all calls here, and a flag gets its column when it is first met. The
// calls therefore build on each other and cannot be reordered without changing the expected cells.
void DiagTreeRowsTest::troubleCodeHeader()
{
    DtcHeaderLabels header;
    const std::vector<std::string> base{"Name", "DTC", "Display", "Level", "Description"};
    QCOMPARE(header.Labels(), base);
    const DiagTreeRows rows(true, false);
    bool grew = false;

    // Flags in different orders fill the same columns.
    FakeDTC first("A", 1, "", 0, "");
    first.AddFlag("Confirmed", "yes");
    first.AddFlag("Pending", "no");
    // The five base labels take columns 0 to 4, so "Confirmed" becomes column 5 and "Pending"
    // column 6.
    QCOMPARE(rows.DtcCells(&first, header, grew),
        (std::vector<std::string>{"A", "1", "", "0", "", "yes", "no"}));
    QVERIFY(grew);
    FakeDTC second("B", 2, "", 0, "");
    // "Pending" is added first here, yet its value must land in column 6 behind "Confirmed",
    // because the header sets the column and not the order of the flags.
    second.AddFlag("Pending", "maybe");
    second.AddFlag("Confirmed", "no");
    QCOMPARE(rows.DtcCells(&second, header, grew),
        (std::vector<std::string>{"B", "2", "", "0", "", "no", "maybe"}));
    QVERIFY(!grew);

    // A flag named like a base label writes into that column.
    FakeDTC levelled("C", 3, "", 7, "text");
    // "Level" is found as column 3, so "high" replaces the number 7 there and the header does not
    // grow.
    levelled.AddFlag("Level", "high");
    QCOMPARE(rows.DtcCells(&levelled, header, grew), (std::vector<std::string>{"C", "3", "", "high", "text"}));
    QVERIFY(!grew);

    // A new flag adds one column; codes without it leave the column empty.
    FakeDTC later("D", 4, "", 0, "");
    // "Warning" becomes column 7. The row is filled with empty cells at 5 and 6 so that "lamp"
    // stands under its own label.
    later.AddFlag("Warning", "lamp");
    QCOMPARE(rows.DtcCells(&later, header, grew),
        (std::vector<std::string>{"D", "4", "", "0", "", "", "", "lamp"}));
    QVERIFY(grew);
    // A row reaches as far as its own last filled column and is not padded to the header: this one
    // keeps 7 cells although the header now has 8 labels.
    QCOMPARE(rows.DtcCells(&first, header, grew).size(), size_t(7));
    QCOMPARE(header.Labels(), (std::vector<std::string>{"Name", "DTC", "Display", "Level", "Description",
                                  "Confirmed", "Pending", "Warning"}));
    bool added = true;
    // Asking for a known label returns its index and sets the flag to false, so a lookup does not
    // add a second column.
    QCOMPARE(header.ColumnOf("Pending", added), size_t(6));
    QVERIFY(!added);
}

void DiagTreeRowsTest::equalEcusGetSuffixes()
{
    FakeDiagnoseLib library;
    for (int i = 0; i < 3; ++i) {
        library.AddEcu(std::make_unique<FakeEcu>("X", "V", false));
    }
    // The pass works from the last ECU to the first. The one at index 2 clashes and becomes
    // "X(2)"; the one at index 1 finds "X" and "X(2)" taken and becomes "X(3)"; by then index 0 is
    // unique and keeps its name. That makes two renames.
    QCOMPARE(DiagNameUniqueness::MakeModelNamesUnique(&library), size_t(2));
    QCOMPARE(EcuNames(library), (std::vector<std::string>{"X", "X(3)", "X(2)"}));
    QCOMPARE(std::string(library.GetEcu(0)->GetLongName()), std::string("Long X"));
    // A renamed ECU loses its long name, while the one that kept its name also keeps "Long X".
    QCOMPARE(std::string(library.GetEcu(1)->GetLongName()), std::string());
    // A second pass finds nothing left to change.
    QCOMPARE(DiagNameUniqueness::MakeModelNamesUnique(&library), size_t(0));
    QCOMPARE(DiagNameUniqueness::MakeModelNamesUnique(nullptr), size_t(0));
}

void DiagTreeRowsTest::variantsOfOneEcuKeepTheirNames()
{
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Brake", "Brake", true));
    library.AddEcu(std::make_unique<FakeEcu>("Brake", "Variant_A", false));
    library.AddEcu(std::make_unique<FakeEcu>("Brake", "Variant_B", false));
    // Equal name and variant name, but one is the base variant.
    library.AddEcu(std::make_unique<FakeEcu>("Brake", "Variant_B", true));
    // ECUs clash when name, variant name and base variant flag are all equal. A difference in one
    // of the latter two is enough to leave the names alone, as the last pair shows with the flag.
    QCOMPARE(DiagNameUniqueness::MakeModelNamesUnique(&library), size_t(0));
    QCOMPARE(EcuNames(library), (std::vector<std::string>{"Brake", "Brake", "Brake", "Brake"}));
    for (size_t i = 0; i < library.GetEcuCount(); ++i) {
        QCOMPARE(std::string(library.GetEcu(i)->GetLongName()), std::string("Long Brake"));
    }
}

// The pass over a whole model must give the same names as renaming the services one at a time.
// Both classes get the same draws, and the results are compared by position.
void DiagTreeRowsTest::modelPassEqualsTheSingleRenames()
{
    // Names that meet their own suffixes; a fixed sequence of draws.
    const char* const pool[] = {"A", "B", "A(2)", "A(3)", "B(2)", "A(2)(2)", "A(4)"};
    uint32_t state = 12345;
    for (int round = 0; round < 50; ++round) {
        FakeDiagnoseLib library;
        FakeFunctionalClass* viaPass = library.AddEcu(std::make_unique<FakeEcu>("E"))->AddClass("C");
        FakeFunctionalClass viaSingles("C");
        const int count = 1 + round % 12;
        for (int i = 0; i < count; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every platform and a failing round can be repeated. The name is picked from the
            // upper bits, since the low bits of such a generator repeat after short periods.
            state = state * 1103515245u + 12345u;
            const char* name = pool[(state >> 16) % std::size(pool)];
            viaPass->AddService(name, 0x22);
            viaSingles.AddService(name, 0x22);
        }
        DiagNameUniqueness::MakeModelNamesUnique(&library);
        // Runs from last to first, like the pass; the other direction would hand out the suffixes
        // differently. The condition tests before it decrements, so index 0 is still visited and
        // the unsigned counter ends the loop correctly.
        for (size_t i = viaSingles.GetServiceCount(); i-- > 0;) {
            IUDSService* service = viaSingles.GetService(i);
            DiagNameUniqueness::MakeServiceNameUnique(&viaSingles, service, service->GetName(), 1);
        }
        QCOMPARE(ServiceNames(*viaPass), ServiceNames(viaSingles));
        // Sorting a copy brings equal names next to each other, so one search for equal neighbours
        // finds any duplicate left.
        std::vector<std::string> sorted = ServiceNames(*viaPass);
        std::sort(sorted.begin(), sorted.end());
        QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    }
}

// Each helper returns true when it had to rename and false when the name was already unique or
// when an object passed in is null. Names are compared among siblings under the given parent.
// Pointers to earlier objects are used after more are added, so the fakes must not move their
// objects.
void DiagTreeRowsTest::singleRenames()
{
    FakeDiagnoseLib library;
    FakeEcu* ecu = library.AddEcu(std::make_unique<FakeEcu>("Gateway"));
    library.AddEcu(std::make_unique<FakeEcu>("Gateway"));
    library.AddEcu(std::make_unique<FakeEcu>("Gateway(2)"));
    // With counter 1 the first candidate is "Gateway(2)", which the third ECU already has, so the
    // search goes on to "Gateway(3)".
    QVERIFY(DiagNameUniqueness::MakeEcuNameUnique(&library, ecu, "Gateway", 1));
    QCOMPARE(std::string(ecu->GetName()), std::string("Gateway(3)"));
    QVERIFY(!DiagNameUniqueness::MakeEcuNameUnique(&library, ecu, "Gateway", 1));
    QVERIFY(!DiagNameUniqueness::MakeEcuNameUnique(nullptr, ecu, "Gateway", 1));
    QVERIFY(!DiagNameUniqueness::MakeEcuNameUnique(&library, nullptr, "Gateway", 1));

    FakeFunctionalClass* first = ecu->AddClass("Data");
    FakeFunctionalClass* second = ecu->AddClass("Data");
    QVERIFY(DiagNameUniqueness::MakeFunctionalClassNameUnique(ecu, second, "Data", 1));
    QCOMPARE(std::string(second->GetName()), std::string("Data(2)"));
    // The second class has moved to "Data(2)", so the first no longer clashes and nothing is done.
    QVERIFY(!DiagNameUniqueness::MakeFunctionalClassNameUnique(ecu, first, "Data", 1));
    QVERIFY(!DiagNameUniqueness::MakeFunctionalClassNameUnique(nullptr, first, "Data", 1));

    // The counter names the first suffix tried, the base the text it goes on.
    first->AddService("Read", 0x22);
    IUDSService* read = first->GetService(0);
    first->AddService("Read", 0x22);
    // The clash is judged by the current name "Read", but the new name is built from the given
    // base. The suffix is one above the counter, so 4 gives "Renamed(5)".
    QVERIFY(DiagNameUniqueness::MakeServiceNameUnique(first, read, "Renamed", 4));
    QCOMPARE(std::string(read->GetName()), std::string("Renamed(5)"));
    QVERIFY(!DiagNameUniqueness::MakeServiceNameUnique(first, nullptr, "Read", 1));

    FakeFunction function({});
    FakeParam* param = function.AddParam("Value", 8, "1");
    function.AddParam("Value", 8, "2");
    QVERIFY(DiagNameUniqueness::MakeParamNameUnique(&function, param, "Value", 1));
    QCOMPARE(std::string(param->GetName()), std::string("Value(2)"));
    QVERIFY(!DiagNameUniqueness::MakeParamNameUnique(nullptr, param, "Value", 1));

    FakeParam* child = param->AddChild(std::make_unique<FakeParam>("Bit", 1, "0"));
    param->AddChild(std::make_unique<FakeParam>("Bit", 1, "0"));
    // Child parameters are compared within their parent parameter, so the function that holds the
    // parent is not needed here.
    QVERIFY(DiagNameUniqueness::MakeChildParamNameUnique(param, child, "Bit", 1));
    QCOMPARE(std::string(child->GetName()), std::string("Bit(2)"));
    QVERIFY(!DiagNameUniqueness::MakeChildParamNameUnique(nullptr, child, "Bit", 1));

    FakeVTabValue* on = param->AddVTabValue("On", 1, 1);
    param->AddVTabValue("On", 2, 2);
    // For value table entries the text plays the part of the name: two entries with the values 1
    // and 2 still clash if both read "On".
    QVERIFY(DiagNameUniqueness::MakeVTabTextUnique(param, on, "On", 1));
    QCOMPARE(std::string(on->GetText()), std::string("On(2)"));
    QVERIFY(!DiagNameUniqueness::MakeVTabTextUnique(param, nullptr, "On", 1));
}

void DiagTreeRowsTest::renameEndsWhenTheLibraryKeepsTheName()
{
    FakeDiagnoseLib library;
    auto stubborn = std::make_unique<StubbornEcu>("Same");
    // The raw pointer is taken before ownership moves to the library, and it is usable as long as
    // the library lives.
    StubbornEcu* ecu = stubborn.get();
    library.AddEcu(std::move(stubborn));
    library.AddEcu(std::make_unique<FakeEcu>("Same"));
    QVERIFY(DiagNameUniqueness::MakeEcuNameUnique(&library, ecu, "Same", 1));
    // The search must give up when the name does not change, or it would never end. The call above
    // still returns true, because a rename was tried.
    QVERIFY(ecu->renames > 0 && ecu->renames <= 3);
    // The pass begins with the ordinary ECU at index 1, which accepts "Same(2)". The stubborn one
    // is then unique without a rename, so the count is 1.
    QCOMPARE(DiagNameUniqueness::MakeModelNamesUnique(&library), size_t(1));
}

// The guiless main creates no GUI application, so the test runs without a display. The moc file
// included after it supplies the meta-object code for the Q_OBJECT class defined in this source
// file.
QTEST_GUILESS_MAIN(DiagTreeRowsTest)
#include "DiagTreeRowsTest.moc"
