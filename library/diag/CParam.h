// One parameter of a diagnostic message: a field with its position and
// length in bits, its data type, its current value as text and optionally a
// value table, child parameters (a structure) and cases (a multiplexed
// field). The readers fill the fields directly; the lists keep the parent
// links of their members.
#pragma once

#include "diag/CVTabValue.h"
#include "diag/DiagBlockStored.h"
#include "diag/DiagSparseText.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IParam.h"
#include "xml/NanoXmlString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CUDSFunction;
class DiagNotes;
class MessageWriter;
class NanoXML;
struct OdxReadContext;

// The linear scaling and the range limits of a parameter, and the link of a
// count to the list it counts. Few parameters have any, so a parameter makes
// its own only on the first write through CParam::Coding(); until then it
// reads these defaults.
struct ParamCoding {
    double factor = 1.0;
    double divisor = 1.0;
    double offset = 1.0;
    uint32_t linearConversion = 0; // 1 once a reader set factor, divisor or offset
    uint32_t lowerLimit = 0;
    uint32_t upperLimit = 0;
    // For a linked count or list of a CANdela message (CParam::LinkItemCounts):
    // the place of its partner among its siblings, plus 1 (0: none).
    uint32_t countPartner = 0;
    // A CANdela list of items that another component of its message counts,
    // and that component, hold the same ID here (the component's "id", which
    // the list's "selref" names); empty for every other parameter.
    DiagSparseText countId;
    // For a linked count that is scaled: the least and the most numbers of
    // items its bits code (CParam::CountableItems), worked out when it is
    // linked and when its bits change.
    uint32_t countLeast = 0;
    uint32_t countMost = 0;

    // Every field as constructed.
    bool IsDefault() const;
};

// How the length of a parameter's field follows from its value: most fields
// have the fixed length of their bit length and array size; a string or byte
// field of ODX may take as many bytes as its value has, and a field of items
// as many items as its count says.
enum class ParamFieldKind : uint8_t {
    Fixed = 0,
    // The value's bytes, at least the minimum and at most the maximum array
    // size (0: no maximum), then 0x00 (0x0000 for UTF-16 text) when the
    // maximum is not reached and the message goes on.
    ZeroTerminated = 1,
    // The same, ended by 0xFF (0xFFFF).
    HexFFTerminated = 2,
    // The same, with no end mark: the field ends the message.
    EndOfPdu = 3,
    // The number of the value's bytes in the bit length, then the bytes.
    LeadingLength = 4,
    // The first child is the count of the items (see IsItemCounter); the
    // second child is one item, written as often as the count says from its
    // byte position on. The field's value text is the number of items, as
    // its count's is.
    ItemCount = 5,
    // As many bytes as the value has, their number set by another parameter
    // of the message: the length key, a parameter of type "LENGTH-KEY" with
    // the same dtrefId. A number takes the fewest bytes that hold it (with a
    // sign bit when signed; none for 0), a float its 4 or 8.
    KeyedLength = 6,
    // Items until an end mark: the first child is one item, written as
    // often as the field's value text says (a count the user sets; the
    // minimum array size while it is empty); the second child is the end
    // mark. The mark follows the items where the message goes on, but what
    // comes next starts on it: it ends the field without being part of it.
    EndMarked = 7,
    // The children are the members of one item, written the minimum array
    // size times: unlike a structure's array, a field that may hold no item
    // sends none for 0.
    Items = 8,
    // The children are the members of one item, written as often as the
    // field's value text says: a count the user sets, which starts at the
    // minimum array size (the minimum while the text is empty). A CANdela
    // list that names another component of its message as its count (the
    // same countId) has that component send the number; otherwise the count
    // is not sent, and the message's end ends the items.
    SetCountItems = 9,
};

// How a whole number lies in the bits of its field: in binary, a negative
// one as its two's complement, as most fields hold it; or in one of the other
// forms a description may name.
enum class ParamNumberCoding : uint8_t {
    Binary = 0,
    PackedBcd = 1,      // a decimal digit in each half byte
    UnpackedBcd = 2,    // a decimal digit in each byte
    OnesComplement = 3, // a negative number as the bits of its magnitude inverted
    SignMagnitude = 4,  // the top bit set for a negative number, the magnitude below
};

// The type text of a length key, whose value the encoder sets to the length
// of the field that refers to it.
inline constexpr std::string_view kLengthKeyType = "LENGTH-KEY";

class CParam final : public IParam, public DiagBlockStored {
public:
    using ParamList = std::vector<std::unique_ptr<CParam>>;
    using VTabList = std::vector<std::unique_ptr<CVTabValue>>;

