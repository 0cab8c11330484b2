#include "core/QuarvelInstances.h"

#include "core/Quarvel.h"
#include "xml/NanoXML.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#define QUARVEL_EXPORT __attribute__((visibility("default")))

namespace {

// Constant-initialised and never destroyed, so the exports can ask it before
// the registry exists and after it is gone.
std::atomic<bool> registryReady{false};

// Every root object made by the factory, in creation order. Roots still
// registered when the library is unloaded are destroyed before the registry
// itself. The exports may be called from several threads at once: the list
// is locked, a root is made and destroyed outside the lock.
class QuarvelInstances {
public:
    QuarvelInstances()
    {
        // The roots' destructors use the XML layer's log; touching it here
        // completes its construction first, so it is destroyed after the
        // registry.
        NanoXML::TakeLog();
        registryReady = true;
    }

    ~QuarvelInstances()
    {
        registryReady = false;
        while (!roots_.empty()) {
            std::unique_ptr<Quarvel> root = std::move(roots_.front());
            roots_.erase(roots_.begin());
        }
    }

    QuarvelInstances(const QuarvelInstances&) = delete;
    QuarvelInstances& operator=(const QuarvelInstances&) = delete;

    IQuarvel* Create()
    {
        auto root = std::make_unique<Quarvel>();
        std::lock_guard<std::mutex> guard(lock_);
        roots_.push_back(std::move(root));
        return roots_.back().get();
    }

    bool Delete(IQuarvel* instance)
    {
        std::vector<std::unique_ptr<Quarvel>> doomed;
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (auto it = roots_.begin(); it != roots_.end();) {
                if (static_cast<IQuarvel*>(it->get()) == instance) {
                    doomed.push_back(std::move(*it));
                    it = roots_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        return !doomed.empty();
    }

private:
    std::mutex lock_;
    std::vector<std::unique_ptr<Quarvel>> roots_;
};

QuarvelInstances& Instances()
{
    static QuarvelInstances instances;
    return instances;
}

// Builds the registry while the library is loaded, before any export can run.
[[maybe_unused]] const bool registryBuilt = (Instances(), true);

} // namespace

extern "C" {

QUARVEL_EXPORT IQuarvel* CreateQuarvelInstance()
{
    if (!registryReady) {
        return nullptr;
    }
    try {
        return Instances().Create();
    } catch (...) {
        return nullptr;
    }
}

QUARVEL_EXPORT bool DeleteQuarvelInstance(IQuarvel* instance)
{
    if (!registryReady || instance == nullptr) {
        return false;
    }
    try {
        return Instances().Delete(instance);
    } catch (...) {
        return false;
    }
}

} // extern "C"
