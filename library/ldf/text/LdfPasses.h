// Helpers of the passes that settle what only more of the file can tell:
// the default diagnostic signals and the length of a frame that the file
// does not give.
#pragma once

#include <cstdint>

class LdfUnconditionalFrame;
class NetConfigLdfFile;

// Appends the sixteen default diagnostic signals "MasterReqB0" to
// "MasterReqB7", then "SlaveRespB0" to "SlaveRespB7" (8 bits, no initial
// values, offset 0, no frame) to the diagnostic signals and to the view of
// all signals.
void AddDefaultDiagnosticSignals(NetConfigLdfFile& file);

// A frame with signals gets the length in bytes that its last signal ends
// in: (offset + size) / 8 rounded up, kept in 8 bits. A frame without
// signals keeps its length.
void ComputeFrameSize(LdfUnconditionalFrame& frame);

// The length in bytes that a LIN frame identifier implies: 2 for the ids 0
// to 31, 4 for 32 to 47, 8 for 48 to 63; 0 for an id above 63.
uint8_t LdfFrameSizeOfId(uint8_t id);

// The length of a frame declared without one: the length its identifier
// implies when its signals fit in it; otherwise (or for an id above 63) the
// length from its last signal, as ComputeFrameSize. False when the
// identifier's length was too short for the signals.
bool SetUndeclaredFrameSize(LdfUnconditionalFrame& frame);

// Settles the response-error and fault-state signals that a Node_attributes
// section named before the Signals section. A name that still matches no
// standard signal is dropped with "WARNING. Missing response error
// definition: " (or "WARNING. Missing fault state signal definition: ")
// name " for node: " slave ".\r\n".
void ResolveLdfNodeAttributeSignals(NetConfigLdfFile& file);