    // The defaults of the model: every text empty, positions and lengths 0,
    // array sizes 1, visible and valid, scaling 1.0 each, byte order 1.
    // owner is kept for a top-level parameter (no parent); a nested one has
    // the owner of its parent.
    CParam(CUDSFunction* owner, CParam* parent, std::string name);
    CParam(const CParam&) = delete;
    CParam& operator=(const CParam&) = delete;
    ~CParam() override;

    // A deep copy: every field, the children and cases (each naming the copy
    // as parent) and the value table. Parent and owner of the copy are null.
    static std::unique_ptr<CParam> Copy(const CParam& source);

    // ---- IParam ----------------------------------------------------------------
    IParam* GetParent() const override;
    size_t GetChildCount() const override { return ReadLists().children.size(); }
    IParam* GetChild(size_t index) const override;
    bool IsKey() const override { return isKey; }
    bool IsConditional() const override { return isConditional; }
    size_t GetCaseCount() const override;
    // A key: sets the value text to the first value of value-table entry
    // index, as it is typed (a signed key's negative value with its "-"), and
    // returns this parameter; an entry that holds no value sets nothing. A
    // conditional parameter: takes the bit length of case index and returns
    // that case. Otherwise, and for an index out of range, this parameter.
    IParam* SelectCase(size_t index) override;
    // SelectCase as the library's own steps take it (encoding, writing,
    // reading): a key's value is not handed to the copies of its service.
    CParam* SelectOwnCase(size_t index);
    const char* GetName() const override { return name.c_str(); }
    const char* GetSemantic() const override { return semantic.c_str(); }
    uint32_t GetBytePosition() const override { return static_cast<uint32_t>(bytePosition); }
    uint32_t GetBitPosition() const override { return static_cast<uint32_t>(bitPosition); }
    uint64_t GetStartBit() const override { return startBit; }
    uint32_t GetBitLength() const override { return bitLength; }
    uint32_t GetByteOrder() const override { return byteOrder; }
    uint32_t GetDataTypeCode() const override { return dataTypeCode; }
    uint32_t GetDisplayFormat() const override { return displayFormat; }
    const char* GetBaseDataType() const override { return baseDataType.c_str(); }
    const char* GetDataType() const override { return dataType.c_str(); }
    const char* GetType() const override { return type.c_str(); }
    const char* GetUnit() const override { return unit.c_str(); }
    // Refreshes the value text first: the text of an only child, else the
    // start of the first value-table entry when the text is empty; a length
    // key takes the length of its field (SetLengthKeys).
    const char* GetValueStr() override;
    void Encode(unsigned char* buffer, size_t* byteIndex, size_t size) override;
    // The refreshed value text as a number, masked; 0 when it is no literal.
    uint32_t GetValue(size_t index) override;
    const char* GetDefaultValueStr() const override { return defaultValueStr.c_str(); }
    // The default value text as a number, masked; nothing is refreshed.
    uint32_t GetDefaultValue() const override;
    // The stored mask; when none is stored yet, the mask of the bit length,
    // which is then kept (0, not kept, for a length of 0).
    uint32_t GetBitMask() const override;
    uint32_t GetArraySizeMin() const override { return arraySizeMin; }
    uint32_t GetArraySizeMax() const override { return arraySizeMax; }
    const char* GetQualifier() const override { return qualifier.c_str(); }
    bool IsVisible() const override { return isVisible; }
    bool IsVariableLength() const override { return arraySizeMin != arraySizeMax; }
    bool IsOptional() const override { return isOptional; }
    uint32_t GetLinearScaling(double* factorOut, double* divisorOut, double* offsetOut) const override;
    bool GetRangeLimits(uint32_t* lower, uint32_t* upper) const override;
    void SetBitMask(uint32_t mask) override { bitMask = mask; }
    // The bit mask stays as it is; a linked count works out its bound anew.
    void SetBitLength(uint32_t length) override;
    size_t GetVTabValueCount() const override { return ReadLists().vtab.size(); }
    IVTabValue* GetVTabValue(size_t index) const override;
    // The text of the last entry whose range holds value (compared as signed
    // numbers of SignedValueBits for a signed parameter); null when none
    // does. found, when given, tells whether one did.
    const char* FindVTabText(uint32_t value, bool* found) override;
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    void SetName(const char* newName) override;
    // Replaces the value text. A field of counted items and its count hold
    // one number, the number of items: setting either sets both. On a
    // parameter of the grouped view, the service as read it copies and the
    // other copies of it take the value too (CECU::PassOnGroupedValue).
    void SetValueStr(const char* text) override;
    // SetValueStr on this parameter (and its linked count or field) alone.
    void SetOwnValueStr(const char* text);

    // ---- Structure ----------------------------------------------------------------
    CParam* GetParentParam() const { return (up_ & kOwnerTag) != 0 ? nullptr : reinterpret_cast<CParam*>(up_); }
    // The function of the top-level parameter above (or of this one).
    CUDSFunction* GetOwner() const;
    // Makes the parameter a top-level one of owner (it has no parent then).
    void SetOwner(CUDSFunction* owner);

