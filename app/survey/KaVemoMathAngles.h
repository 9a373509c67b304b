#pragma once
// Angle helpers of the station computations: one turn, azimuths and the instrument's reading in gon.

// a brought into [0, 2π] by whole turns (radian); 2π itself stays 2π, NaN and infinities stay as they are.
double NormalizeAngle(double a);

// π/2 − atan2(dy, dx): the direction of (dx, dy) counted from the Y axis towards the X axis (radian).
double Azimuth(double dy, double dx);

// The instrument's reading in gon of a mathematical direction Hz (radian, 5π/2 minus the reading):
// 500 − Hz·200/π brought into [0, 400] by whole turns; 400 itself stays 400. NaN and infinities stay.
double HzToReadingGon(double hz);
