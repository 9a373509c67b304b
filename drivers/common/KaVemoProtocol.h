#pragma once
// What a driver module knows of its device: settings, command texts, reply parsing and settings dialog.
// The module frame exports the four entry points around the one protocol object of the module.

#include "drivers/common/VemoApi.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

class CDriverSettings;

class KaVemoProtocol {
public:
    virtual ~KaVemoProtocol() = default;

    // The device record in stored units and the capability bits derived from the settings.
    virtual CDriverSettings& Settings() = 0;

    // The text for a command type, or nothing. Types 1, 2 and 3 arrive only with a param (see the
    // Read... helpers); type 9 brings the window handle itself.
    virtual std::optional<std::string> ControlCommand(uint32_t type, void* param) = 0;

    // Parses the text from offset on into the zeroed record and returns the vemo::ConvertResult bits;
    // the frame has checked that offset lies inside the text.
    virtual int32_t Convert(const char* text, MeasurementRecord& record, int32_t mode, int32_t& offset) = 0;

    // Runs the settings dialog; returns 0.
    virtual int32_t Configure() = 0;

    // Bytes of the buffer that returned texts live in; a text keeps at most one byte less.
    virtual std::size_t CommandBufferSize() const { return 256; }

    // The configured text of type 0, 1, 4, 5, 6 or 7 ("INIT", "LASERON"/"LASEROFF", "ACK", "GETMEASREC",
    // "GETMEASDIST", "GETMEASALL"), decoded; nothing for any other type.
    static std::optional<std::string> ConfiguredCommand(CDriverSettings& settings, uint32_t type, void* param);

    static bool ReadSwitch(const void* param) { return *static_cast<const int32_t*>(param) != 0; }
    static std::pair<double, double> ReadTwoDoubles(const void* param)
    {
        double values[2];
        std::memcpy(values, param, sizeof values);
        return {values[0], values[1]};
    }
};

// Defined once by each driver module: its protocol object.
KaVemoProtocol& KaVemoModuleProtocol();
