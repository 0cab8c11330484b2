/*
 * Manages a scope's owned list of types: lookup and appending go through the shared list helpers,
 * while destruction and Clear both destroy the types themselves.
 */
#include "someip/CGlobalConfigDataType.h"

#include "someip/SomeIpModelLookup.h"

CGlobalConfigDataType::~CGlobalConfigDataType()
{
    dataTypes_.clear();
}

void CGlobalConfigDataType::Clear()
{
    CDataType::Clear();
    dataTypes_.clear();
}

IDataType* CGlobalConfigDataType::GetDataType(size_t index) const
{
    return someip::ItemAt(dataTypes_, index);
}

IDataType* CGlobalConfigDataType::FindDataTypeByName(const char* name) const
{
    return someip::FindByName(dataTypes_, name);
}

void CGlobalConfigDataType::AddDataType(CDataType* type)
{
    someip::AppendOwned(dataTypes_, type);
}
