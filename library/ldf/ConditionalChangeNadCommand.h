// ConditionalChangeNAD: a slave whose data byte matches takes a new NAD.
#pragma once

#include "ldf/ScheduleTableCommand.h"

// Carries the six bytes of one conditional NAD change as independent values, each 0 until set. The
// setters accept the full range of a byte and check nothing against the other fields, and the
// condition itself is not evaluated here.
class ConditionalChangeNadCommand final : public CScheduleTableCommandImpl<IConditionalChangeNadCommand> {
public:
    // The six bytes 0; the type stays.
    void Clear() override
    {
        // The base Clear is deliberately absent from this list of resets, since it would set the
        // type to None. A field added to the class has to be reset here as well.
        nad_ = 0;
        id_ = 0;
        byte_ = 0;
        mask_ = 0;
        inv_ = 0;
        newNad_ = 0;
    }
    uint8_t GetNad() const override { return nad_; }
    uint8_t GetId() const override { return id_; }
    uint8_t GetByte() const override { return byte_; }
    uint8_t GetMask() const override { return mask_; }
    uint8_t GetInv() const override { return inv_; }
    uint8_t GetNewNad() const override { return newNad_; }

    void SetNad(uint8_t nad) { nad_ = nad; }
    void SetId(uint8_t id) { id_ = id; }
    void SetByte(uint8_t byte) { byte_ = byte; }
    void SetMask(uint8_t mask) { mask_ = mask; }
    void SetInv(uint8_t inv) { inv_ = inv; }
    void SetNewNad(uint8_t nad) { newNad_ = nad; }

private:
    uint8_t nad_ = 0;
    uint8_t id_ = 0;
    uint8_t byte_ = 0;
    uint8_t mask_ = 0;
    uint8_t inv_ = 0;
    uint8_t newNad_ = 0;
};
