#include "Resources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitKvoResourcesOnce()
{
    Q_INIT_RESOURCE(KVO);
}

void InitKvoResources()
{
    static const bool done = (InitKvoResourcesOnce(), true);
    (void)done;
}
