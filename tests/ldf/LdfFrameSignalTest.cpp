// The LDF frames, signals and signal groups: their kinds, fields, fillers,
// Clear, and the interface pointers they hand out.
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds an object of any LDF kind from a literal and hands it over as a `unique_ptr`, so the
// tests can pass it straight to code that takes ownership. The literal is turned into a
// `std::string` here, so `make_unique` forwards a string and not a `const char*` to the
// constructor.
template <class T>
std::unique_ptr<T> Named(const char* name)
{
    return std::make_unique<T>(std::string(name));
}

// Each frame and signal kind with its code: set by the constructor, 255
// after Clear, which also leaves a signal without frame.
TEST(LdfFrameSignal, KindsAndClear)
{
    // One row per frame kind: a label for failure messages, a factory, and the type code expected.
    // Each factory lambda returns a `unique_ptr` to its own class, which converts to
    // `unique_ptr<LdfFrame>`; a new kind therefore has to derive from `LdfFrame` to fit in the
    // table.
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<LdfFrame>()> make;
        LdfFrameType type;
    };
    const Kind frames[] = {
        {"unconditional", [] { return Named<LdfUnconditionalFrame>("F"); }, LdfFrameType::Unconditional},
        {"sporadic", [] { return Named<LdfSporadicFrame>("F"); }, LdfFrameType::Sporadic},
        {"event-triggered", [] { return Named<LdfEventTriggeredFrame>("F"); }, LdfFrameType::EventTriggered},
        {"diagnostic", [] { return Named<LdfDiagnosticFrame>("F"); }, LdfFrameType::Diagnostic},
    };
    for (const Kind& kind : frames) {
        // Each row gets a fresh frame, because `Clear` below wipes the type code as well as the
        // name.
        std::unique_ptr<LdfFrame> frame = kind.make();
        ILdfFrame* frameInterface = frame->AsInterface();
        EXPECT_EQ(frameInterface->GetType(), kind.type) << kind.name;
        EXPECT_EQ(static_cast<uint8_t>(kind.type), static_cast<uint8_t>(frameInterface->GetType())) << kind.name;
        frameInterface->Clear();
        EXPECT_EQ(frameInterface->GetType(), LdfFrameType::None) << kind.name;
        // Reads the code from the concrete frame, whereas the line before asked the interface, so
        // both routes have to agree after `Clear`. The literal 255 also pins the numeric value of
        // `None`, which a comparison with the enumerator alone would not.
        EXPECT_EQ(static_cast<uint8_t>(frame->GetType()), 255) << kind.name;
        EXPECT_STREQ(frameInterface->GetName(), "") << kind.name;
    }
    // Checked at compile time: with one-byte enums the `uint8_t` casts in this test cannot cut off
    // part of a code.
    static_assert(sizeof(LdfFrameType) == 1 && sizeof(LdfSignalType) == 1, "one-byte codes");
    static_assert(sizeof(LdfSignalDataType) == 1 && sizeof(LdfByteOrder) == 1, "one-byte codes");

    LdfUnconditionalFrame frame("F1");
    LdfDiagnosticFrame masterReq("MasterReq");
    LdfStandardSignal standard("S1");
    LdfDiagnosticSignal diagnostic("D1");
    EXPECT_EQ(standard.GetType(), LdfSignalType::Standard);
    EXPECT_EQ(diagnostic.GetType(), LdfSignalType::Diagnostic);
    // The signal only points at its frame. Both frames are declared before the signals, so they
    // are destroyed after them and the pointers stay valid throughout.
    standard.SetFrame(&frame);
    diagnostic.SetFrame(&masterReq);
    EXPECT_EQ(standard.GetFrame(), &frame);
    EXPECT_EQ(diagnostic.GetFrame(), &masterReq);
    // Clears through the interface and then reads the concrete object, so the call has to reach
    // the implementation and reset the state it holds.
    static_cast<ILdfStandardSignal&>(standard).Clear();
    static_cast<ILdfDiagnosticSignal&>(diagnostic).Clear();
    EXPECT_EQ(static_cast<uint8_t>(standard.GetType()), 255);
    EXPECT_EQ(static_cast<uint8_t>(diagnostic.GetType()), 255);
    EXPECT_EQ(standard.GetFrame(), nullptr);
    EXPECT_EQ(diagnostic.GetFrame(), nullptr);
}

