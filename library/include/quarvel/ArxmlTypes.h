// Codes of the ARXML network model.
#pragma once

#include <cstdint>

// Kind of a communication cluster, from the tag of its element.
enum class ArxmlClusterType : uint32_t {
    Can = 0,
    Lin = 1,
    Ethernet = 2,
    Undefined = 0xFFFFFFFFu,  // a tag of another kind
};

// Direction of a PDU group: texts "out" and "in".
enum class ArxmlCommunicationDirection : uint32_t {
    Out = 0,
    In = 1,
    Undefined = 0xFFFFFFFFu,  // not read
};

// Mode of a PDU group: texts "normal" and "measurement".
enum class ArxmlCommunicationMode : uint32_t {
    Normal = 0,
    Measurement = 1,
    Undefined = 0xFFFFFFFFu,  // not read
};
