// The PDU and signal readers of release-4 ARXML files (schema major version
// 4 and above), and the per-PDU reader that both releases share. They run
// after the references of the document were resolved and append their
// warnings to the file's log.
#pragma once

class ArxmlPdu;
class ArxmlSignal;
class NanoXML;
class NetConfigArxmlFile;

// The PDUs of the packages "PDU" and then "Pdus": every child of the first
// ELEMENTS of each becomes a PDU, appended to the file before it is read.
// Without either package, one line says that no PDUs were read.
void ReadPdusR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// Name, LENGTH and UNUSED-BIT-PATTERN of a PDU element, then its timing and
// signals by the reader of the file's release.
void ReadPdu(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);

// The I-PDU-TIMING values and the I-SIGNAL-TO-PDU-MAPPINGS of a release-4 PDU.
void ReadPduTimingAndSignalsR4(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);

// Name and LENGTH of an I-SIGNAL, then its SYSTEM-SIGNAL.
void ReadISignalR4(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* iSignal);

// Name, description, limits, unit and value table of a SYSTEM-SIGNAL.
void ReadSystemSignal(ArxmlSignal& signal, const NanoXML* systemSignal);
