// The state of an LDF read kept in the file object: the top-level statement
// the reader is in and the status of the last read. The gaps in the
// numbering are part of the codes.
#pragma once

#include <cstdint>

// The top-level statement last dispatched by the reader.
enum class LdfSection : uint32_t {
    None = 0,
    Comment = 1,
    DescriptionFile = 2,
    ProtocolVersion = 3,
    LanguageVersion = 4,
    Speed = 5,
    ChannelName = 6,
    FileRevision = 7,
    ByteOrder = 8,
    Nodes = 10,
    Composite = 12,
    DiagnosticAddresses = 15,
    Signals = 20,
    DiagnosticSignals = 25,
    DynamicFrames = 26,
    Frames = 30,
    SporadicFrames = 40,
    EventTriggeredFrames = 45,
    DiagnosticFrames = 50,
    NodeAttributes = 51,
    ScheduleTables = 52,
    SignalGroups = 53,
    SignalEncodingTypes = 54,
    SignalRepresentation = 70,
    UndefinedTag = 71,
};

// Status of the last read: the section whose reader refused it, or one of
// the codes of the file as a whole.
enum class LdfReadError : uint8_t {
    Ok = 0,
    ProtocolVersion = 12,
    LanguageVersion = 13,
    FileRevision = 14,
    Speed = 15,
    ChannelName = 16,
    Nodes = 17,
    Composite = 18,
    DiagnosticAddresses = 19,
    Signals = 20,
    DiagnosticSignals = 21,
    DynamicFrames = 22,
    Frames = 23,
    SporadicFrames = 24,
    EventTriggeredFrames = 25,
    DiagnosticFrames = 26,
    NodeAttributes = 27,
    ScheduleTables = 28,
    SignalGroups = 29,
    SignalEncodingTypes = 30,
    SignalRepresentation = 31,
    FileNotOpened = 254,
    NotSet = 255, // no read yet, or no reader set a code; a finished read turns it into Ok
};