    // Each appends and returns the added object, a child or case naming this
    // parameter as its parent; null is ignored (null returned).
    CParam* AddChild(std::unique_ptr<CParam> child);
    CParam* AddCase(std::unique_ptr<CParam> selected);
    CVTabValue* AddVTabValue(std::unique_ptr<CVTabValue> entry);
    // Removes the case or entry and destroys it; false when it is not listed.
    bool RemoveCase(const CParam* selected);
    bool RemoveVTabValue(const CVTabValue* entry);
    CParam* GetCase(size_t index) const;

    // False when the parameter has neither children nor cases nor a value
    // table (they are made together when the first entry is added).
    bool HasLists() const { return (extra_ & kHasLists) != 0; }
    const ParamList& GetChildren() const { return ReadLists().children; }
    const ParamList& GetCases() const { return ReadLists().cases; }
    const VTabList& GetVTab() const { return ReadLists().vtab; }
    // The lists for reordering in place (the layout's sort, the readers).
    // Each call makes the parameter's list storage when it has none yet, so
    // a caller that only reads takes the Get forms. Making the lists moves
    // the coding (and Coding() the lists) to a new place: a reference from
    // one of them is not kept across a call of the other.
    ParamList& Children() { return OwnLists().children; }
    ParamList& Cases() { return OwnLists().cases; }
    VTabList& VTabValues() { return OwnLists().vtab; }

    // The scaling and limits: GetCoding reads (the defaults while the
    // parameter has none of its own), Coding makes them for a write.
    const ParamCoding& GetCoding() const
    {
        const ParamCoding* coding = CodingOrNull();
        return coding != nullptr ? *coding : NoCoding();
    }
    ParamCoding& Coding();

    void SetStartBit(uint64_t bit) { startBit = bit; }
    void SetByteOrder(uint32_t code) { byteOrder = code; }

    // ---- Data types -----------------------------------------------------------------
    // A number whose field gives its top bit a sign: signed by its flag, its
    // type or its number coding.
    bool IsSignedNumber() const;
    // The bits in which a signed number's value and its value-table limits
    // are compared: the bit length, at most 32 (the width of a value and a
    // limit); 0 for an unsigned number and a length of 0.
    uint32_t SignedValueBits() const;
    // Completes length, base type, type code and type text once children and
    // sizes are known.
    void CompleteDataType();
    // The bit length, or the sum over the children when it is 0; stores nothing.
    uint32_t ComputeBitLength() const;
    // Bit length := sum over the children of length × minimum array size;
    // then CompleteDataType.
    void SumChildBitLengths();
    // Marks a proxy (type text containing "PROXY") with base type "PROXY" and
    // code 15, and does the same below.
    void ResolveProxy();

