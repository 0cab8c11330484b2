// Storage of the model objects a diagnostic file makes by the hundred thousand
// (parameters, messages, services): the XML layer's block storage, where the
// elements they are read from live, instead of malloc. An object then costs its
// size rounded to 8 bytes, without malloc's header and size classes (8 to 16
// bytes each). Space freed outside a parse goes back only with its whole
// block, so a model edited at length keeps the space of the objects it
// removed until it is cleared.
#pragma once

#include "xml/NanoXmlString.h"

#include <cstddef>

struct DiagBlockStored {
    static void* operator new(std::size_t size) { return nanoxml::AllocateSmall(size); }
    static void operator delete(void* pointer, std::size_t size) noexcept { nanoxml::FreeSmall(pointer, size); }
};
