// A small diagnostic model for the tests of the request and response trees
// and of the edit mode: the base variant "Gateway" and an ECU "Body", the
// class "Identification" with the services "ReadVin" (a request with a key,
// a conditional parameter and a structure; allowed in sessions 0x01 and
// 0x03), "WriteVin" and "Reset" (two requests). Requests and responses
// encode to the low byte of each top-level parameter's value. Also the base
// of the window tests that show it.
#pragma once

#include "FakeDiagnosticModel.h"
#include "TestWindow.h"

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

struct GatewayModel {
    FakeDiagnoseLib library;
    FakeEcu* gateway = nullptr;
    FakeEcu* body = nullptr;
    FakeFunctionalClass* identification = nullptr;
    FakeService* readVin = nullptr;
    FakeService* writeVin = nullptr;
    FakeService* reset = nullptr;
    FakeFunction* request = nullptr;
    FakeFunction* positive = nullptr;
    FakeFunction* negative = nullptr;
    FakeParam* sid = nullptr;  // request: 8 bits, "34"
    FakeParam* mode = nullptr; // request: key, entries One 1, Two 2, Three 3, Many 4 - 9
    FakeParam* data = nullptr; // request: conditional, cases A 8, B 16, C 24, D 32 bits
    FakeParam* record = nullptr; // request: structure of Id and Extra
    FakeParam* id = nullptr;
    FakeParam* vin = nullptr;  // positive response: 24 bits without a value
    FakeParam* nrc = nullptr;  // negative response: entry requestOutOfRange 49

    GatewayModel()
    {
        gateway = library.AddEcu(std::make_unique<FakeEcu>("Gateway", "", true));
        identification = gateway->AddClass("Identification");
        readVin = identification->AddService("ReadVin", 0x22);
        readVin->AllowSession(0x01);
        readVin->AllowSession(0x03);
        writeVin = identification->AddService("WriteVin", 0x2E);
        reset = identification->AddService("Reset", 0x11);
        reset->AddRequest({0x11, 0x01})->AddParam("ResetType", 8, "1");
        reset->AddRequest({0x11, 0x02})->AddParam("SecondRequest", 8, "2");
        body = library.AddEcu(std::make_unique<FakeEcu>("Body"));

        request = readVin->AddRequest({});
        request->SetEncodedFromParams(true);
        sid = request->AddParam("SID", 8, "34");
        sid->SetBaseDataType("A_UINT32");
        sid->SetPositions(0, 7, 0);
        mode = request->AddParam("Mode", 8, "1");
        mode->SetKey(true);
        mode->SetPositions(8, 7, 1);
        mode->AddVTabValue("One", 1, 1);
        mode->AddVTabValue("Two", 2, 2);
        mode->AddVTabValue("Three", 3, 3);
        mode->AddVTabValue("Many", 4, 9);
        data = request->AddParam("Data", 8, "");
        const char* caseNames[] = {"A", "B", "C", "D"};
        for (uint32_t i = 0; i < 4; ++i) {
            data->AddCase(std::make_unique<FakeParam>(caseNames[i], 8 * (i + 1), ""));
        }
        record = request->AddParam("Record", 16, "");
        record->SetArraySize(1, 4);
        id = record->AddChild(std::make_unique<FakeParam>("Id", 8, "7"));
        record->AddChild(std::make_unique<FakeParam>("Extra", 8, "9"));

        positive = readVin->AddPositiveResponse({});
        positive->SetEncodedFromParams(true);
        positive->AddParam("SID", 8, "98");
        vin = positive->AddParam("Vin", 24, "");

        negative = readVin->AddNegativeResponse({});
        negative->SetEncodedFromParams(true);
        negative->AddParam("SID", 8, "127");
        nrc = negative->AddParam("NRC", 8, "49");
        nrc->AddVTabValue("requestOutOfRange", 49, 49);
    }
};

// The items below parent, depth first, two blanks per level before the
// texts of the columns (empty trailing columns left out), joined by " | ".
inline QStringList Lines(QTreeWidgetItem* parent, int depth)
{
    QStringList lines;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        QStringList columns;
        for (int column = 0; column < item->columnCount(); ++column) {
            columns << item->text(column);
        }
        while (columns.size() > 1 && columns.back().isEmpty()) {
            columns.removeLast();
        }
        lines << QString(depth * 2, QLatin1Char(' ')) + columns.join(QStringLiteral(" | "));
        lines << Lines(item, depth + 1);
    }
    return lines;
}

inline QStringList Lines(QTreeWidget* tree)
{
    return Lines(tree->invisibleRootItem(), 0);
}

// The item reached from the tree's top level by the column-0 texts of the path.
inline QTreeWidgetItem* ItemAt(QTreeWidget* tree, const QStringList& path)
{
    QTreeWidgetItem* item = tree->invisibleRootItem();
    for (const QString& text : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && next == nullptr; ++i) {
            if (item->child(i)->text(0) == text) {
                next = item->child(i);
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        item = next;
    }
    return item;
}

// The path of the service ReadVin in the main tree (service ids shown).
inline QStringList ReadVinPath()
{
    return {"Gateway (Base variant)", "Identification", "22  ReadVin"};
}

// The base of the window tests on the model: a private folder and
// configuration per test (init and cleanup call SetUpFolder and
// TearDownFolder), and a window that shows ReadVin.
class GatewayWindowTest : public WindowTestBase {
protected:
    void SetDisplay(const char* key, const std::string& value)
    {
        config_->SetSetting(*ConfigurationFile::FindSettingInfo("Display", key), value);
    }

    // The model, a window on it and the model in place of the bound library
    // (given back before the window goes).
    struct Shown {
        GatewayModel model;
        std::unique_ptr<TestWindow> window;
        std::unique_ptr<LibraryInPlace> inPlace;
    };

    // The model (changed by prepare first) built in a window with values in
    // decimal unless hex is asked for, and ReadVin selected and shown.
    std::unique_ptr<Shown> ShowReadVin(const std::function<void(GatewayModel&)>& prepare = {}, bool hex = false)
    {
        SetDisplay("ValuesInHex", hex ? "1" : "0");
        auto shown = std::make_unique<Shown>();
        if (prepare) {
            prepare(shown->model);
        }
        shown->window = MakeWindow();
        shown->inPlace = std::make_unique<LibraryInPlace>(*shown->window, &shown->model.library);
        shown->window->RebuildViews();
        QTreeWidget* tree = KvoTestAccess::Form(*shown->window).treeWidget_Main;
        // Made current, as by the keyboard, the service is shown once.
        if (QTreeWidgetItem* service = ItemAt(tree, ReadVinPath())) {
            tree->setCurrentItem(service);
        }
        return shown;
    }
};
