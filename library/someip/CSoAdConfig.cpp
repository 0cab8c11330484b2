/*
 * Reads and extends the owned list of connection bundles through the shared list helpers.
 */
#include "someip/CSoAdConfig.h"

#include "someip/SomeIpModelLookup.h"

ISocketConnectionBundle* CSoAdConfig::GetConnectionBundle(size_t index) const
{
    return someip::ItemAt(bundles_, index);
}

void CSoAdConfig::AddConnectionBundle(CSocketConnectionBundle* bundle)
{
    someip::AppendOwned(bundles_, bundle);
}
