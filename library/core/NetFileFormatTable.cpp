#include "core/NetFileFormatTable.h"

#include "arxml/NetConfigArxmlFile.h"
#include "dbc/DbcToNet.h"
#include "dbc/DbcWorkspace.h"
#include "ldf/NetConfigLdfFile.h"

namespace {

NetFileFormat DbcFormat()
{
    NetFileFormat format = DbcNetFileFormat();
    format.writeXml = &DbcWorkspace::WriteFileXml;
    format.readXml = &DbcWorkspace::ReadFileXml;
    return format;
}

} // namespace

const NetFileFormats& StandardNetFileFormats()
{
    static const NetFileFormats formats = {LdfNetFileFormat(), DbcFormat(), ArxmlNetFileFormat()};
    return formats;
}
