/*
 * Holds an ECU's classes in two owning lists, as read and grouped, beside its trouble codes.
 * Lookups by index or name use whichever list groupBySid selects at the time, so an index from one
 * view need not fit the other. Byte order and layouts go to both lists, since grouped services are
 * separate copies.
 */
#include "diag/CECU.h"

#include "diag/RemoveFromList.h"

#include <utility>

CECU::CECU(std::string ecuName) : shortName(std::move(ecuName)) {}

CECU::~CECU()
{
    // Left to the implicit member destruction, the lists would go in reverse, trouble codes first.
    classesAsRead_.clear();
    groupedClasses_.clear();
    dtcs_.clear();
}

IFunctionalClass* CECU::GetFunctionalClass(size_t index) const
{
    return ElementAt(ShownClasses(), index);
}

IDTC* CECU::GetDTC(size_t index) const
{
    return ElementAt(dtcs_, index);
}

void CECU::SetName(const char* newName)
{
    // Assigned before longName is cleared, so newName may point into longName's text.
    shortName = newName != nullptr ? newName : "";
    longName.clear();
    CUDSService::NoteNameChange();
}

CFunctionalClass* CECU::FindOrAddFunctionalClass(std::string className)
{
    ClassList& classes = ShownClasses();
    // Two passes let a name beat an earlier ODX id: for "A", a second class named "A" wins over a
    // first whose odxId is "A".
    for (const auto& functionalClass : classes) {
        if (functionalClass->name == className) {
            return functionalClass.get();
        }
    }
    for (const auto& functionalClass : classes) {
        if (functionalClass->odxId == className) {
            return functionalClass.get();
        }
    }
    classes.push_back(std::make_unique<CFunctionalClass>(std::move(className)));
    return classes.back().get();
}

CFunctionalClass* CECU::AddFunctionalClass(std::unique_ptr<CFunctionalClass> functionalClass)
{
    if (!functionalClass) {
        return nullptr;
    }
    // Goes to this list even while the grouped view is shown.
    classesAsRead_.push_back(std::move(functionalClass));
    return classesAsRead_.back().get();
}

CFunctionalClass* CECU::AddGroupedClass(std::unique_ptr<CFunctionalClass> functionalClass)
{
    if (!functionalClass) {
        return nullptr;
    }
    groupedClasses_.push_back(std::move(functionalClass));
    return groupedClasses_.back().get();
}

CDTC* CECU::AddDTC(std::unique_ptr<CDTC> dtc)
{
    if (!dtc) {
        return nullptr;
    }
    dtcs_.push_back(std::move(dtc));
    return dtcs_.back().get();
}

void CECU::SetByteOrder(uint32_t code)
{
    for (const ClassList* list : {&groupedClasses_, &classesAsRead_}) {
        for (const auto& functionalClass : *list) {
            functionalClass->SetByteOrder(code);
        }
    }
}

void CECU::ComputeParamLayouts()
{
    for (const ClassList* list : {&groupedClasses_, &classesAsRead_}) {
        for (const auto& functionalClass : *list) {
            functionalClass->ComputeParamLayouts();
        }
    }
}
