// The byte writer behind both encoders of the diagnostic model: places one
// field after another at a running byte index of a caller's buffer.
//
// A field of L bits with bit position p takes n = ceil((p mod 8 + L) / 8)
// bytes: its value shifted left by p mod 8, written over those bytes most
// significant byte first (high-low) or least significant byte first
// (low-high). So a 12-bit value 0xABC at bit 0 is "0A BC" high-low and
// "BC 0A" low-high; fields of whole bytes at bit 0 fill their bytes. A byte
// the field covers completely is assigned; a byte it shares is added to.
//
// The index moves to the field's last byte, and past it when the field holds
// that byte's bit 7: two 4-bit fields at bit positions 0 and 4 share one byte
// and the next field starts in the next. A field may also start behind the
// index (Seek) where all its bits are still free, as a field that shares the
// first byte of a longer high-low field does.
//
// Nothing is written at or beyond the limit, the index never passes it, and
// every field counts against a step budget, so no model can make the writer
// loop or write without end. Without a buffer the writer writes nothing and
// only works out where the fields go (GetExtent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CParam;
class DiagNotes;

class MessageWriter {
public:
    // Fields are placed up to limit, starting at index; of them the bytes
    // below writable go into buffer, which holds at least writable bytes.
    // A null buffer measures: the fields are placed, nothing is written.
    MessageWriter(unsigned char* buffer, size_t writable, size_t limit, size_t index);

    // Writes the low bitLength bits of value (bits beyond 64 are 0). Only
    // the bits set in used are the field's: the others stay free for other
    // fields, which a field of a bit mask shares its bytes with.
    void WriteField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh,
                    uint64_t used = AllBits);

    // Keeps the room of a field without writing it (a field without value).
    void SkipField(uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used = AllBits);

    // Moves the index forward to byteIndex; never backwards. The bytes passed
    // over that no field holds any bit of are kept: Seek never goes back
    // into them.
    void MoveTo(uint64_t byteIndex);

    // Where the next field of this shape starts: byteIndex when it lies at or
    // ahead of the index (the index moves there); behind the index when the
    // field spans at most kMaxSharedBytes and its bits there are all still
    // free, after which the index is where it was or past the field;
    // otherwise the index.
    void Seek(uint64_t byteIndex, uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used = AllBits);

    // A detour for a field that stands at a position of its own, ahead of or
    // behind the index, as a multiplexer's key does beside its cases:
    // StepAside puts the index on byteIndex without passing over a byte, and
    // StepBack returns it to where it stood, giving the index the field left.
    struct Detour {
        size_t index = 0;
        size_t resumeAt = 0;
        bool resume = false;
    };
    Detour StepAside(uint64_t byteIndex);
    size_t StepBack(const Detour& detour);

    // Where the writer stands: its index and the bits that fields hold from
    // there on.
    struct Position {
        size_t index = 0;
        std::vector<uint8_t> taken;
    };
    Position Hold() const;

    // Goes back to a position held before: the index returns and the bits
    // taken since are free again. The bytes written since stay in the
    // buffer until a later field writes over them, and count for the
    // extent (an end mark that the next field starts on).
    void Rewind(const Position& position);

    // Takes one step of the budget; false once the budget is used up or the
    // index reached the limit, when nothing more could be written.
    bool TakeStep();
    // The steps of the budget still to take; UseUpSteps takes them all, as
    // the fields that would need more than are left would.
    uint64_t StepsLeft() const { return stepsLeft_; }
    void UseUpSteps()
    {
        stepsLeft_ = 0;
        ranOut_ = true;
    }

    // The lines about values that fields could not hold as set go to notes;
    // null, as at the start, when no one asks for them.
    void SetNotes(DiagNotes* notes) { notes_ = notes; }
    DiagNotes* GetNotes() const { return notes_; }

    // Whether a field reached past the limit, its bytes there left out.
    bool HasPassed() const { return passed_; }
    // A count whose bits code no number of items its field may send: the
    // message cannot say its items. The first one met, or null.
    void NoteCountOfNoNumber(const CParam& count)
    {
        if (countOfNoNumber_ == nullptr) {
            countOfNoNumber_ = &count;
        }
    }
    const CParam* GetCountOfNoNumber() const { return countOfNoNumber_; }
    // Whether a step was refused because the budget was used up: what
    // followed was not written.
    bool RanOutOfSteps() const { return ranOut_; }

    size_t GetIndex() const { return index_; }
    // One past the last byte that a field reached, at most the limit.
    uint64_t GetExtent() const { return extent_; }

    // The longest field that Seek places behind the index, in bytes: a
    // 64-bit value at bit position 7.
    static constexpr uint64_t kMaxSharedBytes = 9;
    // Every bit of a field is its own.
    static constexpr uint64_t AllBits = ~uint64_t(0);

private:
    void PutField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used, bool write);
    void Advance(uint64_t bytes);

    unsigned char* buffer_; // not owned; null while measuring
    size_t writable_;
    size_t limit_;
    size_t index_;
    size_t resumeAt_ = 0;   // the index to return to after a field placed behind it
    bool resume_ = false;
    uint64_t extent_ = 0;
    uint64_t stepsLeft_;
    DiagNotes* notes_ = nullptr; // not owned
    const CParam* countOfNoNumber_ = nullptr; // not owned; of this pass only
    bool passed_ = false;
    bool ranOut_ = false;
    std::vector<uint8_t> taken_; // the bits of each byte that fields hold, up to the furthest byte reached
};

// value >> shift, 0 for a shift of 64 or more.
constexpr uint64_t ShiftRight(uint64_t value, uint64_t shift)
{
    return shift >= 64 ? 0 : value >> shift;
}

// The mask of the low count bits; all 64 bits for 64 or more.
constexpr uint64_t LowBitsMask(uint64_t count)
{
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
}
