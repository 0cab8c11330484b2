// The run-time binding of libQuarvel.so: the library is loaded by its full
// path from the program's own folder (never searched by bare name), at most
// once per process, and entered through its two exported factory functions.
#pragma once

#include "quarvel/IQuarvel.h"

#include "util/Platform.h"

#include <string>

class LibraryBinding {
public:
    // "Quarvel": the library's name without prefix and extension.
    static constexpr const char* Name = "Quarvel";
    static constexpr const char* CreateName = "CreateQuarvelInstance";
    static constexpr const char* DeleteName = "DeleteQuarvelInstance";

    // Binds the library found in folder (the program's folder when empty).
    explicit LibraryBinding(std::string folder = std::string());
    ~LibraryBinding();
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    // folder + "/libQuarvel.so".
    const std::string& GetPath() const { return path_; }

    // Loads the library and resolves both entry points; false when a module
    // is already held, the library is already loaded in the process, it
    // cannot be loaded or an entry point is missing. A failure after loading
    // unloads it again.
    bool Load();

    // Calls the create entry point; null when not loaded or the factory fails.
    IQuarvel* CreateRoot();

    // Destroys a root made by CreateRoot through the delete entry point.
    bool DeleteRoot(IQuarvel* root);

    // Forgets the entry points and closes the library's handle; false when
    // nothing was loaded. The library leaves the process with it.
    bool Unload();

    bool IsLoaded() const { return module_ != nullptr; }

private:
    std::string path_;
    platform::LibraryHandle module_ = nullptr;
    CreateQuarvelInstanceFunction create_ = nullptr;
    DeleteQuarvelInstanceFunction delete_ = nullptr;
};
