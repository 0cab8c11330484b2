// Helpers of the passes that settle what only more of the file can tell:
// the default diagnostic signals and the length of a frame taken from its
// last signal.
#pragma once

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
