// A small diagnostic model behind the library's interfaces, for the tests of
// the views that walk ECUs, services, messages and parameters. Messages
// encode to the bytes they are given; parameters hold what a test sets.
#pragma once

#include "quarvel/IDTC.h"
#include "quarvel/IDTCStatusFlag.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "quarvel/IVTabValue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Holds a diagnostic model in memory that a test builds by hand and the views then read through
// the library's interfaces. The library owns ECUs, an ECU owns classes and trouble codes, a class
// owns services, a service owns its messages, and a message owns parameters. Builder methods put
// each object into a list of unique pointers and return a raw pointer, which stays good while the
// owner keeps the object, even when the list grows. Readers walk by count and index, and an object
// asked for past the end comes back as null. Public logs and counters on the library show
// afterwards what the views called.
class FakeVTabValue : public IVTabValue {
public:
    FakeVTabValue(std::string text, uint32_t start, uint32_t end) : text_(std::move(text)), start_(start), end_(end) {}
    // Points into text_, so the result is good only until the next SetText or the end of this
    // object.
    const char* GetText() const override { return text_.c_str(); }
    uint32_t GetRangeStart() const override { return start_; }
    uint32_t GetRangeEnd() const override { return end_; }
    const char* GetXmlLocation() const override { return ""; }
    void SetText(const char* text) override { text_ = text; }
    void SetRange(uint32_t start, uint32_t end) override
    {
        start_ = start;
        end_ = end;
    }

private:
    std::string text_;
    uint32_t start_;
    uint32_t end_;
};

// A parameter is plain, a key (its choices are the entries of vtab_) or conditional (its choices
// are cases_). Where both flags are set, the key role wins in GetCaseCount, SelectCase and
// SelectedCaseIndex. Cases are kept apart from children_: GetChildCount does not count them, and
// they are reached through SelectCase.
class FakeParam : public IParam {
public:
    FakeParam(std::string name, uint32_t bitLength, std::string value)
        : name_(std::move(name)), bitLength_(bitLength), value_(std::move(value))
    {
    }

    // Builders; each returns the added object (owned by this parameter).
    FakeParam* AddChild(std::unique_ptr<FakeParam> child)
    {
        // The parent is set before the move, because child is empty afterwards. The child must not
        // be null.
        child->parent_ = this;
        children_.push_back(std::move(child));
        return children_.back().get();
    }
    // The first case added is what makes the parameter conditional; there is no separate setter.
    // The case gets this parameter as its parent although GetChild does not list it.
    FakeParam* AddCase(std::unique_ptr<FakeParam> selected)
    {
        selected->parent_ = this;
        cases_.push_back(std::move(selected));
        conditional_ = true;
        return cases_.back().get();
    }
    // The order of the calls fixes the index that SelectCase and GetVTabValue use. Ranges are
    // stored as given, with no check for overlap or for a start above the end.
    FakeVTabValue* AddVTabValue(const std::string& text, uint32_t start, uint32_t end)
    {
        vtab_.push_back(std::make_unique<FakeVTabValue>(text, start, end));
        return vtab_.back().get();
    }
    void SetKey(bool key) { key_ = key; }
    void SetByteOrder(uint32_t byteOrder) { byteOrder_ = byteOrder; }
    void SetArraySize(uint32_t minimum, uint32_t maximum)
    {
        arrayMin_ = minimum;
        arrayMax_ = maximum;
    }
    // The three positions are stored independently. None is worked out from another or from the
    // place in the parent's list, so a test must give values that agree.
    void SetPositions(uint64_t startBit, uint32_t bitPosition, uint32_t bytePosition)
    {
        startBit_ = startBit;
        bitPosition_ = bitPosition;
        bytePosition_ = bytePosition;
    }
    void SetBaseDataType(const std::string& type) { baseDataType_ = type; }
    void SetDataTypeCode(uint32_t code) { dataTypeCode_ = code; }
    // The bytes that Encode writes at the running index (as many as fit).
    void SetEncoding(std::vector<unsigned char> bytes) { encoding_ = std::move(bytes); }
    // The case that SelectedCaseIndex reports, as the library would choose it.
    void SetSelectedCase(size_t index) { selectedCase_ = index; }
    // The most items that GetMaxItemCount reports: a field whose value is
    // its number of items.
    void SetMaxItemCount(uint32_t count) { maxItemCount_ = count; }
    // When set, every read of the value text appends the parameter's name.
    void SetValueReadLog(std::vector<std::string>* log) { valueReads_ = log; }

