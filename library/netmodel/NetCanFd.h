// How a network marks its CAN FD frames: with the attributes DBC files use,
// so that a network of any source is written as DBC tools read it.
#pragma once

// The message attribute whose value tells a frame's format, an index into
// the formats DBC tools define ("StandardCAN", "ExtendedCAN", reserved
// ones, then these two).
constexpr const char* kNetFrameFormatAttribute = "VFrameFormat";
constexpr const char* kNetStandardCanFd = "14";
constexpr const char* kNetExtendedCanFd = "15";
// The network attribute that names the bus, and its value for a CAN FD bus.
constexpr const char* kNetBusTypeAttribute = "BusType";
constexpr const char* kNetCanFdBus = "CAN FD";
