// Output side of the DBC file object: text dump, DBC text writing and the
// edit operations that save after every change. Until the DBC writer is
// part of the library, saving reports failure and edits change nothing.
#include "dbc/NetConfigDbcFile.h"

#include "dbc/DbcDump.h"

const char* NetConfigDbcFile::Dump()
{
    dumpText_ = DumpDbcFile(*this);
    return dumpText_.c_str();
}

bool NetConfigDbcFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigDbcFile::SaveAs(const wchar_t* path)
{
    (void)path;
    return false;
}

bool NetConfigDbcFile::SaveAs(const char* path)
{
    (void)path;
    return false;
}

bool NetConfigDbcFile::SetSignalName(uint32_t, const char*, const char*)
{
    return false;
}

bool NetConfigDbcFile::SetSignalMultiplexIndicator(uint32_t, const char*, const char*)
{
    return false;
}

bool NetConfigDbcFile::SetSignalStartBit(uint32_t, const char*, uint16_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalBitSize(uint32_t, const char*, uint16_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalByteOrder(uint32_t, const char*, char)
{
    return false;
}

bool NetConfigDbcFile::SetSignalValueType(uint32_t, const char*, char)
{
    return false;
}

bool NetConfigDbcFile::SetSignalFactor(uint32_t, const char*, double, uint8_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalOffset(uint32_t, const char*, double, uint8_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalMinimum(uint32_t, const char*, double, uint8_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalMaximum(uint32_t, const char*, double, uint8_t)
{
    return false;
}

bool NetConfigDbcFile::SetSignalUnit(uint32_t, const char*, const char*)
{
    return false;
}

bool NetConfigDbcFile::SetMessageId(uint32_t, uint32_t)
{
    return false;
}

bool NetConfigDbcFile::SetMessageName(uint32_t, const char*)
{
    return false;
}

bool NetConfigDbcFile::SetMessageSize(uint32_t, uint8_t)
{
    return false;
}
