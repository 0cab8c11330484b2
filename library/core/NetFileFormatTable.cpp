#include "core/NetFileFormatTable.h"

#include "arxml/NetConfigArxmlFile.h"
#include "dbc/DbcToNet.h"
#include "ldf/NetConfigLdfFile.h"

const NetFileFormats& StandardNetFileFormats()
{
    static const NetFileFormats formats = {LdfNetFileFormat(), DbcNetFileFormat(), ArxmlNetFileFormat()};
    return formats;
}
