#pragma once
// Results of the 3D transformation fits and of the local-system check.

#include <cstdint>

enum eTrafo3DStatus : std::int32_t {
    Trafo3DComputed = 0,          // the transformation was computed
    Trafo3DTooFewPoints = 1,      // fewer common points than the minimum
    Trafo3DPointMissing = 2,      // a point the local system names is not in the point list
    Trafo3DScaleUndefined = 3,    // a scale definition names one point twice, no scale is available and
                                  // none is given, or a defining point is missing
    Trafo3DDegenerate = 4,        // defining points not distinct, numeric failure of the fit, a reflection,
                                  // or no consensus in the robust search
    Trafo3DScaleDeviates = 5,     // a scale definition deviates from the mean scale by more than the
                                  // tolerance; the transformation is computed all the same
    Trafo3DNoScaleDefinition = 6, // no scale definition with both points and a distance
};

// Verdict of the robust fit's check of a transformation against the control points, by the squared
// threshold: mean squared residual (sum of the squared RMS values of the three axes) and largest squared
// residual.
enum eRobustStatus : std::int32_t {
    RobustPassed = 0,
    RobustFitFailed = 1,
    RobustMeanExceeds = 2,       // cannot occur: the mean never exceeds the largest
    RobustMeanAndMaxExceed = 3,
    RobustMaxExceeds = 4,
};
