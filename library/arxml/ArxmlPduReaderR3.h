// The PDU and signal readers of release-3 ARXML files (schema major version
// below 4).
#pragma once

class ArxmlPdu;
class NanoXML;
class NetConfigArxmlFile;

// The PDUs of the package "PDUS", appended to the file's PDU list.
void ReadPdusR3(NetConfigArxmlFile& file, const NanoXML* autosar);

// Timing, signals and signal groups of one release-3 PDU element.
void ReadPduTimingAndSignalsR3(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);
