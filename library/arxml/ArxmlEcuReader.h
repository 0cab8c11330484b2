// The ECU and PDU-group readers of ARXML files: the ECU-INSTANCE that holds a
// communication controller, the controller's own requirements by cluster
// kind, and the PDU groups of the ECU. They serve both schema releases and
// append their warnings to the file's log.
#pragma once

class ArxmlEcu;
class ArxmlPduGroup;
class NanoXML;
class NetConfigArxmlFile;

// The ECU-INSTANCE of the controller, then its CAN wake-up flag and its
// classic and CAN FD controller requirements. Null arguments do nothing.
void ReadCanEcu(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller);

// The ECU-INSTANCE of the controller, then the values of its LIN master; the
// ECU becomes a LIN master when the controller has them. A controller without
// them gives the slave's NADs and product id, those the file has.
void ReadLinEcuR4(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller);

// As ReadLinEcuR4, but a release-3 ECU never becomes a LIN master.
void ReadLinEcuR3(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller);

// The ECU-INSTANCE of the controller only.
void ReadEthernetEcu(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller);

// Names, description, diagnostic address, flags and PDU groups from the
// direct children of an ECU-INSTANCE; an unexpected child is logged.
void ReadEcuInstance(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance);

// The groups of ASSOCIATED-COM-I-PDU-GROUP-REFS (release 4), each appended to
// the ECU and read.
void ReadComPduGroupRefs(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance);

// The groups of ASSOCIATED-I-PDU-GROUP-REFS (release 3).
void ReadPduGroupRefs(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance);

// Direction, mode and PDUs of one PDU group element.
void ReadPduGroup(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element);

// The PDUs of a release-4 group's I-SIGNAL-I-PDUS that the file holds.
void ReadPduGroupPdusR4(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element);

// The PDUs of a release-3 group's I-PDU-REFS and CONTAINED-I-PDU-GROUP-REFS
// that the file holds; the PDUs of a contained group are not added.
void ReadPduGroupPdusR3(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element);
