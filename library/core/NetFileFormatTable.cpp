#include "core/NetFileFormatTable.h"

#include "arxml/ArxmlFileFormat.h"
#include "dbc/DbcFileFormat.h"
#include "ldf/LdfFileFormat.h"

const NetFileFormats& StandardNetFileFormats()
{
    // One row per format. The order is the order in which a workspace's
    // network elements are restored: LIN networks before CAN networks, as
    // workspace files have always been read.
    static const NetFileFormats formats = {
        LdfFileFormat(),
        DbcFileFormat(),
        ArxmlFileFormat(),
    };
    return formats;
}
