// The PDU and signal readers of release-4 ARXML files (schema major version
// 4 and above), and the per-PDU reader that both releases share. They run
// after the references of the document were resolved and append their
// warnings to the file's log.
#pragma once

#include <string_view>
#include <vector>

class ArxmlPdu;
class ArxmlSignal;
class NanoXML;
class NetConfigArxmlFile;

// The PDUs of a release-4 file, found by their kind in every package,
// whatever its name (ReadPdusByKind); without any, one line says that no
// PDUs were read.
void ReadPdusR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// True for the tag of a PDU element: I-SIGNAL-I-PDU, SIGNAL-I-PDU, NM-PDU,
// N-PDU, DCM-I-PDU, MULTIPLEXED-I-PDU, CONTAINER-I-PDU, SECURED-I-PDU and
// every other tag ending in "-PDU".
bool IsPduTag(std::string_view tag);

// Every PDU element of any package below the AUTOSAR element, in document
// order, read as a listed PDU; false when there is none.
bool ReadPdusByKind(NetConfigArxmlFile& file, const NanoXML* autosar);

// For each element in order, a new PDU named after it, appended to the file
// and read; then the composite PDUs among them (ReadCompositePdus).
void ReadListedPdus(NetConfigArxmlFile& file, const std::vector<const NanoXML*>& elements);

// Name, LENGTH and UNUSED-BIT-PATTERN of a PDU element, then its timing and
// signals by the reader of the file's release.
void ReadPdu(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);

// The I-PDU-TIMING values and the I-SIGNAL-TO-PDU-MAPPINGS (an NM-PDU's
// I-SIGNAL-TO-I-PDU-MAPPINGS) of a release-4 PDU.
void ReadPduTimingAndSignalsR4(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element);

// START-POSITION and PACKING-BYTE-ORDER of a signal's mapping (both
// releases). Without a start bit, a line. Without a byte order, a signal
// within one byte is little endian (both orders place the same bits); one
// that crosses a byte boundary keeps none, with a line.
void ReadPlacement(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* mapping);

// One line naming the reference of a signal mapping (I-SIGNAL-REF, or
// SIGNAL-REF of release 3) that leads nowhere; nothing for any other mapping.
void LogUnresolvedSignal(NetConfigArxmlFile& file, const ArxmlPdu& pdu, const NanoXML* mapping);

// Name and LENGTH of an I-SIGNAL, then its SYSTEM-SIGNAL; factor, offset and
// (where still missing) unit from the computation method of its network
// representation when it has one.
void ReadISignalR4(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* iSignal);

// Name, description, limits, unit, factor, offset and value table of a
// SYSTEM-SIGNAL. The unit: of the data constraint, else of the signal's own
// properties (UNIT-REF), else of its computation method.
void ReadSystemSignal(ArxmlSignal& signal, const NanoXML* systemSignal);

// Factor, offset and (where still missing) unit of the computation method
// that a COMPU-METHOD-REF reachable from the element names (a release-3
// system signal reaches it through its data type).
void ReadSignalScale(ArxmlSignal& signal, const NanoXML* element);

// Factor and offset of a linear computation method: of the first scale with
// rational coefficients from internal to physical values (offset V0 and
// factor V1 of the numerator, each divided by the denominator's V, 1 when
// absent), else the inverse of a physical-to-internal one. False, nothing
// set, when the method has no such scale with two numerator values and a
// denominator other than 0.
bool ReadLinearScale(const NanoXML* method, double* factor, double* offset);
