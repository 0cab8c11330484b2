/*
 * Load leaves this object with a module and both entry points, or with none of them. CreateRoot
 * and DeleteRoot go through the pointers it resolved, and Unload, also run by the destructor,
 * clears them. A root therefore has to be deleted before Unload, while the delete entry point is
 * still known.
 */
#include "LibraryBinding.h"

#include <utility>

LibraryBinding::LibraryBinding(std::string folder)
{
    if (folder.empty()) {
        folder = platform::GetExecutableFolder();
    }
    // "/opt/kv" and "/opt/kv/" both give "/opt/kv/libQuarvel.so".
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    path_ = folder + "lib" + Name + ".so";
}

LibraryBinding::~LibraryBinding()
{
    Unload();
}

bool LibraryBinding::Load()
{
    // Never a second binding in one process.
    if (module_ != nullptr || platform::IsLibraryLoaded(path_)) {
        return false;
    }
    module_ = platform::LoadLibrary(path_);
    if (module_ == nullptr) {
        return false;
    }
    create_ = reinterpret_cast<CreateQuarvelInstanceFunction>(platform::LookUpSymbol(module_, CreateName));
    delete_ = reinterpret_cast<DeleteQuarvelInstanceFunction>(platform::LookUpSymbol(module_, DeleteName));
    if (create_ == nullptr || delete_ == nullptr) {
        Unload();
        return false;
    }
    return true;
}

IQuarvel* LibraryBinding::CreateRoot()
{
    return create_ != nullptr ? create_() : nullptr;
}

bool LibraryBinding::DeleteRoot(IQuarvel* root)
{
    return delete_ != nullptr && root != nullptr && delete_(root);
}

bool LibraryBinding::Unload()
{
    create_ = nullptr;
    delete_ = nullptr;
    // The member is cleared before the call, so the destructor cannot close the same handle again.
    return platform::UnloadLibrary(std::exchange(module_, nullptr));
}