// Runs each code through both directions, code to name and name to code, and then through a
// signal. A new enumerator needs its row here as well as its entry in both conversion functions.
TEST(LdfFrameSignal, CodeTablesAndTheirNames)
{
    const struct {
        LdfSignalDataType code;
        const char* name;
    } dataTypes[] = {
        {LdfSignalDataType::Unsigned, "unsignedType"},
        {LdfSignalDataType::Signed, "signedType"},
        {LdfSignalDataType::None, ""},
    };
    for (const auto& c : dataTypes) {
        EXPECT_STREQ(LdfSignalDataTypeName(c.code), c.name);
        EXPECT_EQ(LdfSignalDataTypeFromName(c.name), c.code) << c.name;
        LdfStandardSignal signal("S");
        // Only the code is set; the name getter has to follow it. For `Signed` the signal must
        // report "signedType", although a new signal starts as unsigned.
        signal.SetDataType(c.code);
        EXPECT_EQ(signal.GetDataType(), c.code);
        EXPECT_STREQ(signal.GetDataTypeName(), c.name);
    }
    const struct {
        LdfByteOrder code;
        const char* name;
    } byteOrders[] = {
        {LdfByteOrder::BigEndian, "bigEndian"},
        {LdfByteOrder::LittleEndian, "littleEndian"},
        {LdfByteOrder::None, ""},
    };
    for (const auto& c : byteOrders) {
        EXPECT_STREQ(LdfByteOrderName(c.code), c.name);
        EXPECT_EQ(LdfByteOrderFromName(c.name), c.code) << c.name;
        LdfStandardSignal signal("S");
        signal.SetByteOrder(c.code);
        EXPECT_EQ(signal.GetByteOrder(), c.code);
        EXPECT_STREQ(signal.GetByteOrderName(), c.name);
    }
    // Name lookup is exact: one capital letter here, or one trailing space in the next line, gives
    // `None` and not the nearest match.
    EXPECT_EQ(LdfSignalDataTypeFromName("UnsignedType"), LdfSignalDataType::None);
    EXPECT_EQ(LdfByteOrderFromName("littleEndian "), LdfByteOrder::None);
    // 7 fits in the enum's single byte but is not one of the codes in the table above, so this
    // covers the fallback for a code that has no name.
    EXPECT_STREQ(LdfSignalDataTypeName(static_cast<LdfSignalDataType>(7)), "");
}

