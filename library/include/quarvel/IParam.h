// One parameter of a diagnostic message: its place and length in bits, its
// type, its current value and optionally a value table, child parameters (a
// structure) and cases (a multiplexed field). The diagnostic library owns it.
#pragma once

#include <cstddef>
#include <cstdint>

class IVTabValue;

class IParam {
public:
    virtual ~IParam() = default;

    // The structure or multiplexer this parameter belongs to; null for a
    // parameter of a message.
    virtual IParam* GetParent() const = 0;
    virtual size_t GetChildCount() const = 0;
    // Child at index; null when out of range.
    virtual IParam* GetChild(size_t index) const = 0;
    // The parameter selects the case of a multiplexed sibling.
    virtual bool IsKey() const = 0;
    // The parameter is multiplexed: its cases are alternatives.
    virtual bool IsConditional() const = 0;
    // A key: its value-table entries; a conditional parameter: its cases; else 0.
    virtual size_t GetCaseCount() const = 0;
    // A key takes the first value of entry index, as it is typed (a signed
    // key's negative value with its "-"), and stands for itself; an entry
    // that holds no value leaves its value as it is. A conditional parameter
    // gives case index. Otherwise, and out of range, the parameter itself.
    virtual IParam* SelectCase(size_t index) = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetSemantic() const = 0;
    virtual uint32_t GetBytePosition() const = 0;
    virtual uint32_t GetBitPosition() const = 0;
    virtual uint64_t GetStartBit() const = 0;
    // Length of one element in bits.
    virtual uint32_t GetBitLength() const = 0;
    // 1 high-low (Motorola), 2 low-high (Intel).
    virtual uint32_t GetByteOrder() const = 0;
    virtual uint32_t GetDataTypeCode() const = 0;
    virtual uint32_t GetDisplayFormat() const = 0;
    virtual const char* GetBaseDataType() const = 0;
    virtual const char* GetDataType() const = 0;
    virtual const char* GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    // The current value as text; never null.
    virtual const char* GetValueStr() = 0;
    // Writes the parameter at the running byte index of a buffer of size bytes.
    virtual void Encode(unsigned char* buffer, size_t* byteIndex, size_t size) = 0;
    // Numeric value of the value text (the index is not used).
    virtual uint32_t GetValue(size_t index) = 0;
    virtual const char* GetDefaultValueStr() const = 0;
    virtual uint32_t GetDefaultValue() const = 0;
    virtual uint32_t GetBitMask() const = 0;
    virtual uint32_t GetArraySizeMin() const = 0;
    virtual uint32_t GetArraySizeMax() const = 0;
    virtual const char* GetQualifier() const = 0;
    virtual bool IsVisible() const = 0;
    // True when the minimum and maximum array sizes differ.
    virtual bool IsVariableLength() const = 0;
    virtual bool IsOptional() const = 0;
    // The linear-conversion flag; only when it is 1 are the three outputs written.
    virtual uint32_t GetLinearScaling(double* factor, double* divisor, double* offset) const = 0;
    // False, writing nothing, when either limit is 0.
    virtual bool GetRangeLimits(uint32_t* lower, uint32_t* upper) const = 0;
    virtual void SetBitMask(uint32_t mask) = 0;
    virtual void SetBitLength(uint32_t length) = 0;
    virtual size_t GetVTabValueCount() const = 0;
    // Value-table entry at index; null when out of range.
    virtual IVTabValue* GetVTabValue(size_t index) const = 0;
    // Text of the entry that holds value; found tells whether there is one.
    virtual const char* FindVTabText(uint32_t value, bool* found) = 0;
    virtual const char* GetXmlLocation() const = 0;
    virtual void SetName(const char* name) = 0;
    // Replaces the value text.
    virtual void SetValueStr(const char* text) = 0;

    // A conditional parameter: the index of the case that its key's value
    // selects, the one that Encode writes. 0 for any other parameter.
    virtual size_t SelectedCaseIndex() const = 0;

    // A field of items whose value text is the number of items it sends
    // (END-OF-PDU, DYNAMIC-ENDMARKER and DYNAMIC-LENGTH fields, CANdela
    // iterations), and the count that the message holds of such items (a
    // DYNAMIC-LENGTH field's count, a CANdela list's count component), whose
    // value text is the same number: the most items the field sends, 65535
    // and at most the field's maximum where its file gives one, and where a
    // count holds the number, at most what the count's bits code through its
    // scaling (255 for an 8-bit count). A number beyond that, or below the
    // least the count codes, goes out as the nearest one sent, with a line;
    // the count says exactly the items that follow. 0 for any other
    // parameter, whose value is one of its bits.
    virtual uint32_t GetMaxItemCount() const = 0;
};
