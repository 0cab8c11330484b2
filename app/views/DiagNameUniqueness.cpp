/*
 * Gives same-named siblings a number in brackets so that they can be told apart. Each kind of
 * sibling group is wrapped in a small accessor struct with the same set of members, and two
 * templates work on those: MakeUnique checks one object against its siblings afresh in each round,
 * MakeGroupUnique handles a whole group with counted keys. The public operations test the
 * container for null and then pick the accessor. MakeModelNamesUnique covers ECUs, functional
 * classes and services; parameters and VTab texts are reached only through their own operations.
 */
#include "DiagNameUniqueness.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "quarvel/IVTabValue.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A null text counts as an empty one; building a std::string from a null pointer would be
// undefined.
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// base + "(" + number + ")": base Gateway and 2 give Gateway(2).
std::string Suffixed(const std::string& base, uint64_t number)
{
    return base + "(" + std::to_string(number) + ")";
}

// How one kind of sibling group is read and renamed. Key is what makes two
// siblings equal, for an object carrying the given name.
struct EcuAccess {
    using Object = IECU;
    // Must not be null, as Count and At call through it unchecked. The same holds for owner in the
    // structs below.
    IDiagnoseLib* owner;
    size_t Count() const { return owner->GetEcuCount(); }
    IECU* At(size_t index) const { return owner->GetEcu(index); }
    static std::string Name(const IECU* ecu) { return Text(ecu->GetName()); }
    static std::string Key(const IECU* ecu, const std::string& name)
    {
        // Library texts end at their first zero byte, so it cannot occur inside one.
        std::string key = name;
        // The separators keep the parts apart. Without them name A, flag 1, variant 0x and name
        // A1, flag 0, variant x would both give the key A10x.
        key += '\0';
        key += ecu->IsBaseVariant() ? '1' : '0';
        key += '\0';
        key += Text(ecu->GetVariantName());
        return key;
    }
    static void SetName(IECU* ecu, const std::string& name) { ecu->SetName(name.c_str()); }
};

struct ClassAccess {
    using Object = IFunctionalClass;
    IECU* owner;
    size_t Count() const { return owner->GetFunctionalClassCount(); }
    IFunctionalClass* At(size_t index) const { return owner->GetFunctionalClass(index); }
    static std::string Name(const IFunctionalClass* functionalClass) { return Text(functionalClass->GetName()); }
    static std::string Key(const IFunctionalClass*, const std::string& name) { return name; }
    static void SetName(IFunctionalClass* functionalClass, const std::string& name)
    {
        functionalClass->SetName(name.c_str());
    }
};

struct ServiceAccess {
    using Object = IUDSService;
    IFunctionalClass* owner;
    size_t Count() const { return owner->GetServiceCount(); }
    IUDSService* At(size_t index) const { return owner->GetService(index); }
    static std::string Name(const IUDSService* service) { return Text(service->GetName()); }
    static std::string Key(const IUDSService*, const std::string& name) { return name; }
    static void SetName(IUDSService* service, const std::string& name) { service->SetName(name.c_str()); }
};

struct ParamAccess {
    using Object = IParam;
    IUDSFunction* owner;
    size_t Count() const { return owner->GetParamCount(); }
    IParam* At(size_t index) const { return owner->GetParam(index); }
    static std::string Name(const IParam* param) { return Text(param->GetName()); }
    static std::string Key(const IParam*, const std::string& name) { return name; }
    static void SetName(IParam* param, const std::string& name) { param->SetName(name.c_str()); }
};

// The siblings here are the children of another parameter, so a name is compared within its own
// nesting level and not with the function's direct parameters.
struct ChildParamAccess {
    using Object = IParam;
    IParam* owner;
    size_t Count() const { return owner->GetChildCount(); }
    IParam* At(size_t index) const { return owner->GetChild(index); }
    static std::string Name(const IParam* param) { return ParamAccess::Name(param); }
    static std::string Key(const IParam*, const std::string& name) { return name; }
    static void SetName(IParam* param, const std::string& name) { ParamAccess::SetName(param, name); }
};

// The text of an entry plays the part of the name: it is what gets compared and what receives the
// suffix.
struct VTabAccess {
    using Object = IVTabValue;
    IParam* owner;
    size_t Count() const { return owner->GetVTabValueCount(); }
    IVTabValue* At(size_t index) const { return owner->GetVTabValue(index); }
    static std::string Name(const IVTabValue* entry) { return Text(entry->GetText()); }
    static std::string Key(const IVTabValue*, const std::string& name) { return name; }
    static void SetName(IVTabValue* entry, const std::string& text) { entry->SetText(text.c_str()); }
};

// Tests the object's current key and renames until the key is free. With base Gateway, counter 1
// and siblings Gateway and Gateway(2), an object Gateway is set to Gateway(2), found taken again,
// and then set to Gateway(3). baseName is used as given and need not equal the current name.
template <typename Access>
bool MakeUnique(const Access& access, typename Access::Object* object, const std::string& baseName, uint32_t counter)
{
    if (object == nullptr) {
        return false;
    }
    const size_t count = access.Count();
    // Widened before the addition, so that the largest counter does not wrap to 0.
    uint64_t suffix = uint64_t{counter} + 1;
    bool changed = false;
    // Of count + 1 names at least one is free among count siblings, so a
    // library that does not keep a name as set cannot hold the loop.
    for (size_t attempt = 0; attempt <= count; ++attempt) {
        // Read back from the object in each round, so that the test sees the name as the library
        // holds it, not as it was passed to SetName.
        const std::string key = access.Key(object, access.Name(object));
        bool taken = false;
        for (size_t i = 0; i < count && !taken; ++i) {
            typename Access::Object* sibling = access.At(i);
            // When the object is in the list itself, its own key would count as taken without the
            // pointer test.
            taken = sibling != nullptr && sibling != object && access.Key(sibling, access.Name(sibling)) == key;
        }
        if (!taken) {
            return changed;
        }
        access.SetName(object, Suffixed(baseName, suffix++));
        changed = true;
    }
    return changed;
}