// Takes one signal through its whole life: defaults, fillers, partial clearing, then a full
// `Clear` that must bring the defaults back.
TEST(LdfFrameSignal, StandardSignalFieldsAndFillers)
{
    LdfMasterNode master("M");
    LdfSlaveNode slave("S");
    LdfUnconditionalFrame frame("F");
    LdfSignalGroup group("G");
    LdfSignalEncodingType encoding("E");
    LdfStandardSignal signal("S1");
    // Writes go through `signal` and reads through this interface reference to the same object, so
    // later changes show up here without fetching it again.
    const ILdfStandardSignal& view = signal;
    EXPECT_EQ(view.GetSize(), 0);
    EXPECT_EQ(view.GetDataType(), LdfSignalDataType::Unsigned);
    EXPECT_STREQ(view.GetDataTypeName(), "unsignedType");
    EXPECT_EQ(view.GetByteOrder(), LdfByteOrder::LittleEndian);
    EXPECT_STREQ(view.GetByteOrderName(), "littleEndian");
    EXPECT_EQ(view.GetPublisher(), nullptr);
    // Asking an empty list for index 0 yields null and not an out-of-range access.
    EXPECT_EQ(view.GetSubscriber(0), nullptr);
    EXPECT_EQ(view.GetEncodingType(), nullptr);
    EXPECT_EQ(view.GetSignalGroup(), nullptr);

    // The value comes first and the index second. Index 0 does not exist yet, so the call returns
    // false and must not grow the list; only `AddInitialValue` does that.
    EXPECT_FALSE(signal.SetInitialValue(5, 0)) << "no value to replace";
    EXPECT_EQ(view.GetInitialValuesCount(), 0u);
    signal.AddInitialValue(0x12);
    signal.AddInitialValue(0x34);
    EXPECT_EQ(view.GetInitialValue(1), 0x34);
    // With two values stored, index 2 is out of range and reads as 0, which a caller cannot tell
    // from a stored 0. `GetInitialValueOr` lets the caller choose the fallback: index 2 gives 77,
    // while index 0 still gives 0x12.
    EXPECT_EQ(view.GetInitialValue(2), 0) << "an index equal to the count";
    EXPECT_EQ(signal.GetInitialValueOr(2, 77), 77);
    EXPECT_EQ(signal.GetInitialValueOr(0, 77), 0x12);
    EXPECT_TRUE(signal.SetInitialValue(0x56, 1));
    EXPECT_FALSE(signal.SetInitialValue(0x78, 2));
    // The first value is untouched, 0x34 became 0x56, and the refused write of 0x78 left no trace.
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(signal.GetInitialValueList(), (std::vector<uint16_t>{0x12, 0x56}));

    signal.SetPublisher(&master);
    signal.AddSubscriber(nullptr);
    signal.AddSubscriber(&slave);
    signal.AddSubscriber(&slave);
    EXPECT_EQ(view.GetSubscribersCount(), 2u) << "null ignored, a node given twice listed twice";
    // The view hands out nodes as interface pointers, so the expected value is taken from
    // `AsInterface` too.
    EXPECT_EQ(view.GetPublisher(), master.AsInterface());
    EXPECT_EQ(view.GetSubscriber(1), slave.AsInterface());
    std::vector<LdfNode*> copy = signal.GetSubscribers();
    copy.clear();
    EXPECT_EQ(view.GetSubscribersCount(), 2u) << "GetSubscribers gives a copy";

    // Size, offset and group offset get different numbers, so a setter or getter that touched the
    // wrong field would show.
    signal.SetSize(12);
    signal.SetOffset(20);
    signal.SetGroupOffset(4);
    signal.SetFrame(&frame);
    signal.SetSignalGroup(&group);
    signal.SetEncodingType(&encoding);
    EXPECT_EQ(view.GetSize(), 12);
    EXPECT_EQ(view.GetOffset(), 20);
    EXPECT_EQ(view.GetGroupOffset(), 4);
    EXPECT_EQ(view.GetFrame(), &frame);
    EXPECT_EQ(view.GetSignalGroup(), &group);
    EXPECT_EQ(view.GetEncodingType(), &encoding);

    // Each of these two calls empties one list only; the publisher set earlier has to survive
    // both.
    signal.ClearSubscribers();
    signal.ClearInitialValues();
    EXPECT_EQ(view.GetSubscribersCount(), 0u);
    EXPECT_EQ(view.GetInitialValuesCount(), 0u);
    EXPECT_EQ(view.GetPublisher(), master.AsInterface()) << "the publisher stays";

    // Refills the lists just emptied and moves data type and byte order off their defaults.
    // Without this, the checks after `Clear` would pass even if it did nothing to those fields.
    signal.AddInitialValue(1);
    signal.AddSubscriber(&slave);
    signal.SetDataType(LdfSignalDataType::Signed);
    signal.SetByteOrder(LdfByteOrder::BigEndian);
    signal.Clear();
    EXPECT_STREQ(view.GetName(), "");
    EXPECT_EQ(view.GetSize(), 0);
    EXPECT_EQ(view.GetInitialValuesCount(), 0u);
    // `Clear` returns data type and byte order to the constructor's defaults, unlike the signal's
    // type code, which it sets to `None`.
    EXPECT_EQ(view.GetDataType(), LdfSignalDataType::Unsigned);
    EXPECT_STREQ(view.GetDataTypeName(), "unsignedType");
    EXPECT_EQ(view.GetByteOrder(), LdfByteOrder::LittleEndian);
    EXPECT_STREQ(view.GetByteOrderName(), "littleEndian");
    EXPECT_EQ(view.GetOffset(), 0);
    EXPECT_EQ(view.GetGroupOffset(), 0);
    EXPECT_EQ(view.GetPublisher(), nullptr);
    EXPECT_EQ(view.GetSubscribersCount(), 0u);
    EXPECT_EQ(view.GetEncodingType(), nullptr);
    EXPECT_EQ(view.GetFrame(), nullptr);
    EXPECT_EQ(view.GetSignalGroup(), nullptr);
}

