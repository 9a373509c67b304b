#pragma once
// A station: the named position of the instrument (X, Y, Z in metres) with its instrument height.

#include "core/objects/KaListnode.h"
#include "core/points/KaPoint.h"
#include "vemotools/VemoToolsExport.h"

#include <iosfwd>
#include <string>

class KaReaderObject;

class VEMOTOOLS_API CVemoStandpunkt : public KaListnode {
public:
    // Keyword of a station record in a project file. The record is a block holding the station's text
    // form (see Write), for example
    //     VEMOSTANDPUNKT {    1 "S1" 1000.5 2000.25 101.2 1.55}
    static constexpr const char* FileToken = "VEMOSTANDPUNKT";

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
    const CVemoStandpunkt* NextConst() const { return static_cast<const CVemoStandpunkt*>(KaListnode::NextConst()); }

    // Text form: the object part (id, quoted name), then X, Y, Z and the instrument height, each as the
    // shortest decimal text that reads back to the same double (quoted "nan", "inf", "-inf" for values
    // that are no number), so that every field reads back exactly.
    std::ostream& Write(std::ostream& os) const;
    // Takes the text form from the reader's current token on and reads on after it. A missing or mistyped
    // token throws the parser status, possibly after some fields were set.
    int Read(KaReaderObject* reader);

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    double m_instrumentHeight = 0;
};