    // ---- Layout and encoding ------------------------------------------------------
    // Derives byte and bit position from the parameter placed before (null
    // for the first). dataTypeMode: the CANdela document being read has a
    // data-type section.
    void PlaceAfter(const CParam* previous, bool dataTypeMode);
    // Writes this parameter repeats times at the writer's index: its children
    // (each as often as its own array size, each at its byte position in the
    // structure, a conditional one as the case its key selects) when it has
    // any, else its value, or only the room of its field when its value text
    // is empty. A field of another kind than Fixed is written once, as its
    // kind says. endsMessage: nothing is written after it (a terminated
    // string then has no end mark).
    void EncodeRepeated(MessageWriter& writer, uint64_t repeats, uint32_t depth, bool endsMessage = false);
    // Writes the value repeats times: elements one after the other, those of
    // a bit stream packed bit by bit.
    void WriteElements(MessageWriter& writer, uint32_t value, uint64_t repeats) const;
    // Puts the writer at byte at for this field: a field of fixed bits may
    // go back into free bits of an earlier byte; any other only moves on.
    void MoveWriterTo(MessageWriter& writer, uint64_t at) const;
    // The bits of the field that are its own: those of a bit mask that
    // leaves some to other fields (up to 32 bits), else all.
    uint64_t UsedBits() const;
    // The bits of a number (its low bit-length bits, a negative one in two's
    // complement) as its number coding lays them into the field.
    uint64_t CodedBits(uint64_t number) const;
    // The bits the field takes whatever its value: the fixed length, the
    // minimum of a string (8 bits a byte), the count and offset of items;
    // none for a field of keyed length or of end-marked items.
    uint64_t MinimumBits() const;
    // The bytes of a field of keyed length in the order of its value, of the
    // value text as it stands.
    std::string KeyedValueBytes() const;
    // The coded value of a length key for a field of bits bits: the bits
    // taken back through the key's linear scaling, when it has one.
    uint64_t LengthKeyValue(uint64_t bits) const;
    // Sets the value text of every length key among the parameters and
    // below them to the length of the first field of keyed length that
    // names it; a key that no field names keeps its value.
    static void SetLengthKeys(const ParamList& params);
    // A parameter of type kLengthKeyType with an ID that fields can name.
    bool IsLengthKey() const { return type.view() == kLengthKeyType && !dtrefId.empty(); }
    // The holder of an ODX multiplexer: a key "MuxSwitchKey" and a
    // conditional parameter of the cases, the key listed first wherever it
    // lies. Its byte position is that of the cases in the multiplexer.
    bool IsMuxHolder() const;
    // A conditional parameter: the index of the case that the keys among
    // its siblings (the parameters of its structure, or of its message)
    // choose, by ChooseCaseIndex; the case that Encode writes. 0 for any
    // other parameter.
    size_t SelectedCaseIndex() const override;
    // MostItems of a field whose value text is its number of items (items
    // of a set count, end-marked or counted items) and of the count of
    // counted items; 0 for any other.
    uint32_t GetMaxItemCount() const override;
    // The case rule: the index of the case that the keys among params
    // choose for a conditional parameter of caseCount cases. For each key
    // with a value table, in order, its first entry whose range holds the
    // key's value (a signed key's value and limits compared as signed numbers
    // of its SignedValueBits); a later key with such an entry overrides an
    // earlier one.
    // A value that no entry holds selects the case after the first key's
    // last entry's, a multiplexer's default case, when there is one; else,
    // and without a key, the first case.
    static size_t ChooseCaseIndex(const ParamList& params, size_t caseCount);
    // The fields of keyed length and the length keys among the parameters
    // and below them, at most MaxParamNesting deep, in message order.
    static void CollectLengthKeys(const ParamList& params, std::vector<CParam*>& fields, std::vector<CParam*>& keys);
    // The warning line that says the value goes out other than as set, as
    // the encoders send it: a text or byte value longer than its field holds
    // as its first bytes, a number its field's bits cannot hold as its low
    // bits, a text that is no number as 0, a count of items as the items
    // sent. Empty when the value goes out as set, is empty, or belongs to a
    // structure, whose members have lines of their own. With withText
    // false, whether there is a line: a stand-in of one byte, no text built.
    std::string ValueNote(bool withText = true) const;
    // The parameter's path and message, as the lines name it: "\"a.b\" in
    // message \"m\"".
    std::string NotePlace() const;
    // The parameter's path alone: "\"a.b\"".
    std::string NotePath() const;
    // A digest of what decides the parameter's ValueNote (the text it
    // quotes and the field's form), so that a line said for it is known
    // again without its text.
    uint64_t NoteDigest() const;
    // A digest of the parameter's path in its message (the names from the
    // message down, each with its place among its siblings of that name):
    // the same for the parameter of a message read or copied again.
    uint64_t PathDigest() const;
    // A field whose value text is its number of items: end-marked items,
    // items of a set count or counted items.
    bool CountsItems() const
    {
        return fieldKind == ParamFieldKind::SetCountItems || fieldKind == ParamFieldKind::EndMarked ||
               fieldKind == ParamFieldKind::ItemCount;
    }
    // The count of a field's items that the message holds: the first child
    // of a field of counted items, or the component that a CANdela list of
    // its message names as its count. Its value text is the number of items
    // too; it sends the number its field sends, coded through its scaling.
    bool IsItemCounter() const
    {
        return (countLinks_ & kCountsLinked) != 0 ? (countLinks_ & kCountsItemsOf) != 0
                                                  : FindCountedField() != nullptr;
    }
    // For a count (IsItemCounter), the field whose items it counts; null for
    // any other parameter.
    CParam* CountedField() const
    {
        if ((countLinks_ & kCountsLinked) == 0) {
            return FindCountedField();
        }
        return (countLinks_ & kCountsItemsOf) != 0 ? LinkedPartner() : nullptr;
    }
    // For a field of items, the count that the message holds of them; null
    // where it holds none.
    CParam* ItemCountParam() const
    {
        if ((countLinks_ & kCountsLinked) == 0) {
            return FindItemCountParam();
        }
        return (countLinks_ & kHasItemCount) != 0 ? LinkedPartner() : nullptr;
    }
    // Works out which parameter among params, their children and cases counts
    // the items of which field, so that the encoder reads it from each
    // parameter instead of searching the message for every value it writes.
    // The relation follows from the fields' kinds, their count IDs and their
    // order: a message's parameters are linked once they are read and
    // ordered (CUDSFunction::LinkItemCounts), and again whenever they are
    // ordered anew. A parameter never linked searches its message.
    static void LinkItemCounts(const ParamList& params);
    // Whether params have been linked: they are linked together, and a
    // parameter added since comes last. Those below are linked with them.
    static bool AreItemCountsLinked(const ParamList& params)
    {
        return params.empty() || (params.back()->countLinks_ & kCountsLinked) != 0;
    }
    // The most items the field sends: diag_limits::MaxArraySize, and at most
    // its maximum array size where the file gives a maximum number of items.
    uint64_t ItemBound() const;
    // ItemBound, and where the message holds a count of the field at most
    // the most items the count's bits code (CountableItems).
    uint64_t MostItems() const;
    // What a field whose value text is its number of items sends. The
    // number set (the value text; while it is empty, the minimum array size,
    // or for counted items their count's text) is cut to MostItems; where
    // the message holds a count, a number below the least its bits code
    // becomes that least, and the number goes through the count's scaling:
    // the nearest number of items its bits code is the number sent. A text
    // that is no count sets 0.
    struct SentItems {
        uint64_t items = 0;     // the items that follow
        uint64_t coded = 0;     // the count's bits, when the message holds a count
        uint64_t set = 0;       // the number set
        bool isNumber = true;   // false: the value text is no count
        bool cut = false;       // the number set was more than MostItems
        bool raised = false;    // the number set was less than the count codes
        // The count's bits code no number of items from 0 to the field's
        // bound: it cannot say the items, and none are sent.
        bool noNumber = false;
    };
    SentItems ItemsToSend() const;
    // For a count: the coded value of a number of items through its
    // scaling, in two's complement when below 0; and the number of items
    // its low bit-length bits stand for (0 for a negative one).
    uint64_t CodedCount(uint64_t items) const;
    uint64_t CountOfCoded(uint64_t coded) const;
    // For a count: whether its bits code the number of items, so that the
    // coded value counts that number again.
    bool CodesItems(uint64_t items) const;
    // For a count: the least and the most numbers of items its bits code
    // through its scaling.
    struct CountableRange {
        uint64_t least = 0;
        uint64_t most = 0;
    };
    CountableRange CountableItems() const;
    // The text of the number of items a field of items was set to: its value
    // text, or for counted items whose own text is empty, their count's.
    std::string_view ItemCountText() const;
    // Makes each field of items among params, their children and cases,
    // hold the same number as its count, as a DiagnoseLib document written
    // before they were one value may not: of two numbers that disagree, the
    // one that differs from its default wins, the field's where both do or
    // neither does. A CANdela list of such a document, which names no count,
    // is counted by the whole-number component right before it. Each change
    // adds a line to notes.
    static void AgreeItemCounts(const ParamList& params, DiagNotes& notes);
    // The length key that names this field of keyed length among the
    // parameters of its message; null when there is none.
    const CParam* FindLengthKey() const;
    // The most bytes of a field that this length key can count: the largest
    // number whose bits, through the key's scaling, fit the key's bits.
    uint64_t LengthKeyCapacity() const;
    // The bytes a field of keyed length sends, in message order: those of its
    // value, of which a value longer than its key (when given) can count
    // keeps its first bytes, a number its low ones.
    std::string SentKeyedLengthBytes(const CParam* key);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "Param" element: "ValueTable", the children, then
    // "ConditionalParams" when there are cases; the caller owns it. Each case
    // is selected (SelectCase) before it is written; the bit length and the
    // value text of the parameter are as before once the cases are written.
    // Nesting deeper than diag_limits::MaxParamNesting is not written.
    std::unique_ptr<NanoXML> WriteXml();
    // Reads a "Param" element, replacing the children, the value table and
    // the cases; false, and nothing changed, for null or another name.
    // Nesting deeper than diag_limits::MaxParamNesting is not read.
    bool ReadXml(const NanoXML* element);