// MakeUnique with counter 1 for every member from the last to the first. The
// keys held are counted once; a key once held stays held (a member is renamed
// only while another holds its key), so the suffixes tried for one key never
// need to be tried again.
template <typename Access>
size_t MakeGroupUnique(const Access& access)
{
    using Object = typename Access::Object;
    const size_t count = access.Count();
    std::vector<Object*> members(count);
    std::vector<std::string> keys(count);
    // Number of members per key. Null members are not counted, and their entry in keys stays
    // unused.
    std::unordered_map<std::string, size_t> holders;
    holders.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        members[i] = access.At(i);
        if (members[i] != nullptr) {
            keys[i] = access.Key(members[i], access.Name(members[i]));
            ++holders[keys[i]];
        }
    }
    // Uses find, as operator[] would add an entry for each candidate that is merely asked about.
    const auto held = [&holders](const std::string& key) {
        const auto found = holders.find(key);
        return found != holders.end() && found->second > 0;
    };

    std::unordered_map<std::string, uint64_t> nextSuffix;
    size_t changed = 0;
    // From last to first, so that the holder at the lowest index keeps its name. Three members A
    // become A, A(3), A(2): index 2 takes suffix 2, index 1 takes 3, and at index 0 only one
    // holder is left.
    for (size_t i = count; i-- > 0;) {
        Object* member = members[i];
        if (member == nullptr || holders[keys[i]] < 2) {
            continue;
        }
        const std::string baseName = access.Name(member);
        // Counted per key, not per name: ECUs of one name but different variants each start at 2.
        // The reference stays valid, as nothing is inserted into this map before the next member.
        uint64_t& suffix = nextSuffix.try_emplace(keys[i], 2).first->second;
        std::string name = Suffixed(baseName, suffix);
        // A candidate may be a name that a member already carries: for A(2), A, A the last member
        // passes over 2 and gets A(3).
        while (held(access.Key(member, name))) {
            name = Suffixed(baseName, ++suffix);
        }
        ++suffix;
        access.SetName(member, name);
        // The count moves from the old key to the one read back, so that later members are tested
        // against the group as it now stands. At least one holder of the old key remains, as only
        // counts from 2 up get here.
        --holders[keys[i]];
        keys[i] = access.Key(member, access.Name(member));
        ++holders[keys[i]];
        ++changed;
    }
    return changed;
}

} // namespace

// The null test has to come first, since the accessor would call through a null library. The
// operations below follow the same pattern, and MakeUnique tests the object itself.
bool DiagNameUniqueness::MakeEcuNameUnique(IDiagnoseLib* library, IECU* ecu, const std::string& baseName,
                                           uint32_t counter)
{
    return library != nullptr && MakeUnique(EcuAccess{library}, ecu, baseName, counter);
}

bool DiagNameUniqueness::MakeFunctionalClassNameUnique(IECU* ecu, IFunctionalClass* functionalClass,
                                                       const std::string& baseName, uint32_t counter)
{
    return ecu != nullptr && MakeUnique(ClassAccess{ecu}, functionalClass, baseName, counter);
}

bool DiagNameUniqueness::MakeServiceNameUnique(IFunctionalClass* functionalClass, IUDSService* service,
                                               const std::string& baseName, uint32_t counter)
{
    return functionalClass != nullptr && MakeUnique(ServiceAccess{functionalClass}, service, baseName, counter);
}

bool DiagNameUniqueness::MakeParamNameUnique(IUDSFunction* function, IParam* param, const std::string& baseName,
                                             uint32_t counter)
{
    return function != nullptr && MakeUnique(ParamAccess{function}, param, baseName, counter);
}

bool DiagNameUniqueness::MakeChildParamNameUnique(IParam* parent, IParam* param, const std::string& baseName,
                                                  uint32_t counter)
{
    return parent != nullptr && MakeUnique(ChildParamAccess{parent}, param, baseName, counter);
}

bool DiagNameUniqueness::MakeVTabTextUnique(IParam* param, IVTabValue* entry, const std::string& baseText,
                                            uint32_t counter)
{
    return param != nullptr && MakeUnique(VTabAccess{param}, entry, baseText, counter);
}

size_t DiagNameUniqueness::MakeModelNamesUnique(IDiagnoseLib* library)
{
    if (library == nullptr) {
        return 0;
    }
    size_t changed = MakeGroupUnique(EcuAccess{library});
    for (size_t e = library->GetEcuCount(); e-- > 0;) {
        IECU* ecu = library->GetEcu(e);
        if (ecu == nullptr) {
            continue;
        }
        // Classes are compared within this ECU alone and services within their class, so equal
        // names in different groups stay as they are.
        changed += MakeGroupUnique(ClassAccess{ecu});
        for (size_t c = ecu->GetFunctionalClassCount(); c-- > 0;) {
            if (IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c)) {
                changed += MakeGroupUnique(ServiceAccess{functionalClass});
            }
        }
    }
    return changed;
}
