#pragma once
// The station as it travels from the main program to the plug-in: its position in the main program's world
// coordinates and the instrument height, all in metres. The plug-in reads x, y and z only.

struct KaVemoIpcStationPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    double instrumentHeight = 0;
};
