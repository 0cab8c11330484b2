// Names made unique among their siblings before the diagnostic trees show
// them: the object whose name another sibling carries too gets the first
// suffix "(2)", "(3)", ... that no sibling carries yet. Plain functions over
// the model's interfaces, used by the window's rebuild and edit mode and by
// the command-line converter.
#pragma once

#include <cstdint>
#include <string>

class IDiagnoseLib;
class IECU;
class IFunctionalClass;
class IParam;
class IUDSFunction;
class IUDSService;
class IVTabValue;

class DiagNameUniqueness {
public:
    // Each: while a sibling (skipping the object itself) has the object's
    // name, sets the name to baseName + "(" + (counter + 1) + ")" and counts
    // on. True when the name was changed; false for a null container or
    // object. ECUs count as equal only when name, base-variant flag and
    // variant name are all equal, as the trees show them.
    static bool MakeEcuNameUnique(IDiagnoseLib* library, IECU* ecu, const std::string& baseName, uint32_t counter);
    static bool MakeFunctionalClassNameUnique(IECU* ecu, IFunctionalClass* functionalClass,
                                              const std::string& baseName, uint32_t counter);
    static bool MakeServiceNameUnique(IFunctionalClass* functionalClass, IUDSService* service,
                                      const std::string& baseName, uint32_t counter);
    static bool MakeParamNameUnique(IUDSFunction* function, IParam* param, const std::string& baseName,
                                    uint32_t counter);
    static bool MakeChildParamNameUnique(IParam* parent, IParam* param, const std::string& baseName,
                                         uint32_t counter);
    static bool MakeVTabTextUnique(IParam* param, IVTabValue* entry, const std::string& baseText, uint32_t counter);

    // The rebuild's pass over the whole model: ECUs, then the classes of each
    // ECU, then the services of each class, each group from its last member
    // to its first, so that of two equal names the one at the higher index
    // gets the suffix. The same result as the operations above with counter
    // 1 in that order, in time linear in the number of objects. Returns the
    // number of names changed; null changes nothing.
    static size_t MakeModelNamesUnique(IDiagnoseLib* library);
};
