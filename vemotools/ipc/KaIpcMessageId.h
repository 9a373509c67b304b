#pragma once
// Ids of the messages between the main program and the CAD plug-in. 4, 6, 20, 30 and 31 are fixed by the
// plug-in; the others are this transport's choice.

#include <cstdint>

enum KaIpcMessageId : std::uint32_t {
    KaIpcString = 1,               // text as UTF-16LE, no terminator
    KaIpcPoint = 2,                // point record
    KaIpcPointList = 3,            // point-list record
    KaIpcRequestPointList = 4,     // no payload; answered with a point list
    KaIpcPlane = 5,                // plane record
    KaIpcRequestCurrentPlane = 6,  // no payload; answered with a plane, or not at all
    KaIpcRequestStationPoint = 20, // no payload; answered with a station
    KaIpcStation = 21,             // four doubles: x, y, z (metres), instrument height (metres)
    KaIpcMeasureAll = 30,          // no payload; the main program measures, the point follows later
    KaIpcReflHeight = 31,          // one double: the reflector height in metres
};