    IParam* GetParent() const override { return parent_; }
    size_t GetChildCount() const override { return children_.size(); }
    IParam* GetChild(size_t index) const override { return index < children_.size() ? children_[index].get() : nullptr; }
    bool IsKey() const override { return key_; }
    bool IsConditional() const override { return conditional_; }
    // A key with three table entries and two cases reports 3, a conditional parameter that is no
    // key reports its cases, and a plain one reports 0.
    size_t GetCaseCount() const override { return key_ ? vtab_.size() : conditional_ ? cases_.size() : 0; }
    // As the library: a key takes the value of entry index and stands for
    // itself; a conditional parameter takes the length of case index.
    IParam* SelectCase(size_t index) override
    {
        // Tested before conditional_, so a key never hands out a case. An index past the table
        // leaves the value as it was and still returns this parameter.
        if (key_) {
            if (index < vtab_.size()) {
                // The start of the range stands for the whole entry, written as decimal text: an
                // entry from 5 to 9 sets the value "5", which GetValue reads back as 5.
                value_ = std::to_string(vtab_[index]->GetRangeStart());
            }
            return this;
        }
        if (conditional_ && index < cases_.size()) {
            // Selecting a 16-bit case makes this parameter 16 bits long too, so without set bytes
            // Encode then writes two bytes. The value text and selectedCase_ stay as they are;
            // SelectedCaseIndex follows SetSelectedCase alone.
            bitLength_ = cases_[index]->GetBitLength();
            return cases_[index].get();
        }
        return this;
    }
    // The case index the test set (SetSelectedCase), for a conditional
    // parameter that is no key; 0 for any other. The rule that chooses it
    // is the library's.
    size_t SelectedCaseIndex() const override { return conditional_ && !key_ ? selectedCase_ : 0; }
    uint32_t GetMaxItemCount() const override { return maxItemCount_; }
    const char* GetName() const override { return name_.c_str(); }
    const char* GetSemantic() const override { return ""; }
    uint32_t GetBytePosition() const override { return bytePosition_; }
    uint32_t GetBitPosition() const override { return bitPosition_; }
    uint64_t GetStartBit() const override { return startBit_; }
    uint32_t GetBitLength() const override { return bitLength_; }
    uint32_t GetByteOrder() const override { return byteOrder_; }
    uint32_t GetDataTypeCode() const override { return dataTypeCode_; }
    uint32_t GetDisplayFormat() const override { return 0; }
    const char* GetBaseDataType() const override { return baseDataType_.c_str(); }
    const char* GetDataType() const override { return ""; }
    const char* GetType() const override { return ""; }
    const char* GetUnit() const override { return ""; }
    // The log is filled here and nowhere else: GetValue and Encode use value_ directly and leave
    // no entry. The returned pointer is good until the value changes, which SetValueStr and, for a
    // key, SelectCase can do.
    const char* GetValueStr() override
    {
        if (valueReads_ != nullptr) {
            valueReads_->push_back(name_);
        }
        return value_.c_str();
    }
    // Writes the bytes set by SetEncoding, or else the value in whole bytes
    // of its length, high byte first; as many as fit.
    void Encode(unsigned char* buffer, size_t* byteIndex, size_t size) override
    {
        // A copy, so that filling in the value below does not turn into a fixed encoding for later
        // calls. An empty list set by SetEncoding counts as none set.
        std::vector<unsigned char> bytes = encoding_;
        if (bytes.empty()) {
            const uint32_t value = GetValue(0);
            // The length is rounded up to whole bytes: 12 bits give (12 + 7) / 8 = 2, so the value
            // 0x123 is written as 0x01, 0x23. A length of 0 writes nothing. The test against size
            // keeps a very long parameter from building more bytes than the buffer could take.
            for (uint32_t i = (bitLength_ + 7) / 8; i > 0 && bytes.size() < size; --i) {
                // The value has four bytes, and shifting a 32-bit number by 32 or more is
                // undefined. Longer parameters therefore get leading zeros: 40 bits with the value
                // 1 give 0, 0, 0, 0, 1.
                bytes.push_back(i <= 4 ? static_cast<unsigned char>(value >> (8 * (i - 1))) : 0);
            }
        }
        for (unsigned char byte : bytes) {
            // Checked for each byte, so a buffer with one place left takes the first byte and
            // drops the rest. The caller's index moves along with the writes, which lets the next
            // parameter carry on behind this one; it is never moved past size.
            if (buffer == nullptr || byteIndex == nullptr || *byteIndex >= size) {
                return;
            }
            buffer[(*byteIndex)++] = byte;
        }
    }
    // Base 0 lets the text choose its notation: "0x10" gives 16, "10" gives 10 and "010" is octal
    // and gives 8. Text that does not begin with a number gives 0. The index argument is ignored.
    uint32_t GetValue(size_t) override { return static_cast<uint32_t>(std::strtoul(value_.c_str(), nullptr, 0)); }
    const char* GetDefaultValueStr() const override { return ""; }
    uint32_t GetDefaultValue() const override { return 0; }
    uint32_t GetBitMask() const override { return 0; }
    uint32_t GetArraySizeMin() const override { return arrayMin_; }
    uint32_t GetArraySizeMax() const override { return arrayMax_; }
    const char* GetQualifier() const override { return ""; }
    bool IsVisible() const override { return true; }
    bool IsVariableLength() const override { return false; }
    bool IsOptional() const override { return false; }
    uint32_t GetLinearScaling(double*, double*, double*) const override { return 0; }
    bool GetRangeLimits(uint32_t*, uint32_t*) const override { return false; }
    void SetBitMask(uint32_t) override {}
    void SetBitLength(uint32_t length) override { bitLength_ = length; }
    size_t GetVTabValueCount() const override { return vtab_.size(); }
    IVTabValue* GetVTabValue(size_t index) const override { return index < vtab_.size() ? vtab_[index].get() : nullptr; }
    // Reports no match whatever vtab_ holds, and returns an empty text, not null. A test that
    // needs the entries has to read them through GetVTabValue.
    const char* FindVTabText(uint32_t, bool* found) override
    {
        if (found != nullptr) {
            *found = false;
        }
        return "";
    }
    const char* GetXmlLocation() const override { return ""; }
    void SetName(const char* name) override { name_ = name; }
    void SetValueStr(const char* text) override { value_ = text; }

private:
    std::string name_;
    uint32_t bitLength_;
    std::string value_;
    // Not owned. Set by AddChild and AddCase, and null for a parameter that stands directly in a
    // message.
    FakeParam* parent_ = nullptr;
    bool key_ = false;
    bool conditional_ = false;
    uint32_t byteOrder_ = 1;
    uint32_t arrayMin_ = 1;
    uint32_t arrayMax_ = 1;
    uint64_t startBit_ = 0;
    uint32_t bitPosition_ = 0;
    uint32_t bytePosition_ = 0;
    std::string baseDataType_;
    uint32_t dataTypeCode_ = 0;
    std::vector<unsigned char> encoding_;
    std::vector<std::string>* valueReads_ = nullptr; // not owned
    size_t selectedCase_ = 0;
    uint32_t maxItemCount_ = 0;
    std::vector<std::unique_ptr<FakeParam>> children_;
    std::vector<std::unique_ptr<FakeParam>> cases_;
    std::vector<std::unique_ptr<FakeVTabValue>> vtab_;
};

