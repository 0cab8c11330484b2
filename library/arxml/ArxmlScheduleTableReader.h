// The LIN schedule tables of an ARXML channel.
#pragma once

class ArxmlCluster;
class NanoXML;
class NetConfigArxmlFile;

// Appends to the cluster each LIN-SCHEDULE-TABLE of the channel with the
// entries that send a frame (a FRAME-TRIGGERING-REF), ordered by their
// POSITION-IN-TABLE, file order among equal ones. An entry of another kind
// (a configuration command) or one whose triggering sends no frame is left
// out, with a line.
void ReadLinScheduleTables(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel);
