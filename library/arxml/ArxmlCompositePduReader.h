// PDUs made of other PDUs, read once every PDU of the file is listed: a
// MULTIPLEXED-I-PDU carries the signals of its static part and of each
// alternative of its dynamic part; a SECURED-I-PDU those of its payload,
// followed by the freshness value and the authenticator it sends; a
// CONTAINER-I-PDU the PDUs of its contained PDU triggerings, whose places
// headers tell at run time (their signals are not copied). Each lists the
// PDUs it is made of as its parts.
#pragma once

#include <string_view>
#include <vector>

class ArxmlPdu;
class NanoXML;
class NetConfigArxmlFile;

// A listed PDU and the element it was read from.
struct ArxmlCompositePdu {
    ArxmlPdu* pdu = nullptr;    // not owned
    const NanoXML* element = nullptr; // not owned
};

// True for MULTIPLEXED-I-PDU, SECURED-I-PDU and CONTAINER-I-PDU.
bool IsCompositePduTag(std::string_view tag);

// Gives each composite PDU its parts and, but for a container, the signals
// of the PDUs it is made of (copies, each signal of a name, start bit and
// size once, after the PDU's own).
// Parts the file does not list add nothing. Of the signals that dynamic
// parts map over a multiplexed PDU's selector field, the first is its switch;
// one more over the same bits is left out, with a line in the file's log.
// A secured PDU without header gets two signals behind its payload, most
// significant bit first: the freshness value ("<PDU>_Freshness",
// FRESHNESS-VALUE-TX-LENGTH bits) and the authenticator
// ("<PDU>_Authenticator", AUTH-INFO-TX-LENGTH bits).
void ReadCompositePdus(NetConfigArxmlFile& file, const std::vector<ArxmlCompositePdu>& composites);