// A message of a service, request or response. Its bytes and its parameters are independent:
// adding a parameter does not change what Encode gives unless SetEncodedFromParams is on, and then
// the bytes from the constructor are not used.
class FakeFunction : public IUDSFunction {
public:
    explicit FakeFunction(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    // When set, the message encodes to the low byte of each top-level
    // parameter's value instead of the bytes given.
    void SetEncodedFromParams(bool on) { encodedFromParams_ = on; }

    // The parameter's parent is left null, so a view that climbs with GetParent stops at the top
    // level of the message.
    FakeParam* AddParam(std::unique_ptr<FakeParam> param)
    {
        params_.push_back(std::move(param));
        return params_.back().get();
    }
    FakeParam* AddParam(const std::string& name, uint32_t bitLength, const std::string& value)
    {
        return AddParam(std::make_unique<FakeParam>(name, bitLength, value));
    }

    const char* GetType() const override { return ""; }
    const char* GetName() const override { return ""; }
    const char* GetDescription() const override { return ""; }
    const char* GetQualifier() const override { return ""; }
    size_t GetParamCount() const override { return params_.size(); }
    IParam* GetParam(size_t index) const override { return index < params_.size() ? params_[index].get() : nullptr; }
    IParam* FindParamByName(const char*) const override { return nullptr; }
    // With a null buffer this returns the full length and ignores size, so a caller can ask for
    // the length first and then allocate. With a buffer it writes and returns at most size bytes:
    // a message of three bytes in a buffer of two writes two and returns 2.
    size_t Encode(unsigned char* buffer, size_t size) override
    {
        std::vector<unsigned char> bytes = bytes_;
        if (encodedFromParams_) {
            bytes.clear();
            for (const auto& param : params_) {
                // One byte for each top-level parameter, whatever its bit length: the value
                // "0x1234" adds only 0x34. Children and bytes set by SetEncoding play no part, as
                // FakeParam::Encode is not called here.
                bytes.push_back(static_cast<unsigned char>(param->GetValue(0)));
            }
        }
        if (buffer == nullptr) {
            return bytes.size();
        }
        const size_t count = std::min(size, bytes.size());
        std::copy_n(bytes.begin(), count, buffer);
        return count;
    }
    const char* GetXmlLocation() const override { return ""; }

private:
    std::vector<unsigned char> bytes_;
    bool encodedFromParams_ = false;
    std::vector<std::unique_ptr<FakeParam>> params_;
};

// Requests, positive responses and negative responses are three separate lists, each in the order
// of its Add calls. Nothing ties a response to the request with the same index.
class FakeService : public IUDSService {
public:
    FakeService(std::string name, uint8_t serviceId) : name_(std::move(name)), serviceId_(serviceId) {}

