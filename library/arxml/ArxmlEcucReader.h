// The CAN network of a release-4 ECU configuration (ECUC values), read when
// the file describes no system: the I-PDUs of the Com module with their
// signals, put on the bus by the PDU configurations of the CanIf module.
#pragma once

class NanoXML;
class NetConfigArxmlFile;

// Every Com I-PDU (a container whose definition ends in "/ComIPdu") that a
// CanIf PDU configuration (CanIfTxPduCfg or CanIfRxPduCfg) refers to through
// the same global PDU becomes a PDU of the file: named after the Com I-PDU,
// with the CanIf identifier, identifier type (standard or extended) and
// length (DLC), and the Com signals it refers to (ComBitPosition,
// ComBitSize, ComSignalEndianness BIG_ENDIAN as most significant byte
// first). They stand on one CAN cluster named after the ECUC value
// collection (else "EcuC"), whose one ECU of the same name sends the PDUs of
// direction SEND and receives those of direction RECEIVE. Definitions are
// recognised by the last segment of their DEFINITION-REF, so the
// configurations of any vendor's module definitions read alike. False, with
// nothing added, when the file holds no such I-PDU.
bool ReadEcuConfiguration(NetConfigArxmlFile& file, const NanoXML* autosar);
