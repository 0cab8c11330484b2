/*
 * Keeps a service's name and its non-owning pointers to a scope and that scope's structures.
 * Clearing destroys none of them.
 */
#include "someip/CTzoService.h"

#include "someip/CGlobalConfigDataType.h"
#include "someip/CStructureDataType.h"
#include "someip/SomeIpModelLookup.h"

void CTzoService::Clear()
{
    name_.clear();
    ForgetDataTypes();
}

IStructureDataType* CTzoService::GetDataType(size_t index) const
{
    return someip::ItemAt(dataTypes_, index);
}

IStructureDataType* CTzoService::FindDataTypeByName(const char* name) const
{
    return someip::FindByName(dataTypes_, name);
}

IGlobalConfigDataType* CTzoService::GetGlobalDataType() const
{
    return scope_;
}

void CTzoService::AddDataType(CStructureDataType* type)
{
    someip::AppendView(dataTypes_, type);
}

void CTzoService::ForgetDataTypes()
{
    // Only drops pointers and never follows them, so this works even after the objects are
    // destroyed.
    dataTypes_.clear();
    scope_ = nullptr;
}
