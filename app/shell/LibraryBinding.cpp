#include "LibraryBinding.h"

#include <set>
#include <utility>

namespace {

// Libraries this process released that the loader keeps mapped (a library
// whose threads still hold thread-local objects stays until they end).
// Binding one of them again takes up the process's own copy.
std::set<std::string>& KeptAfterRelease()
{
    static std::set<std::string> paths;
    return paths;
}

} // namespace

LibraryBinding::LibraryBinding(std::string folder)
{
    if (folder.empty()) {
        folder = platform::GetExecutableFolder();
    }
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
    error_.clear();
    if (module_ != nullptr) {
        error_ = "the library is already bound";
        return false;
    }
    // Never a second binding in one process: only a copy that this process
    // itself released may still be mapped.
    if (platform::IsLibraryLoaded(path_) && KeptAfterRelease().count(path_) == 0) {
        error_ = "the library is already loaded in this process: " + path_;
        return false;
    }
    KeptAfterRelease().erase(path_);
    module_ = platform::LoadLibrary(path_, &error_);
    if (module_ == nullptr) {
        return false;
    }
    if (!platform::IsLibraryLoaded(path_)) {
        error_ = "the loaded library cannot be found again: " + path_;
        Unload();
        return false;
    }
    create_ = reinterpret_cast<CreateQuarvelInstanceFunction>(platform::LookUpSymbol(module_, CreateName));
    delete_ = reinterpret_cast<DeleteQuarvelInstanceFunction>(platform::LookUpSymbol(module_, DeleteName));
    if (create_ == nullptr || delete_ == nullptr) {
        error_ = std::string("an entry point is missing: ") + (create_ == nullptr ? CreateName : DeleteName);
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
    platform::LibraryHandle module = std::exchange(module_, nullptr);
    if (!platform::UnloadLibrary(module)) {
        return false;
    }
    if (platform::IsLibraryLoaded(path_)) {
        KeptAfterRelease().insert(path_);
    }
    return true;
}
