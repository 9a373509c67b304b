#pragma once
// The process-wide definition of the Gauss-Krüger coordinates: central meridian, false easting and false
// northing (metres), with three built-in defaults (the Austrian meridian strips M28, M31, M34).
//
// The projection uses the UTM ellipsoid (WGS84) and the UTM scale 0.9996 on the central meridian. The
// defaults are therefore not the official Austrian Gauss-Krüger (MGI) coordinates, which rest on the Bessel
// ellipsoid with scale 1 and a datum shift of their own: the scale alone moves a northing of 5 300 km by
// about 2 km. They are kept as they are for the coordinates that projects already hold.
// One instance per process, not guarded: set it from one thread at a time.

#include "core/KasoExport.h"

#include <string>

class KASO_API KaGKSettings {
public:
    // Disabled, all 0.
    KaGKSettings() = default;

    // The process-wide settings, which the caller may change.
    static KaGKSettings& Get();
    // Number of built-in defaults.
    static int GetMaxDefault();
    // "name degrees° minutes' falseEasting falseNorthing " (with the trailing blank); empty for an index
    // outside 0 ... GetMaxDefault() - 1.
    static std::wstring GetDefault(int index);
    // Takes meridian, false easting and false northing of the default, seconds 0; false, unchanged, for
    // an index outside the defaults. The enabled flag stays.
    bool SetToDefault(int index);

    // The central meridian in decimal degrees.
    double GetCentralMeridian() const;

    bool enabled = false;
    int degrees = 0;
    int minutes = 0;
    double seconds = 0;
    double falseEasting = 0;
    double falseNorthing = 0;
};
