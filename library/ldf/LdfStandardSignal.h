// A signal of the Signals section: its size, initial values, data type and
// byte order, its place in a frame and a signal group, its publisher and
// subscribers and its encoding. It owns none of the objects it points to.
#pragma once

#include "ldf/LdfSignal.h"

#include <cstdint>
#include <string_view>
#include <vector>

class LdfNode;
class LdfSignalEncodingType;
class LdfSignalGroup;
class LdfUnconditionalFrame;

// The name text of a code: "unsignedType", "signedType"; empty for any other code.
const char* LdfSignalDataTypeName(LdfSignalDataType type);
// The name text of a code: "bigEndian", "littleEndian"; empty for any other code.
const char* LdfByteOrderName(LdfByteOrder order);
// The code of a name text (exact); None for any other text.
LdfSignalDataType LdfSignalDataTypeFromName(std::string_view name);
LdfByteOrder LdfByteOrderFromName(std::string_view name);

class LdfStandardSignal final : public CLdfSignalImpl<ILdfStandardSignal> {
public:
    LdfStandardSignal() = default;
    explicit LdfStandardSignal(std::string name) : CLdfSignalImpl(std::move(name)) {}

    // As LdfSignal::Clear, then every field as after construction.
    void Clear() override;
    uint8_t GetSize() const override { return size_; }
    size_t GetInitialValuesCount() const override { return initialValues_.size(); }
    uint16_t GetInitialValue(size_t index) const override { return GetInitialValueOr(index, 0); }
    void ClearInitialValues() override { initialValues_.clear(); }
    LdfSignalDataType GetDataType() const override { return dataType_; }
    const char* GetDataTypeName() const override { return dataTypeName_; }
    LdfByteOrder GetByteOrder() const override { return byteOrder_; }
    const char* GetByteOrderName() const override { return byteOrderName_; }
    uint16_t GetOffset() const override { return offset_; }
    uint16_t GetGroupOffset() const override { return groupOffset_; }
    ILdfNode* GetPublisher() const override;
    size_t GetSubscribersCount() const override { return subscribers_.size(); }
    ILdfNode* GetSubscriber(size_t index) const override;
    void ClearSubscribers() override { subscribers_.clear(); }
    ILdfSignalEncodingType* GetEncodingType() const override;
    ILdfUnconditionalFrame* GetFrame() const override;
    ILdfSignalGroup* GetSignalGroup() const override;
    uint64_t GetRawValue(const uint8_t* data, size_t count) const override;

    void SetSize(uint8_t size) { size_ = size; }
    void AddInitialValue(uint16_t value) { initialValues_.push_back(value); }
    // Replaces the value at index; false (and nothing changed) at or beyond the count.
    bool SetInitialValue(uint16_t value, size_t index);
    // The value at index; fallback at or beyond the count.
    uint16_t GetInitialValueOr(size_t index, uint16_t fallback) const
    {
        return index < initialValues_.size() ? initialValues_[index] : fallback;
    }
    const std::vector<uint16_t>& GetInitialValueList() const { return initialValues_; }
    // Each sets the code and its name text together.
    void SetDataType(LdfSignalDataType type);
    void SetByteOrder(LdfByteOrder order);
    void SetOffset(uint16_t offset) { offset_ = offset; }
    void SetGroupOffset(uint16_t offset) { groupOffset_ = offset; }
    LdfNode* GetPublisherObject() const { return publisher_; }
    void SetPublisher(LdfNode* publisher) { publisher_ = publisher; }
    // Appends the node (null is ignored; a node given twice is listed twice).
    void AddSubscriber(LdfNode* node);
    // A copy of the subscriber list.
    std::vector<LdfNode*> GetSubscribers() const { return subscribers_; }
    const std::vector<LdfNode*>& GetSubscriberList() const { return subscribers_; }
    LdfSignalEncodingType* GetEncodingTypeObject() const { return encodingType_; }
    void SetEncodingType(LdfSignalEncodingType* type) { encodingType_ = type; }
    LdfUnconditionalFrame* GetFrameObject() const { return frame_; }
    void SetFrame(LdfUnconditionalFrame* frame) { frame_ = frame; }
    LdfSignalGroup* GetSignalGroupObject() const { return signalGroup_; }
    void SetSignalGroup(LdfSignalGroup* group) { signalGroup_ = group; }

private:
    uint8_t size_ = 0; // bits
    std::vector<uint16_t> initialValues_;
    LdfSignalDataType dataType_ = LdfSignalDataType::Unsigned;
    const char* dataTypeName_ = LdfSignalDataTypeName(LdfSignalDataType::Unsigned);
    LdfByteOrder byteOrder_ = LdfByteOrder::LittleEndian;
    const char* byteOrderName_ = LdfByteOrderName(LdfByteOrder::LittleEndian);
    uint16_t offset_ = 0;      // bit position in the frame
    uint16_t groupOffset_ = 0; // bit position in the signal group
    LdfNode* publisher_ = nullptr;                  // not owned
    std::vector<LdfNode*> subscribers_;             // not owned
    LdfSignalEncodingType* encodingType_ = nullptr; // not owned
    LdfUnconditionalFrame* frame_ = nullptr;        // not owned
    LdfSignalGroup* signalGroup_ = nullptr;         // not owned
};