TEST(LdfFrameSignal, DiagnosticSignal)
{
    LdfDiagnosticFrame frame("MasterReq");
    LdfDiagnosticSignal signal("MasterReqB0");
    const ILdfDiagnosticSignal& view = signal;
    signal.SetSize(8);
    signal.AddInitialValue(0xFF);
    signal.SetOffset(16);
    signal.SetFrame(&frame);
    EXPECT_EQ(view.GetSize(), 8);
    EXPECT_EQ(view.GetInitialValuesCount(), 1u);
    EXPECT_EQ(view.GetInitialValue(0), 0xFF);
    // One value is stored, so index 1 is past the end and reads as 0, as with a standard signal.
    EXPECT_EQ(view.GetInitialValue(1), 0);
    EXPECT_EQ(view.GetOffset(), 16);
    EXPECT_EQ(view.GetFrame(), &frame);
    signal.ClearInitialValues();
    EXPECT_EQ(view.GetInitialValuesCount(), 0u);
    // Gives `Clear` a value to remove, since the list was emptied just above.
    signal.AddInitialValue(1);
    signal.Clear();
    EXPECT_EQ(view.GetSize(), 0);
    EXPECT_EQ(view.GetInitialValuesCount(), 0u);
    EXPECT_EQ(view.GetOffset(), 0);
    EXPECT_EQ(view.GetFrame(), nullptr);
}

TEST(LdfFrameSignal, UnconditionalFrameSignalsAndPublisher)
{
    LdfMasterNode master("M");
    LdfUnconditionalFrame frame("F1");
    const ILdfUnconditionalFrame& view = frame;
    // A frame without signals answers first, last and indexed access with null, so callers have to
    // check before using the result.
    EXPECT_EQ(view.GetFirstSignal(), nullptr);
    EXPECT_EQ(view.GetLastSignal(), nullptr);
    EXPECT_EQ(view.GetSignal(0), nullptr);
    EXPECT_EQ(view.GetPublisher(), nullptr);

    LdfStandardSignal first("A");
    LdfStandardSignal second("B");
    // Null is dropped without taking a slot: `first` still lands at index 0 and the final count is
    // 2.
    frame.AddSignal(nullptr);
    frame.AddSignal(&first);
    EXPECT_EQ(view.GetFirstSignal(), &first);
    EXPECT_EQ(view.GetLastSignal(), &first) << "one signal is first and last";
    frame.AddSignal(&second);
    EXPECT_EQ(view.GetFirstSignal(), &first);
    EXPECT_EQ(view.GetLastSignal(), &second);
    EXPECT_EQ(view.GetSignalsCount(), 2u);
    EXPECT_EQ(view.FindSignalByName("B"), &second);
    // Signal names are matched with case, and a miss gives null.
    EXPECT_EQ(view.FindSignalByName("b"), nullptr);

    frame.SetId(0x10);
    frame.SetSize(2);
    frame.SetPublisher(&master);
    frame.SetDynamic();
    EXPECT_EQ(view.GetId(), 0x10);
    EXPECT_EQ(view.GetSize(), 2);
    EXPECT_EQ(view.GetPublisher(), master.AsInterface());
    EXPECT_TRUE(view.IsDynamic());

    // Drops the frame's references only. The signals and the master node are locals of this test,
    // so the frame must not delete them.
    frame.Clear();
    EXPECT_STREQ(view.GetName(), "");
    EXPECT_EQ(view.GetId(), 0);
    EXPECT_EQ(view.GetSize(), 0);
    EXPECT_FALSE(view.IsDynamic());
    EXPECT_EQ(view.GetPublisher(), nullptr);
    EXPECT_EQ(view.GetSignalsCount(), 0u);
    EXPECT_EQ(view.GetLastSignal(), nullptr);
}

