// The schedule tables and event-triggered frames of a generic LIN network in
// a new LDF file object: the part of ConvertNetToLdf after the frames and
// nodes are made.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

class LdfFrame;
class NetConfigLdfFile;
class NetDataBase;
class NetMessage;

// The frames of the file that the messages of the network became.
struct LdfFramesOfNet {
    // The unconditional frame, or the master request or slave response
    // frame, of each message that became one.
    std::unordered_map<const NetMessage*, LdfFrame*> frames;
    // The name in the file of each message that stands for an event-triggered
    // frame.
    std::unordered_map<const NetMessage*, std::string> eventTriggeredNames;
    // The messages that became no frame (no node publishes them): the
    // schedule entries that send them go with them.
    std::unordered_set<const NetMessage*> leftOut;
};

// Adds the network's event-triggered frames and schedule tables to the file,
// which holds its frames and nodes, as the file's LIN language version has
// them: event-triggered frames in LIN 2.1 and later with their
// collision-resolving table (one without is left out), in 2.0 without, none
// in 1.x; configuration entries as the commands the version has (2.1:
// AssignNAD, ConditionalChangeNAD, DataDump, SaveConfiguration,
// AssignFrameIdRange, FreeFormat, AssignFrameId; 2.0: AssignNAD,
// ConditionalChangeNAD, DataDump, FreeFormat, AssignFrameId,
// UnassignFrameId; 1.x: none). An entry is left out when the version has no
// such command, when its delay is negative or no finite number, when it names
// no slave or frame of the file, or when a value is no byte or the count of
// its bytes is not the command's; a table left without entries is left out.
// A network with frames but no schedule table written gets "Normal_Schedule",
// which sends each unconditional frame once in the slot its length needs.
// Each thing made up or left out gets a save note of the file.
void ConvertNetSchedules(NetConfigLdfFile& file, const NetDataBase& database, const LdfFramesOfNet& frames);