    // ---- ODX (odx/OdxParamReader.cpp, odx/OdxDtcReader.cpp) ----------------------------
    // Fills the parameter from a PARAM element (or a TABLE-ROW, SWITCH-KEY or
    // CASE): position, lengths, value, data type, value table, children and
    // cases. The context's container ID and DOP map serve DOP-SNREFs.
    void ReadOdxParam(const NanoXML* element, OdxReadContext& context);
    // One child "new param" per child of the element's first "PARAMS".
    void ReadOdxParamsInto(const NanoXML* element, OdxReadContext& context);
    // The children of the STRUCTURE that the element's first "STRUCTURE-REF"
    // refers to; a note when it is unresolved.
    void ReadOdxStructureRef(const NanoXML* element, OdxReadContext& context);
    // Item counts and the repeated structure of an END-OF-PDU-FIELD.
    void ReadOdxEndOfPduField(const NanoXML* element, OdxReadContext& context);
    // A STATIC-FIELD: its structure's members as children, repeated the fixed
    // number of items, each item of the item byte size.
    void ReadOdxStaticField(const NanoXML* element, OdxReadContext& context);
    // A DYNAMIC-LENGTH-FIELD: a field of counted items whose children are the
    // count ("NumberOfItems", the number of items to send) and one item
    // named after its structure, at the field's offset.
    void ReadOdxDynamicLengthField(const NanoXML* element, OdxReadContext& context);
    // A DYNAMIC-ENDMARKER-FIELD: a field of end-marked items whose children
    // are one item named after its structure and the end mark ("EndMarker",
    // of the DYN-END-DOP-REF's coded type, with its TERMINATION-VALUE).
    void ReadOdxEndMarkerField(const NanoXML* element, OdxReadContext& context);
    // The length keys of a request or response that the physical values of
    // their fields do not fit: a note each, and the field is sent empty.
    static void CheckOdxLengthKeys(const ParamList& params, OdxReadContext& context);
    // Data type, byte order, bit length, mask and array sizes of a
    // DIAG-CODED-TYPE; null reads as an empty one.
    void ReadOdxDiagCodedType(const NanoXML* element, OdxReadContext& context);
    // The value table of a TEXTTABLE COMPU-METHOD (the element or its child).
    void ReadOdxCompuMethod(const NanoXML* element, OdxReadContext& context);
    // The same for the COMPU-METHOD element itself; null reads nothing.
    void ReadCompuMethodElement(const NanoXML* method, OdxReadContext& context);
    // The holder of a MUX: its "MuxSwitchKey" and "Cases" children; the
    // DEFAULT-CASE is the last case, after those of the key's entries.
    void ReadOdxMux(const NanoXML* element, OdxReadContext& context);
    // Data type, name suffix and value table of a parameter whose data
    // object is a DTC-DOP.
    void ReadOdxDtcDop(const NanoXML* element, OdxReadContext& context);