// Both answers depend on the whole name. "MasterReqB0" shows that a matching start is not enough,
// and the other near misses differ by case or one trailing space.
TEST(LdfFrameSignal, MasterRequestAndSlaveResponseByExactName)
{
    const struct {
        const char* name;
        bool masterRequest;
        bool slaveResponse;
    } cases[] = {
        {"MasterReq", true, false},
        {"SlaveResp", false, true},
        {"MasterReq ", false, false},
        {"masterreq", false, false},
        {"SlaveResp ", false, false},
        {"slaveresp", false, false},
        {"MasterReqB0", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // No id is set, so the name passed to the constructor is all the two checks have to go on.
        LdfDiagnosticFrame frame{std::string(c.name)};
        // The quotes in the message make a trailing space visible when a row fails.
        EXPECT_EQ(frame.IsMasterRequest(), c.masterRequest) << "'" << c.name << "'";
        EXPECT_EQ(frame.IsSlaveResponse(), c.slaveResponse) << "'" << c.name << "'";
    }
}

TEST(LdfFrameSignal, DiagnosticFrameSignals)
{
    LdfDiagnosticFrame frame("SlaveResp");
    LdfDiagnosticSignal b0("SlaveRespB0");
    frame.SetId(0x3D);
    frame.AddSignal(nullptr);
    frame.AddSignal(&b0);
    const ILdfDiagnosticFrame& view = frame;
    EXPECT_EQ(view.GetId(), 0x3D);
    EXPECT_EQ(view.GetSignalsCount(), 1u);
    EXPECT_EQ(view.GetSignal(0), &b0);
    // The null added first was ignored, so the count is 1 and index 1 is already past the end.
    EXPECT_EQ(view.GetSignal(1), nullptr);
    EXPECT_EQ(view.FindSignalByName("SlaveRespB0"), &b0);
    EXPECT_EQ(view.FindSignalByName("SlaveRespB1"), nullptr);
    frame.Clear();
    EXPECT_EQ(view.GetId(), 0);
    EXPECT_EQ(view.GetSignalsCount(), 0u);
    EXPECT_FALSE(view.IsSlaveResponse()) << "the name is gone";
}

TEST(LdfFrameSignal, SporadicAndEventTriggeredFramesLookUpTheirFrames)
{
    LdfUnconditionalFrame f1("F1");
    LdfUnconditionalFrame f2("F2");
    // Shares its name with `f1` and, once the ids are set, its id with `f2`. Both kinds of lookup
    // therefore have two candidates, and the order of adding must decide.
    LdfUnconditionalFrame again("F1");
    f1.SetId(0x10);
    f2.SetId(0x11);
    again.SetId(0x11);
    LdfSporadicFrame sporadic("SF");
    LdfEventTriggeredFrame event("ETF");
    // The cast gives the null the same type as its neighbours; a bare `nullptr` would stop the
    // compiler from deducing one element type for the braced list.
    for (LdfUnconditionalFrame* frame : {&f1, static_cast<LdfUnconditionalFrame*>(nullptr), &f2, &again}) {
        sporadic.AddFrame(frame);
        event.AddFrame(frame);
    }
    const ILdfSporadicFrame& sporadicView = sporadic;
    const ILdfEventTriggeredFrame& eventView = event;
    EXPECT_EQ(sporadicView.GetFramesCount(), 3u);
    EXPECT_EQ(eventView.GetFramesCount(), 3u);
    // The lists hold `f1`, `f2`, `again` at indexes 0 to 2, as the null took no slot. A search for
    // id 0x11 passes `f1` (0x10) and stops at `f2`, so `again` is reachable by index only.
    EXPECT_EQ(sporadicView.GetFrame(2), &again);
    EXPECT_EQ(sporadicView.GetFrame(3), nullptr);
    EXPECT_EQ(sporadicView.FindFrameByName("F1"), &f1);
    EXPECT_EQ(eventView.FindFrameByName("F1"), &f1);
    EXPECT_EQ(sporadicView.FindFrameById(0x11), &f2) << "the first of an id";
    EXPECT_EQ(eventView.FindFrameById(0x11), &f2);
    EXPECT_EQ(eventView.FindFrameById(0x12), nullptr);

    // The event-triggered frame has an id of its own, separate from the ids of the frames it
    // lists.
    event.SetId(0x3A);
    EXPECT_EQ(eventView.GetId(), 0x3A);
    EXPECT_EQ(eventView.GetCollisionResolvingScheduleTable(), nullptr);
    LdfScheduleTable table("Collision");
    // This setter only borrows the table, which is why the ownership flag stays false. `table` is
    // declared after `event` and so is destroyed before it; the `Clear` below drops the pointer
    // before that happens.
    event.SetCollisionResolvingScheduleTable(&table);
    EXPECT_EQ(eventView.GetCollisionResolvingScheduleTable(), &table);
    EXPECT_FALSE(event.OwnsCollisionResolvingScheduleTable());

    sporadic.Clear();
    event.Clear();
    EXPECT_EQ(sporadicView.GetFramesCount(), 0u);
    EXPECT_EQ(eventView.GetFramesCount(), 0u);
    EXPECT_EQ(eventView.GetId(), 0);
    EXPECT_EQ(eventView.GetCollisionResolvingScheduleTable(), nullptr);
    EXPECT_EQ(sporadicView.GetType(), LdfFrameType::None);
    EXPECT_EQ(eventView.GetType(), LdfFrameType::None);
}

// A table made for one event-triggered frame alone lives as long as the
// frame, or until another table replaces it (AddressSanitizer shows a leak
// or a second delete).
TEST(LdfFrameSignal, EventTriggeredFrameOwnsATableMadeForItAlone)
{
    // Lives on the stack outside the inner block, so it outlives the frame, and any attempt by the
    // frame to delete it would be an invalid free.
    LdfScheduleTable fileTable("FileTable");
    {
        LdfEventTriggeredFrame event("ETF");
        // Ownership moves into the frame, and the returned raw pointer is just a way to reach the
        // table. It is valid only until the table is replaced or cleared.
        LdfScheduleTable* own = event.SetOwnedCollisionResolvingScheduleTable(Named<LdfScheduleTable>("Own"));
        EXPECT_EQ(event.GetCollisionResolvingScheduleTable(), own);
        EXPECT_STREQ(event.GetCollisionResolvingScheduleTable()->GetName(), "Own");
        EXPECT_TRUE(event.OwnsCollisionResolvingScheduleTable());
        // Replacing an owned table with a borrowed one has to delete "Own" and reset the ownership
        // flag. `own` dangles from here on and must not be used again.
        event.SetCollisionResolvingScheduleTable(&fileTable);
        EXPECT_FALSE(event.OwnsCollisionResolvingScheduleTable());
        EXPECT_EQ(event.GetCollisionResolvingScheduleTable(), &fileTable);
        // The opposite change, from borrowed to owned: `fileTable` must be let go without being
        // deleted. The `Clear` that follows then has to delete "Again".
        event.SetOwnedCollisionResolvingScheduleTable(Named<LdfScheduleTable>("Again"));
        event.Clear();
        EXPECT_FALSE(event.OwnsCollisionResolvingScheduleTable());
        // Left in place on purpose when the block ends, so that the frame's destructor has an
        // owned table to delete.
        event.SetOwnedCollisionResolvingScheduleTable(Named<LdfScheduleTable>("Last"));
    }
    EXPECT_STREQ(fileTable.GetName(), "FileTable") << "a table of the file is never deleted by the frame";
}

TEST(LdfFrameSignal, SignalGroup)
{
    LdfSignalGroup group("G1");
    LdfStandardSignal a("A");
    LdfStandardSignal b("B");
    const ILdfSignalGroup& view = group;
    // The group's size is set directly and not summed from its members; neither signal here is
    // given a size.
    group.SetSize(16);
    group.AddSignal(&a);
    // Added between the two real signals to show that null leaves no gap: `b` ends up at index 1.
    group.AddSignal(nullptr);
    group.AddSignal(&b);
    EXPECT_STREQ(view.GetName(), "G1");
    EXPECT_EQ(view.GetSize(), 16);
    EXPECT_EQ(view.GetSignalsCount(), 2u);
    EXPECT_EQ(view.GetSignal(1), &b);
    EXPECT_EQ(view.GetSignal(2), nullptr);
    EXPECT_EQ(view.FindSignalByName("A"), &a);
    EXPECT_EQ(view.FindSignalByName("C"), nullptr);
    group.Clear();
    EXPECT_STREQ(view.GetName(), "");
    EXPECT_EQ(view.GetSize(), 0);
    EXPECT_EQ(view.GetSignalsCount(), 0u);
    EXPECT_STREQ(a.GetName(), "A") << "members are not deleted";
}

// The file hands out each frame and signal as the common part of its kind's
// interface, so a host may cast it to that interface by its type code.
TEST(LdfFrameSignal, FileHandsOutCastableInterfaces)
{
    NetConfigLdfFile file;
    // Registration takes two steps. The call for the kind takes over the `unique_ptr` and returns
    // a pointer, which `AddFrame` then puts into the common list that `GetFrame`,
    // `FindFrameByName` and `GetFrameIndex` work on.
    file.AddFrame(file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F")));
    file.AddFrame(file.AddSporadicFrame(Named<LdfSporadicFrame>("SF")));
    file.AddFrame(file.AddEventTriggeredFrame(Named<LdfEventTriggeredFrame>("ETF")));
    file.AddFrame(file.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("MasterReq")));
    file.AddSignal(file.AddStandardSignal(Named<LdfStandardSignal>("S")));
    file.AddSignal(file.AddDiagnosticSignal(Named<LdfDiagnosticSignal>("D")));

    // The size and the loop bound match the four `AddFrame` calls above; adding a frame kind means
    // changing all of them together.
    ILdfFrame* frames[4];
    for (size_t i = 0; i < 4; ++i) {
        frames[i] = file.GetFrame(i);
        // An `ASSERT`, because the next line dereferences the pointer.
        ASSERT_NE(frames[i], nullptr);
        EXPECT_EQ(file.FindFrameByName(frames[i]->GetName()), frames[i]);
        EXPECT_EQ(file.GetFrameIndex(frames[i]), static_cast<int32_t>(i));
    }
    EXPECT_EQ(frames[0]->GetType(), LdfFrameType::Unconditional);
    // `static_cast` does no check at run time, so it is valid only if the object really has the
    // interface its type code announces. Each result is compared with the pointer from the kind's
    // own list, where each frame has index 0 although its common index runs from 0 to 3.
    EXPECT_EQ(static_cast<ILdfUnconditionalFrame*>(frames[0]), file.GetUnconditionalFrame(0));
    EXPECT_EQ(static_cast<ILdfSporadicFrame*>(frames[1]), file.GetSporadicFrame(0));
    EXPECT_EQ(static_cast<ILdfEventTriggeredFrame*>(frames[2]), file.GetEventTriggeredFrame(0));
    EXPECT_EQ(static_cast<ILdfDiagnosticFrame*>(frames[3]), file.GetDiagnosticFrame(0));
    // Calls a method that belongs to the diagnostic interface, so the cast pointer is used and not
    // merely compared.
    EXPECT_TRUE(static_cast<ILdfDiagnosticFrame*>(frames[3])->IsMasterRequest());

    ILdfSignal* standard = file.GetSignal(0);
    ILdfSignal* diagnostic = file.GetSignal(1);
    // The type codes are asserted before the casts below, since casting to the wrong interface
    // would be undefined behaviour.
    ASSERT_EQ(standard->GetType(), LdfSignalType::Standard);
    ASSERT_EQ(diagnostic->GetType(), LdfSignalType::Diagnostic);
    EXPECT_EQ(static_cast<ILdfStandardSignal*>(standard), file.GetStandardSignal(0));
    EXPECT_EQ(static_cast<ILdfDiagnosticSignal*>(diagnostic), file.GetDiagnosticSignal(0));
    EXPECT_EQ(file.GetSignalIndex(file.GetStandardSignal(0)), 0);
    // The index returned is the position in the common list: the diagnostic signal is number 0
    // among its own kind but 1 here, after the standard signal.
    EXPECT_EQ(file.GetSignalIndex(file.GetDiagnosticSignal(0)), 1);
}

} // namespace
