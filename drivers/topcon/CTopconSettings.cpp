#include "drivers/topcon/CTopconSettings.h"

// Control characters of the protocol, held in the texts as they are (decoding passes them through).
#define ETX "\x03"
#define ACK "\x06"

// The three digits before each ETX are the block check of the protocol, fixed here with their blocks.
DriverSettingsLayout CTopconSettings::Layout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "Topcon1";
    layout.texts = {
        {"TERMINATOR", "\\r"},
        {"ACK", ACK "006" ETX "\\r\\n", vemo::kCapAcknowledge},
        {"LASERON", "", vemo::kCapLaser},
        {"LASEROFF", ""},
        {"INIT", ""},
        {"SETPOS", "", vemo::kCapPositioning},
        {"SETPOSREL", ""},
        {"GETMEASREC", "Z10091" ETX "\\r\\n    C067" ETX "\\r\\n", vemo::kCapMeasureAngles},
        {"GETMEASDIST", "", vemo::kCapMeasureDistance},
        {"GETMEASALL", "Z34093" ETX "\\r\\n    C067" ETX "\\r\\n", vemo::kCapMeasureAll},
    };
    layout.terminatorText = "TERMINATOR";
    layout.defaultDevice.terminator = '\r';
    return layout;
}

#undef ETX
#undef ACK
