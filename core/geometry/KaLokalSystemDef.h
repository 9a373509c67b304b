#pragma once
// A local (object) coordinate system defined by points of a point list, as KaTrafo3d::CalcByLocalSystem
// turns it into a transformation:
// - the origin and the axis point fix one local axis (axisMode), running from the origin through the
//   axis point;
// - the plane point fixes the local coordinate plane (planeMode) through that axis; it lies on the
//   positive side of the plane's other axis;
// - the given point (usually the origin) gets the local coordinates x, y, z (metres);
// - up to kNScale scale definitions give the true distance (metres) between two points.
// Point id 0 means that no point is set. A station set-up fills the record, checks it with IsValid and
// hands it to the transformation.

#include "core/KasoExport.h"
#include "core/geometry/KaTrafo3dStatus.h"

#include <cstdint>
#include <iosfwd>

class CZipWrapper;
class KaPointList;
class KaReaderObject;

class KASO_API KaLokalSystemDef {
public:
    static constexpr int kNScale = 5;

    // Axis modes: the local axis through the axis point.
    static constexpr std::int32_t kAxisX = 1;
    static constexpr std::int32_t kAxisY = 2;
    static constexpr std::int32_t kAxisZ = 3;
    // Plane modes: the local plane through the origin, the axis point and the plane point.
    static constexpr std::int32_t kPlaneXY = 4;
    static constexpr std::int32_t kPlaneYZ = 5;
    static constexpr std::int32_t kPlaneXZ = 6;

    // True distance between two points; both ids 0 is an empty definition.
    struct ScaleDef {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        double distance = 0; // metres
    };

    // Axis X, plane XY, every point 0, given coordinates 0, scale definitions empty.
    KaLokalSystemDef() = default;
    KaLokalSystemDef(const KaLokalSystemDef&) = default;
    KaLokalSystemDef& operator=(const KaLokalSystemDef&) = default;
    virtual ~KaLokalSystemDef();

    // False, with status set, at the first of: a scale definition naming one point twice (3); origin,
    // axis point and plane point not distinct (4); with a list, the origin, axis point, plane point or
    // given point not in it, nor with full any non-zero id of a scale definition (2); with full, no
    // scale definition with both ids and |distance| > 1e-10 (6). True leaves status as it was. Modes are
    // not checked.
    bool IsValid(eTrafo3DStatus& status, const KaPointList* list, bool full) const;
    // Origin and given point = the list's first point, axis point = its second, plane point = its third,
    // as far as the list has points; true when it has a third. False for a null or empty list.
    bool Suggest(const KaPointList* list);
    // Origin, axis point and plane point become 0.
    void SetInvalid();
    void ClearScaleDef();
    // The id is the origin, the axis point or the plane point.
    bool IsUsedInDef(std::uint32_t id) const;
    // Makes the plane mode contain the axis: X with YZ gives XY, Y with XZ gives XY, Z with XY gives YZ.
    void AdjustPlanebyAxisMode();

    // Block body: axis mode, origin, axis point; plane mode, plane point; given point, x, y, z; then the
    // first three scale definitions (the other two are neither written nor read). Read takes integer
    // tokens for ids and modes and integer or float tokens for numbers, any other token as 0; a brace or
    // the end of the file where a value belongs throws the parser status and leaves the record as it was.
    // Returns 1.
    int Read(KaReaderObject* reader);
    std::ostream& Write(std::ostream& os) const;
    // Binary record, 128 bytes: six 32-bit values (axis mode, origin, axis point, plane mode, plane
    // point, given point), x, y, z, then the five scale definitions (two 32-bit ids, a double). A short
    // record gives false and leaves the record as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    std::int32_t axisMode = kAxisX;
    std::uint32_t origin = 0;
    std::uint32_t axisPoint = 0;
    std::int32_t planeMode = kPlaneXY;
    std::uint32_t planePoint = 0;
    std::uint32_t givenPoint = 0;
    double x = 0, y = 0, z = 0; // local coordinates of the given point, metres
    ScaleDef scaleDef[kNScale];
};
