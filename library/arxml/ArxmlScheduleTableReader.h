// The LIN schedule tables of an ARXML channel.
#pragma once

class ArxmlCluster;
class NanoXML;
class NetConfigArxmlFile;

// Appends to the cluster each LIN-SCHEDULE-TABLE of the channel with its
// entries, ordered by their POSITION-IN-TABLE, file order among equal ones:
// those that send a frame (a FRAME-TRIGGERING-REF) and the configuration
// entries (ASSIGN-NAD, CONDITIONAL-CHANGE-NAD, DATA-DUMP-ENTRY,
// SAVE-CONFIGURATION-ENTRY, ASSIGN-FRAME-ID-RANGE, FREE-FORMAT,
// ASSIGN-FRAME-ID, UNASSIGN-FRAME-ID) with the slave they are for and their
// values. An entry of another kind, one whose triggering sends no frame and
// one without a value its kind needs is left out, with a line.
void ReadLinScheduleTables(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel);
