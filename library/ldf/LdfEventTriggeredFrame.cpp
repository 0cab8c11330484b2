/*
 * Manages the borrowed frames and the collision table of an event-triggered frame. The getters
 * read collisionTable_ whether the table is borrowed or owned; ownedTable_ is set only for an
 * owned one, and then both point to the same table.
 */
#include "ldf/LdfEventTriggeredFrame.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfUnconditionalFrame.h"

LdfEventTriggeredFrame::LdfEventTriggeredFrame() = default;

LdfEventTriggeredFrame::LdfEventTriggeredFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

// Defined here because deleting the owned table needs the complete LdfScheduleTable, which the
// header only declares.
LdfEventTriggeredFrame::~LdfEventTriggeredFrame() = default;

void LdfEventTriggeredFrame::Clear()
{
    CLdfFrameImpl::Clear();
    collisionTable_ = nullptr;
    ownedTable_.reset();
    id_ = 0;
    frames_.clear();
}

ILdfScheduleTable* LdfEventTriggeredFrame::GetCollisionResolvingScheduleTable() const
{
    return collisionTable_;
}

ILdfUnconditionalFrame* LdfEventTriggeredFrame::GetFrame(size_t index) const
{
    return ldf::ItemAt(frames_, index);
}

ILdfUnconditionalFrame* LdfEventTriggeredFrame::FindFrameByName(const char* name) const
{
    return ldf::FindByName(frames_, name);
}

ILdfUnconditionalFrame* LdfEventTriggeredFrame::FindFrameById(uint8_t id) const
{
    return ldf::FindById(frames_, id);
}

void LdfEventTriggeredFrame::SetCollisionResolvingScheduleTable(LdfScheduleTable* table)
{
    // Passing the owned table again keeps it; without this test it would be deleted and
    // collisionTable_ would point to freed memory. Null or another table releases it.
    if (table != ownedTable_.get()) {
        ownedTable_.reset();
    }
    collisionTable_ = table;
}

LdfScheduleTable* LdfEventTriggeredFrame::SetOwnedCollisionResolvingScheduleTable(
    std::unique_ptr<LdfScheduleTable> table)
{
    // The move deletes a previously owned table, so pointers to that one end here. A null argument
    // leaves the frame without a table.
    ownedTable_ = std::move(table);
    collisionTable_ = ownedTable_.get();
    return collisionTable_;
}

void LdfEventTriggeredFrame::AddFrame(LdfUnconditionalFrame* frame)
{
    if (frame != nullptr) {
        frames_.push_back(frame);
    }
}