    FakeFunction* AddRequest(std::vector<unsigned char> bytes) { return Add(requests_, std::move(bytes)); }
    FakeFunction* AddPositiveResponse(std::vector<unsigned char> bytes) { return Add(positive_, std::move(bytes)); }
    FakeFunction* AddNegativeResponse(std::vector<unsigned char> bytes) { return Add(negative_, std::move(bytes)); }

    const char* GetName() const override { return name_.c_str(); }
    const char* GetLongName() const override { return ""; }
    const char* GetType() const override { return ""; }
    const char* GetDescription() const override { return ""; }
    const char* GetQualifier() const override { return ""; }
    const char* GetSecurityExecLevels() const override { return ""; }
    bool IsMandatory() const override { return true; }
    bool IsActive() const override { return true; }
    uint8_t GetServiceId() override { return serviceId_; }
    size_t GetRequestCount() const override { return requests_.size(); }
    IUDSFunction* GetRequest(size_t index) const override { return At(requests_, index); }
    size_t GetPositiveResponseCount() const override { return positive_.size(); }
    IUDSFunction* GetPositiveResponse(size_t index) const override { return At(positive_, index); }
    size_t GetNegativeResponseCount() const override { return negative_.size(); }
    IUDSFunction* GetNegativeResponse(size_t index) const override { return At(negative_, index); }
    // Sessions are kept in the order given and are not checked for duplicates, so a session
    // allowed twice is also counted twice.
    void AllowSession(uint8_t sessionId) { sessions_.push_back(sessionId); }