    // ---- CANdela reader (CandelaParamReader.cpp) --------------------------------------
    // A new param made from one component element, with owner and parent; the
    // caller keeps it when its valid flag is set. Null for null.
    static std::unique_ptr<CParam> ReadCandelaComponent(CUDSFunction* owner, CParam* parent,
                                                        const NanoXML* element);
    // Applies a data type element (a child of "DATATYPES" or a "RECORDDT").
    void ReadCandelaDataType(const NanoXML* typeElement);

    // ---- Fields the readers fill directly -------------------------------------------
    NanoXmlString name; // up to 15 bytes in place, as most names are
    // Texts most parameters leave empty, or fill from a few names, take one
    // pointer each and no storage of their own.
    DiagSparseText dataType;     // display type: base type, "[max]" for arrays
    DiagSparseText baseDataType; // the name ParseParamDataType classifies
    DiagSparseText valueStr;    // decimal digits, or "0x" and hex digits
    DiagSparseText semantic;
    DiagSparseText type;        // kind in the source file; "PROXY" in it marks a proxy
    DiagSparseText defaultValueStr;
    DiagSparseText dtrefId;
    DiagSparseText qualifier;
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for
    DiagSparseText unit;
    uint32_t bitLength = 0;     // of one element
    int32_t bitPosition = 0;    // in the start byte, 0 least significant; negative: not given
    int32_t bytePosition = 0;   // negative: not given
    mutable uint32_t bitMask = 0; // 0: not computed yet
    uint64_t startBit = 0;      // computed by the layout
    uint32_t arraySizeMin = 1;
    uint32_t arraySizeMax = 1;
    // The codes keep 32 bits: a DiagnoseLib document and SetByteOrder may
    // give any number, and it is written back as it was read.
    uint32_t dataTypeCode = 0;  // ParamDataType
    uint32_t byteOrder = 1;     // ParamByteOrder
    uint32_t displayFormat = 0; // ParamDisplayFormat
    // One bit each, so that the flags take one byte (the constructor sets
    // them: visible and valid).
    bool isVisible : 1;
    bool isSigned : 1;
    bool isKey : 1;
    bool isConditional : 1;
    bool isValid : 1;           // the CANdela reader drops invalid components
    bool isOptional : 1;
    // Positions count the bits of one stream, low bit first in each byte
    // (CANdela): a high-low field takes the same bits as its low-high twin,
    // its more significant bits in the earlier bytes, and the elements of an
    // array follow each other bit by bit.
    bool isBitStream : 1;
    // A field of items whose file gives the most items it may hold (its
    // maximum array size).
    bool hasItemMaximum : 1;
    ParamFieldKind fieldKind = ParamFieldKind::Fixed;
    ParamNumberCoding numberCoding = ParamNumberCoding::Binary;

private:
    // What LinkItemCounts found: kCountsLinked once it ran, with
    // kCountsItemsOf for a count and kHasItemCount for a field that has one;
    // for a count, how its bits code a number of items: kPlainCount without
    // a scaling or sign, kSignedCount with a sign and no scaling, neither
    // with a scaling (its record keeps the bound). The partner is the
    // parent or first child of a field of counted items, else the sibling
    // at the place the record keeps (ParamCoding::countPartner), so that a
    // copy's links name its own parameters at the same places.
    static constexpr uint8_t kCountsLinked = 1;
    static constexpr uint8_t kCountsItemsOf = 2;
    static constexpr uint8_t kHasItemCount = 4;
    static constexpr uint8_t kPlainCount = 8;
    static constexpr uint8_t kSignedCount = 16;
    uint8_t countLinks_ = 0;
    // The partner a link names (see above); a link whose place no longer
    // holds a partner of the same count ID searches instead.
    CParam* LinkedPartner() const;
    // Sets kPlainCount or kSignedCount, or for a scaled count its bound in
    // its record, from its bits, sign and scaling.
    void LinkCountCoding();
    // CountableItems worked out from the bits, sign and scaling, the most
    // at most cap.
    CountableRange WorkOutCountableItems(uint64_t cap) const;
    // For a count: whether a coded value (two's complement when below 0)
    // fits its bits.
    bool FitsCountBits(uint64_t coded) const;
    // The most items a field of bound items sends through its count.
    static uint64_t MostThrough(const CParam& count, const CountableRange& range, uint64_t bound);

