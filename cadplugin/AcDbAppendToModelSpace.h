#pragma once
// Writes a joiner's result into model space: each chain as a planar polyline in its plane (when asked and the
// chain is planar) or else as a 3D polyline, and the left-over segments as lines. Counts what it appended. A
// chain that comes back to its first point gives a closed polyline, that point standing once.

#include <cstdint>

class AcDb3dPolyline;
class AcDbConnector;
class AcDbLine;
class AcDbMakePolyLines;
class AcDbPolyline;

class AcDbAppendToModelSpace {
public:
    AcDbAppendToModelSpace() = default;
    virtual ~AcDbAppendToModelSpace() = default;

    // A chain whose points all coincide gives nothing.
    void Append(const AcDbMakePolyLines& joiner, bool planarAs2d, bool withLines);

    // Append the entity (which then belongs to the host); true whatever the append gave.
    virtual bool AppendLine(AcDbConnector& connector, AcDbLine* line);
    virtual bool Append3dPolyline(AcDbConnector& connector, AcDb3dPolyline* polyline);
    virtual bool AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline);

    std::uint32_t polylines3dAppended = 0;
    std::uint32_t polylinesAppended = 0;
    std::uint32_t linesAppended = 0;
};
