// An event-triggered frame of the Event_triggered_frames section: its id,
// the table that resolves collisions and the unconditional frames it stands
// for. It owns none of them, except a table made for it alone.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

class LdfScheduleTable;
class LdfUnconditionalFrame;

class LdfEventTriggeredFrame final : public CLdfFrameImpl<ILdfEventTriggeredFrame> {
public:
    LdfEventTriggeredFrame();
    explicit LdfEventTriggeredFrame(std::string name);
    ~LdfEventTriggeredFrame() override;

    // As LdfFrame::Clear, then no table (an owned one is deleted), id 0, no frames.
    void Clear() override;
    ILdfScheduleTable* GetCollisionResolvingScheduleTable() const override;
    uint8_t GetId() const override { return id_; }
    size_t GetFramesCount() const override { return frames_.size(); }
    ILdfUnconditionalFrame* GetFrame(size_t index) const override;
    ILdfUnconditionalFrame* FindFrameByName(const char* name) const override;
    ILdfUnconditionalFrame* FindFrameById(uint8_t id) const override;

    void SetId(uint8_t id) { id_ = id; }
    LdfScheduleTable* GetCollisionResolvingScheduleTableObject() const { return collisionTable_; }
    // A table of the file (or null); an owned table is deleted.
    void SetCollisionResolvingScheduleTable(LdfScheduleTable* table);
    // A table that belongs to no file's list and lives as long as the frame
    // (or until the next Set or Clear); the frame hands it out as its table.
    LdfScheduleTable* SetOwnedCollisionResolvingScheduleTable(std::unique_ptr<LdfScheduleTable> table);
    // True when the table is one the frame owns.
    bool OwnsCollisionResolvingScheduleTable() const { return ownedTable_ != nullptr; }
    // Appends the frame; null is ignored.
    void AddFrame(LdfUnconditionalFrame* frame);
    const std::vector<LdfUnconditionalFrame*>& GetFrameList() const { return frames_; }

private:
    LdfScheduleTable* collisionTable_ = nullptr; // not owned, unless it is ownedTable_
    std::unique_ptr<LdfScheduleTable> ownedTable_;
    uint8_t id_ = 0;
    std::vector<LdfUnconditionalFrame*> frames_; // not owned, file order
};
