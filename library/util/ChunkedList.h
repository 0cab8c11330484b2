// A list that grows by fixed-size chunks instead of moving its items into
// ever larger blocks: appending never copies, and a list filled while a
// large document is parsed leaves no trail of freed large blocks between the
// document's own allocations (which, with huge pages, would keep whole 2 MB
// pages resident).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <typename T, std::size_t ChunkSize = 8192>
class ChunkedList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void push_back(const T& item)
    {
        if (size_ == chunks_.size() * ChunkSize) {
            chunks_.push_back(std::make_unique<T[]>(ChunkSize));
        }
        chunks_[size_ / ChunkSize][size_ % ChunkSize] = item;
        ++size_;
    }

    // The item at index, which must be below size().
    T& operator[](std::size_t index) { return chunks_[index / ChunkSize][index % ChunkSize]; }
    const T& operator[](std::size_t index) const { return chunks_[index / ChunkSize][index % ChunkSize]; }

    // Keeps the first size items (nothing changes when size is not below
    // size()) and releases the chunks behind them.
    void truncate(std::size_t size)
    {
        if (size >= size_) {
            return;
        }
        size_ = size;
        chunks_.resize((size + ChunkSize - 1) / ChunkSize);
    }

    // Empties the list and releases its chunks.
    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};
