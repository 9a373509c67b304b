#pragma once
// A station: the named position of the instrument (X, Y, Z in metres) with its instrument height.

#include "core/objects/KaListnode.h"
#include "core/points/KaPoint.h"
#include "vemotools/VemoToolsExport.h"

#include <string>

class VEMOTOOLS_API CVemoStandpunkt : public KaListnode {
public:
    CVemoStandpunkt();
    CVemoStandpunkt(const std::wstring& name, double x, double y, double z, double instrumentHeight);
    // Copies id, name, position and height; the list links stay.
    CVemoStandpunkt(const CVemoStandpunkt& other);
    CVemoStandpunkt& operator=(const CVemoStandpunkt& other);
    ~CVemoStandpunkt() override;

    // Another station: name, position or height differ (the list id does not count).
    bool operator!=(const CVemoStandpunkt& other) const;
    bool operator==(const CVemoStandpunkt& other) const { return !(*this != other); }

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    double GetInstrumentHeight() const { return m_instrumentHeight; }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }
    void SetPos(double x, double y, double z);
    void SetInstrumentHeight(double height) { m_instrumentHeight = height; }

    // A point (id 0, no name) at the station's position.
    KaPoint GetPos() const;

    CVemoStandpunkt* Next() { return static_cast<CVemoStandpunkt*>(KaListnode::Next()); }

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    double m_instrumentHeight = 0;
};
