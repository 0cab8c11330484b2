// The bound on what loads of description files hold at a time, in bytes of
// the files read: the root object shares one budget among all its
// diagnostic libraries and one among all its network configurations; an
// object made on its own has one of its own. Each gives back what it took
// when it is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class LoadBudget {
public:
    // heldText ends the reason of a refusal: "bytes of XML all loads
    // together may hold".
    LoadBudget(uint64_t limitBytes, std::string heldText) : limit_(limitBytes), heldText_(std::move(heldText)) {}
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    uint64_t GetLimit() const;
    // A new limit; what is taken stays taken, also beyond it.
    void SetLimit(uint64_t limitBytes);
    uint64_t GetTaken() const;
    // Takes bytes and returns "" when they fit what is left; otherwise takes
    // nothing and returns why: "its N bytes and the M bytes loaded before are
    // more than the L " and the held text.
    std::string Take(uint64_t bytes);
    // Takes bytes that are in memory already, beyond the limit if need be.
    void TakeBeyondLimit(uint64_t bytes);
    // Gives back bytes taken before (never more than is taken).
    void GiveBack(uint64_t bytes);

    // Puts a holder of held bytes under next instead of current (nothing
    // for null or the same budget): current gets them back, next takes them
    // beyond its limit, as they are in memory already.
    static void Move(std::shared_ptr<LoadBudget>& current, std::shared_ptr<LoadBudget> next, uint64_t held);
    // The size of the regular file at path, what a load of it takes; 0 when
    // it cannot be told (the read then says why it cannot take the file).
    static uint64_t FileBytes(const std::string& path);

private:
    mutable std::mutex mutex_;
    uint64_t limit_;
    uint64_t taken_ = 0;
    const std::string heldText_;
};