    // Past the end the answer is 255, which is also what a session 255 in the list would give.
    // Callers should go by GetAllowedSessionCount to know where the list ends.
    uint8_t GetAllowedSession(size_t index) const override { return index < sessions_.size() ? sessions_[index] : 255; }
    size_t GetAllowedSessionCount() const override { return sessions_.size(); }
    // An empty list allows no session at all; it does not mean that there is no restriction.
    bool IsSessionAllowed(uint8_t sessionId) const override
    {
        return std::find(sessions_.begin(), sessions_.end(), sessionId) != sessions_.end();
    }
    const char* GetXmlLocation() const override { return ""; }
    void SetName(const char* name) override { name_ = name; }

private:
    using Functions = std::vector<std::unique_ptr<FakeFunction>>;
    // Shared by the three kinds of message, which differ only in the list they go to.
    static FakeFunction* Add(Functions& list, std::vector<unsigned char> bytes)
    {
        list.push_back(std::make_unique<FakeFunction>(std::move(bytes)));
        return list.back().get();
    }
    static IUDSFunction* At(const Functions& list, size_t index)
    {
        return index < list.size() ? list[index].get() : nullptr;
    }

    std::string name_;
    uint8_t serviceId_;
    Functions requests_;
    Functions positive_;
    Functions negative_;
    std::vector<uint8_t> sessions_;
};

// A named group of services within an ECU. Its list may hold null places, which lets a test check
// that a view copes with a missing service.
class FakeFunctionalClass : public IFunctionalClass {
public:
    explicit FakeFunctionalClass(std::string name) : name_(std::move(name)) {}

    FakeService* AddService(const std::string& name, uint8_t serviceId)
    {
        services_.push_back(std::make_unique<FakeService>(name, serviceId));
        return services_.back().get();
    }
    // A place in the list where the class hands out null.
    void AddNullService() { services_.push_back(nullptr); }

    const char* GetName() const override { return name_.c_str(); }
    const char* GetDescription() const override { return ""; }
    const char* GetQualifier() const override { return ""; }
    size_t GetServiceCount() const override { return services_.size(); }
    IUDSService* GetService(size_t index) const override
    {
        // Null has two causes here: an index past the end, or a place made by AddNullService.
        // GetServiceCount includes such places, so one service followed by a null place counts as
        // 2 and GetService(1) is null. A walk by count must still test each pointer.
        return index < services_.size() ? services_[index].get() : nullptr;
    }
    const char* GetXmlLocation() const override { return ""; }
    void SetName(const char* name) override { name_ = name; }

private:
    std::string name_;
    std::vector<std::unique_ptr<FakeService>> services_;
};

class FakeStatusFlag : public IDTCStatusFlag {
public:
    FakeStatusFlag(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description))
    {
    }
    const char* GetName() const override { return name_.c_str(); }
    const char* GetDescription() const override { return description_.c_str(); }

private:
    std::string name_;
    std::string description_;
};

// The numeric code and the display text are stored separately and neither is made from the other.
// A trouble code added without a display text therefore shows an empty one, whatever its number.
class FakeDTC : public IDTC {
public:
    FakeDTC(std::string name, uint32_t code, std::string display, uint8_t level, std::string text)
        : name_(std::move(name)), code_(code), display_(std::move(display)), level_(level), text_(std::move(text))
    {
    }

    void AddFlag(const std::string& name, const std::string& description)
    {
        flags_.push_back(std::make_unique<FakeStatusFlag>(name, description));
    }

    const char* GetName() const override { return name_.c_str(); }
    uint32_t GetTroubleCode() const override { return code_; }
    const char* GetDisplayTroubleCode() const override { return display_.c_str(); }
    const char* GetText() const override { return text_.c_str(); }
    uint8_t GetLevel() const override { return level_; }
    size_t GetStatusFlagCount() const override { return flags_.size(); }
    IDTCStatusFlag* GetStatusFlag(size_t index) const override
    {
        return index < flags_.size() ? flags_[index].get() : nullptr;
    }

private:
    std::string name_;
    uint32_t code_;
    std::string display_;
    uint8_t level_;
    std::string text_;
    std::vector<std::unique_ptr<FakeStatusFlag>> flags_;
};

