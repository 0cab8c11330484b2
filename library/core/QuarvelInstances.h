// The two exports of the library and the registry of root objects behind them.
#pragma once

class IQuarvel;

extern "C" {
// A new root object, kept in the registry; null while the library is not
// loaded completely (or out of memory).
IQuarvel* CreateQuarvelInstance();
// Destroys a root object that CreateQuarvelInstance made and that is still
// registered; false for null, for anything else and while the library is not
// ready. The pointer is compared, never followed.
bool DeleteQuarvelInstance(IQuarvel* instance);
}
