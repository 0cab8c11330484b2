// Output side of the DBC file object: the text dump. Saving is in
// NetConfigDbcFileSave.cpp, the edit operations in NetConfigDbcFileEdit.cpp.
#include "dbc/NetConfigDbcFile.h"

#include "dbc/DbcDump.h"

const char* NetConfigDbcFile::Dump()
{
    dumpText_ = DumpDbcFile(*this);
    return dumpText_.c_str();
}