class FakeEcu : public IECU {
public:
    // longName_ is built from the member name_, not from the parameter, which has been moved from
    // by then. This relies on name_ being declared before longName_, since members are set in the
    // order of their declaration. The name "Door" gives the long name "Long Door".
    explicit FakeEcu(std::string name, std::string variantName = std::string(), bool baseVariant = false)
        : name_(std::move(name)), longName_("Long " + name_), variantName_(std::move(variantName)),
          baseVariant_(baseVariant)
    {
    }

    // The class returned, and the services added to it, last until ClearClasses or the end of the
    // ECU. Pointers kept by a test must not be used after that.
    FakeFunctionalClass* AddClass(const std::string& name)
    {
        classes_.push_back(std::make_unique<FakeFunctionalClass>(name));
        return classes_.back().get();
    }
    // Deletes every class with its services, as a regrouping does.
    void ClearClasses() { classes_.clear(); }
    FakeDTC* AddDTC(const std::string& name, uint32_t code, const std::string& display = std::string(),
                    uint8_t level = 0, const std::string& text = std::string())
    {
        dtcs_.push_back(std::make_unique<FakeDTC>(name, code, display, level, text));
        return dtcs_.back().get();
    }

    const char* GetLongName() const override { return longName_.c_str(); }
    const char* GetName() const override { return name_.c_str(); }
    const char* GetVariantName() const override { return variantName_.c_str(); }
    const char* GetQualifier() const override { return ""; }
    bool IsBaseVariant() const override { return baseVariant_; }
    size_t GetFunctionalClassCount() const override { return classes_.size(); }
    IFunctionalClass* GetFunctionalClass(size_t index) const override
    {
        return index < classes_.size() ? classes_[index].get() : nullptr;
    }
    size_t GetDTCCount() const override { return dtcs_.size(); }
    IDTC* GetDTC(size_t index) const override { return index < dtcs_.size() ? dtcs_[index].get() : nullptr; }
    const char* GetXmlLocation() const override { return ""; }
    // As the library: the long name goes with the old name.
    void SetName(const char* name) override
    {
        name_ = name;
        longName_.clear();
    }

private:
    std::string name_;
    std::string longName_;
    std::string variantName_;
    bool baseVariant_;
    std::vector<std::unique_ptr<FakeFunctionalClass>> classes_;
    std::vector<std::unique_ptr<FakeDTC>> dtcs_;
};

// Knows the request service identifiers of ISO 14229 by name.
class FakeDiagnoseLib : public IDiagnoseLib {
public:
    // The entries that every PDX archive is said to hold.
    std::vector<std::string> pdxEntries;
    // The paths of the single-object saves asked for, and their result.
    std::vector<std::string> savedPaths;
    // One answer for the saves of a service, a class and an ECU. It starts as failure, so a test
    // that needs a successful save must set it.
    bool saveResult = false;
    // Whether AddEcu adds an ECU of that name (as the library) or refuses.
    bool acceptNewEcus = false;
    // The library calls of the views, in order: "SortParams", "SetByteOrder 2",
    // "SetGroupingAndByteOrder 1 2".
    std::vector<std::string> calls;

    // For setting up a test: unlike the overload that takes a name, this one leaves no entry in
    // calls and does not mark the ECU as added, so IsAddedEcu is false for it.
    FakeEcu* AddEcu(std::unique_ptr<FakeEcu> ecu)
    {
        ecus_.push_back(std::move(ecu));
        return ecus_.back().get();
    }