    // The encoder's steps (CParamEncoding.cpp). PutElements writes the value,
    // or only keeps the room of the elements when write is false.
    void PutElements(MessageWriter& writer, uint32_t value, uint64_t repeats, bool write) const;
    // Calls putOne with the bit position of each of repeats elements, the
    // writer on its byte: elements of a bit stream follow each other bit by
    // bit, any other where the one before left the writer.
    template <typename PutOne>
    void ForEachElement(MessageWriter& writer, uint64_t repeats, PutOne&& putOne) const;
    // The members of one structure that starts at byte start; false once the
    // writer's budget is spent.
    bool WriteMembers(MessageWriter& writer, size_t start, uint32_t depth, bool endsMessage);
    // A string or byte field between the array sizes, with its end mark.
    void WriteBoundedBytes(MessageWriter& writer, bool endsMessage);
    // A string or byte field after its byte count.
    void WriteCountedBytes(MessageWriter& writer);
    // The count and as many items; false when the children are not a count
    // and an item.
    bool WriteItems(MessageWriter& writer, uint32_t depth, bool endsMessage);
    // The items, then the end mark where the message goes on, left for what
    // follows to write over; false without an item.
    bool WriteEndMarkedItems(MessageWriter& writer, uint32_t depth, bool endsMessage);

    // The first bytes of a text or byte value that needs more bytes than its
    // field of whole bytes has, as many as the field has; empty when the
    // value fits or is a number.
    std::string FirstValueBytes() const;
    // Writes the value with the parameter's length and byte order, shifted by
    // bitPosition within the writer's byte; first: FirstValueBytes, worked
    // out once for all the elements written.
    void WriteValue(MessageWriter& writer, uint32_t value, uint32_t bitPosition, const std::string& first) const;
    // Writes number, a value of at most 64 bits in the field's bits, with
    // the field's length, byte order and number coding.
    void WriteNumber(MessageWriter& writer, uint64_t number, uint32_t bitPosition) const;
    // Writes a count (IsItemCounter) repeats times: the coded number of
    // items its field sends.
    void WriteCount(MessageWriter& writer, uint64_t repeats) const;
    // The list that holds this parameter among its siblings: its parent's
    // children or cases, or its message's parameters; null for none.
    const ParamList* Siblings() const;
    // CountedField and ItemCountParam by a search of the message.
    CParam* FindCountedField() const;
    CParam* FindItemCountParam() const;
    static void LinkItemCountsAt(const ParamList& params, const CParam* parent, uint32_t depth);
    // Adds ValueNote to the writer's notes, when it takes them
    // (NoteValueIn).
    void NoteValue(MessageWriter& writer) const;
    void NoteValueIn(DiagNotes& notes) const;
    // Writes the members repeats times, each structure after the one before,
    // up to a member that cannot be written.
    void WriteStructures(MessageWriter& writer, uint64_t repeats, uint32_t depth, bool endsMessage);
    // The least steps of the budget that EncodeRepeated with repeats takes
    // (more than the budget where they pass it): the elements of a field,
    // the members of its structures; 0 for a field whose items or bytes its
    // value decides. And those of one structure of its members.
    uint64_t LeastSteps(uint64_t repeats, uint32_t depth) const;
    uint64_t MemberSteps(uint32_t depth) const;
    // Writes item items times, each after the one before.
    void WriteEachItem(MessageWriter& writer, CParam& item, uint64_t items, uint32_t depth, bool endsMessage);

