/*
 * Builds the ARXML format entry by value, pairing the function that creates the file object with
 * the converter.
 */
#include "arxml/ArxmlFileFormat.h"

#include "arxml/ArxmlToNet.h"
#include "arxml/NetConfigArxmlFile.h"

NetFileFormat ArxmlFileFormat()
{
    NetFileFormat format;
    format.type = NetFileType::Arxml;
    format.name = "ARXML";
    format.keptAfterLoad = false;
    format.create = &CreateFormatFile<NetConfigArxmlFile>;
    format.toNet = &ConvertArxmlFileToNet;
    return format;
}