    // Both lists must go together: added_ points to objects that ecus_ owns, and a leftover
    // address could later match a new ECU at the same place. The recorded calls, saved paths and
    // encode counter are kept.
    void Clear() override
    {
        ecus_.clear();
        added_.clear();
    }
    const char* GetLog() const override { return ""; }
    const char* GetSourceFormatVersion() const override { return ""; }
    const char* GetVersion() const override { return "fake"; }
    const char* GetBuildDate() const override { return ""; }
    bool LoadOdxFile(const char*, bool) override { return false; }
    bool LoadPdxFile(const char*, bool, const char* const*, size_t) override { return false; }
    bool LoadCandelaFile(const char*, bool) override { return false; }
    bool LoadFolder(const char*, bool, bool) override { return false; }
    bool Build() override { return true; }
    void SetByteOrder(uint32_t byteOrder) override { calls.push_back("SetByteOrder " + std::to_string(byteOrder)); }
    // The object itself is not looked at; this and the next two differ only in its type, and only
    // the path is recorded.
    bool SaveService(const char* path, IUDSService*) override { return Save(path); }
    bool SaveFunctionalClass(const char* path, IFunctionalClass*) override { return Save(path); }
    bool SaveEcu(const char* path, IECU*) override { return Save(path); }
    // Fails without regard to saveResult and leaves no entry in savedPaths.
    bool SaveAll(const char*) override { return false; }
    uint32_t GetPdxEntryCount(const char*) override { return static_cast<uint32_t>(pdxEntries.size()); }
    // The path is ignored, so every archive shows the same entries. Past the end the name is an
    // empty text, not null.
    const char* GetPdxEntryName(const char*, uint32_t index) override
    {
        return index < pdxEntries.size() ? pdxEntries[index].c_str() : "";
    }
    void SortParams() override { calls.emplace_back("SortParams"); }
    void SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder) override
    {
        calls.push_back("SetGroupingAndByteOrder " + std::to_string(groupBySid ? 1 : 0) + " " +
                        std::to_string(byteOrder));
    }
    void SetGroupBySid(bool) override {}
    size_t GetEcuCount() const override { return ecus_.size(); }
    IECU* GetEcu(size_t index) const override { return index < ecus_.size() ? ecus_[index].get() : nullptr; }
    // The request is recorded before the decision, so calls also shows the ones that were refused.
    // The name must not be null, as it is turned into a string. An ECU made here has no variant
    // name, classes or trouble codes yet.
    bool AddEcu(const char* name) override
    {
        calls.push_back(std::string("AddEcu ") + name);
        if (!acceptNewEcus) {
            return false;
        }
        ecus_.push_back(std::make_unique<FakeEcu>(name));
        added_.push_back(ecus_.back().get());
        return true;
    }
    // Compares addresses only, so an ECU of the same name that the test put in itself does not
    // count as added.
    bool IsAddedEcu(IECU* ecu) const override
    {
        return ecu != nullptr && std::find(added_.begin(), added_.end(), ecu) != added_.end();
    }
    size_t GetExtDocumentCount() const override { return 0; }
    IExtDocument* GetExtDocument(size_t) const override { return nullptr; }
    const char* GetServiceName(uint8_t serviceId) const override
    {
        // An identifier not listed gives null, where most text getters here give an empty text, so
        // callers must test the result. For example, 0x22 has a name but its positive response
        // identifier 0x62 has none.
        switch (serviceId) {
        case 0x10: return "DiagnosticSessionControl";
        case 0x11: return "ECUReset";
        case 0x19: return "ReadDTCInformation";
        case 0x22: return "ReadDataByIdentifier";
        case 0x27: return "SecurityAccess";
        case 0x2E: return "WriteDataByIdentifier";
        case 0x31: return "RoutineControl";
        case 0x3E: return "TesterPresent";
        default: return nullptr;
        }
    }
    size_t EncodeFunction(IUDSFunction* function, unsigned char* buffer, size_t size) override
    {
        // Counted before the null test, so a call without a function counts as well. Asking for
        // the length with a null buffer and then filling the buffer makes two calls.
        ++encodeCalls;
        return function != nullptr ? function->Encode(buffer, size) : 0;
    }
    // The calls of EncodeFunction so far.
    size_t encodeCalls = 0;

private:
    // No file is written. The path is recorded whatever the result, so a test can also see the
    // saves that were made to fail. The path must not be null.
    bool Save(const char* path)
    {
        savedPaths.emplace_back(path);
        return saveResult;
    }

    std::vector<std::unique_ptr<FakeEcu>> ecus_;
    std::vector<const IECU*> added_; // of ecus_: those AddEcu made
};