    // The coding attributes of a "Param" element beyond the specified ones.
    void WriteCodingXml(NanoXML& element) const;
    void ReadCodingXml(const NanoXML& element);
    // The value text refresh of GetValueStr.
    void RefreshValueText();
    // Hands the value just set to the grouping (CECU::PassOnGroupedValue)
    // when this parameter belongs to a service of the grouped view.
    void PassOnValue(bool withCount) const;
    void ResolveProxyAt(uint32_t depth);
    std::unique_ptr<NanoXML> WriteXmlAt(uint32_t depth);
    bool ReadXmlAt(const NanoXML* element, uint32_t depth);

    // The children, cases and value table. Most parameters have none of
    // them, so the three lists are made together when the first entry is
    // added.
    struct Lists {
        ParamList children;
        ParamList cases;
        VTabList vtab;
    };
    // Both for the few parameters that have lists and a coding.
    struct ListsAndCoding {
        Lists lists;
        ParamCoding coding;
    };
    // Shared empty lists for a parameter without its own.
    static const Lists& NoLists();
    const Lists& ReadLists() const
    {
        const Lists* lists = ListsOrNull();
        return lists != nullptr ? *lists : NoLists();
    }
    Lists& OwnLists();
    const Lists* ListsOrNull() const { return ListsOf(extra_); }
    const ParamCoding* CodingOrNull() const { return CodingOf(extra_); }
    // The lists or the coding of a record word; null when it has none.
    static Lists* ListsOf(uintptr_t extra)
    {
        if ((extra & kHasLists) == 0) {
            return nullptr;
        }
        return (extra & kHasCoding) != 0 ? &reinterpret_cast<ListsAndCoding*>(extra & ~kExtraTags)->lists
                                         : reinterpret_cast<Lists*>(extra & ~kExtraTags);
    }
    static ParamCoding* CodingOf(uintptr_t extra)
    {
        if ((extra & kHasCoding) == 0) {
            return nullptr;
        }
        return (extra & kHasLists) != 0 ? &reinterpret_cast<ListsAndCoding*>(extra & ~kExtraTags)->coding
                                        : reinterpret_cast<ParamCoding*>(extra & ~kExtraTags);
    }
    // Makes the record hold part (kHasLists or kHasCoding) as well, or
    // frees that part (the lists with their members); the other part stays.
    void AddPart(uintptr_t part);
    void DropPart(uintptr_t part);
    // Replaces the record with one of the given parts (kHasLists,
    // kHasCoding), moving over the lists and the coding it keeps.
    void Reshape(uintptr_t parts);
    // A record of those parts (kHasLists, kHasCoding) with empty lists and
    // the default coding, tagged; 0 for none.
    static uintptr_t NewExtra(uintptr_t parts);
    static void DeleteExtra(uintptr_t extra);

    static const ParamCoding& NoCoding();

    // The parameter above, or for a top-level parameter its function
    // (tagged with kOwnerTag); not owned. A nested parameter has the owner
    // of its top-level one, so one word serves both.
    static constexpr uintptr_t kOwnerTag = 1;
    uintptr_t up_ = 0;
    // The lists and the coding share one word: null for most parameters,
    // else the address of the Lists, the ParamCoding or the ListsAndCoding
    // (owned), with the low bits telling which.
    static constexpr uintptr_t kHasLists = 1;
    static constexpr uintptr_t kHasCoding = 2;
    static constexpr uintptr_t kExtraTags = kHasLists | kHasCoding;
    uintptr_t extra_ = 0;
};

// Classifies a data-type text (ASCII letters upper-cased) and returns its
// ParamDataType code; stores the type's default bit length and signedness in
// param when its bit length is still 0.
uint32_t ParseParamDataType(CParam& param, std::string_view text);

// What ParseParamDataType finds for a data-type text: the code, and the
// default bit length (0: none) and signedness it gives a parameter whose bit
// length is still 0. Readers that meet one type text many times keep it.
struct ParamDataTypeRule {
    uint32_t code = 0;
    uint32_t defaultBits = 0;
    bool isSigned = false;
};
ParamDataTypeRule FindParamDataTypeRule(std::string_view text);
// ParseParamDataType with the rule of the text.
inline uint32_t ApplyParamDataTypeRule(CParam& param, const ParamDataTypeRule& rule)
{
    if (rule.defaultBits != 0 && param.bitLength == 0) {
        param.bitLength = rule.defaultBits;
        param.isSigned = rule.isSigned;
    }
    return rule.code;
}

// The number of a value text before any mask: decimal digits with an
// optional "-" and integer suffix, or "0x" and hex digits. A "-" negates
// modulo 2^64, and a number beyond 64 bits gives its low 64 bits. 0 for any
// other text.
uint64_t ParseParamValueText(std::string_view text);

// The coded number of a value text: a hex literal or an integer as it
// stands, 0 for any other text; for a floating-point type (ParamDataType) a
// decimal number is the value itself, coded in its IEEE 754 bits (a hex
// literal stays the bits).
uint64_t ParamCodedNumber(std::string_view text, uint32_t dataTypeCode);
