#pragma once
// Writes a drawing as an ASCII DXF file of AutoCAD 2000 (AC1015, code page ANSI_1252): header variables,
// the tables (viewport, linetypes, layers, text styles, views, UCSs, applications, dimension styles,
// block records), the blocks, the model-space entities (POINT, LINE, ARC, TEXT, MTEXT, LWPOLYLINE, 3D
// POLYLINE with its VERTEX and SEQEND, INSERT) and the root dictionary. Erased objects are left out. Layers
// that are off get a negative colour; a layer without a linetype is written "Continuous". Numbers are
// written in the shortest form that reads back exactly, without regard to the locale.

#include "cadhost/CadhostExport.h"

#include <string>

class AcDbDatabase;

namespace cadhost {

class CADHOST_API DxfWriter {
public:
    // The whole text of the file.
    static std::string ToText(const AcDbDatabase& database);
    // Written beside path and renamed over it once complete; false with a message when that failed, or when
    // path is there and no regular file (a pipe, a device, a folder), which is left as it is.
    static bool Write(const AcDbDatabase& database, const std::string& path, std::wstring* error = nullptr);
};

} // namespace cadhost
