#pragma once
// What the station wizard collects, without its windows: the x-axis method (mode), the wish for a height
// reference point, the station being defined and the orientation angle, each with the flag that a page
// stored it; and the wizard's page order. Lengths in metres, angles in radian.

#include "app/instrument/KaVemoOrientation.h"
#include "vemotools/CVemoStandpunkt.h"

class KaStpWizardState {
public:
    // Modes of the wizard.
    enum Mode : int {
        ModeKnownPoint = 1, // station on a known point (only the unused select page sets it)
        ModeStart = 2,
        ModeOriginAtStation = 3,
        ModeFreeXAxis = 4,
    };
    // Pages by their dialog ids; the navigation's "stay on the page" is StayOnPage.
    enum Page : int {
        StayOnPage = -1,
        PageDefine = 32,
        PageXAxis = 33,
        PageLocalSys = 34,
        PageSelect = 35,
        PageXAxisFree = 36,
    };

    // The page Next and Back lead to from page in mode.
    static int NextPage(int page, int mode);
    static int BackPage(int page, int mode);

    int mode = ModeStart;
    int heightReferenceWanted = 0;
    double referenceHeight = 0; // metres

    void SetStation(const CVemoStandpunkt& station)
    {
        m_station = station;
        m_stationSet = true;
    }
    void SetOrientationAngle(double angle)
    {
        m_angle = angle;
        m_orientationSet = true;
    }
    bool IsStationSet() const { return m_stationSet; }
    bool IsOrientationSet() const { return m_orientationSet; }
    const CVemoStandpunkt& GetStation() const { return m_station; }
    CVemoStandpunkt& GetStation() { return m_station; }
    double GetOrientationAngle() const { return m_angle; }
    // Valid, with the stored angle, scale 1 and standard deviation 0.
    KaVemoOrientation GetOrientation() const { return KaVemoOrientation(m_angle, 1.0, 0.0, true); }

    bool activate = false; // mode 1: activate the station after Finish

private:
    CVemoStandpunkt m_station;
    bool m_stationSet = false;
    double m_angle = 0;
    bool m_orientationSet = false;
};
