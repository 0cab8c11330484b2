// The PDU and signal readers of release-3 ARXML files (schema major version
// below 4). Release-3 signals carry a name, a bit size and a start bit; signal
// groups exist only here.
#pragma once

class ArxmlPdu;
class ArxmlSignal;
class ArxmlSignalGroup;
class NanoXML;
class NetConfigArxmlFile;

// The PDUs of a release-3 file, found by their kind in every package
// (ReadPdusByKind); without any, one line says that no PDUs were read.
void ReadPdusR3(NetConfigArxmlFile& file, const NanoXML* autosar);

// Timing, signals and signal groups of one release-3 PDU element.
void ReadPduTimingAndSignalsR3(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);

// Name and LENGTH of a release-3 SYSTEM-SIGNAL, and factor, offset and unit
// of its data type's computation method.
void ReadSignalR3(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* systemSignal);

// Name and members of a SYSTEM-SIGNAL-GROUP: the signals of the group's PDU
// (those mapped before the group) named by its system-signal references.
void ReadSystemSignalGroup(NetConfigArxmlFile& file, ArxmlSignalGroup& group, const NanoXML* element);
