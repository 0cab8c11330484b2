/*
 * Counts bytes against a limit, with the counts guarded by one mutex per budget. FileBytes gives
 * the size a load asks Take for, and GiveBack lowers the count again; a refused Take changes
 * nothing. The count may stand above the limit, after a lowered limit or a take that ignores it.
 */
#include "util/LoadBudget.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

uint64_t LoadBudget::GetLimit() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return limit_;
}

void LoadBudget::SetLimit(uint64_t limitBytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = limitBytes;
}

uint64_t LoadBudget::GetTaken() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
}

std::string LoadBudget::Take(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A lowered limit can lie below what is taken: with 120 taken of 100 this gives 0 instead of
    // wrapping round.
    const uint64_t left = limit_ - std::min(taken_, limit_);
    if (bytes <= left) {
        taken_ += bytes;
        return std::string();
    }
    return "its " + std::to_string(bytes) + " bytes and the " + std::to_string(taken_) +
           " bytes loaded before are more than the " + std::to_string(limit_) + " " + heldText_;
}

void LoadBudget::TakeBeyondLimit(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    taken_ = bytes > UINT64_MAX - taken_ ? UINT64_MAX : taken_ + bytes;
}

void LoadBudget::GiveBack(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    taken_ -= std::min(bytes, taken_);
}

void LoadBudget::Move(std::shared_ptr<LoadBudget>& current, std::shared_ptr<LoadBudget> next, uint64_t held)
{
    if (next == nullptr || next == current) {
        return;
    }
    // The budgets are locked one after the other, never together, so opposite moves cannot
    // deadlock.
    current->GiveBack(held);
    current = std::move(next);
    current->TakeBeyondLimit(held);
}

uint64_t LoadBudget::FileBytes(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) {
        return 0;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}
