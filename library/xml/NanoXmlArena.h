// Block storage of elements, attribute records and small child lists (see
// NanoXmlArena.cpp). Not part of the public interface.
#pragma once

#include "xml/NanoXML.h"

#include <cstddef>

namespace nanoxml {

// Cuts objects from its current block.
class ArenaCursor {
public:
    ArenaCursor() = default;
    ~ArenaCursor();
    ArenaCursor(const ArenaCursor&) = delete;
    ArenaCursor& operator=(const ArenaCursor&) = delete;

    // 8-byte aligned storage of size bytes (at most kSmallObjectMax); freed with FreeSmall.
    void* Allocate(std::size_t size);

private:
    void NewBlock();

    char* next_ = nullptr;
    char* end_ = nullptr;
    void* block_ = nullptr;  // the block cut from; holds one count of it
};

// While it exists, AllocateSmall on this thread cuts from the given cursor
// (a parse's own); the previous one is restored at the end.
class ScopedParseCursor {
public:
    explicit ScopedParseCursor(ArenaCursor& cursor);
    ~ScopedParseCursor();
    ScopedParseCursor(const ScopedParseCursor&) = delete;
    ScopedParseCursor& operator=(const ScopedParseCursor&) = delete;

private:
    ArenaCursor* previous_;  // not owned
};

}  // namespace nanoxml
