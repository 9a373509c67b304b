#pragma once
// The values that turn a motorised instrument towards a target: the horizontal reading brought into
// [0, 400] gon by whole turns, the zenith angle in gon and the horizontal distance in metres, from the
// instrument's station, orientation and beam offset (the offset counts only while the laser is on).

class KaPoint;
class KaTheodolit;

struct KaPointingValues {
    double hzGon = 0;
    double vGon = 0;
    double distance = 0; // horizontal, metres
};

// False, values unchanged, when the instrument is not oriented or the target gives no finite values.
bool CalcPointingValues(const KaTheodolit& instrument, const KaPoint& target, KaPointingValues& values);
