#pragma once
// Reads the DXF files the stand-in writes, and the same subset of other ASCII DXF files: the header
// variables $CLAYER, $TEXTSTYLE, $TEXTSIZE, $INSUNITS, the linetypes, layers, text styles and blocks, and
// the entities POINT, LINE, ARC, TEXT, MTEXT, LWPOLYLINE, 3D POLYLINE and INSERT of model space and of the
// blocks. Other entities, paper-space entities and objects are skipped and counted. Handles are not kept:
// the drawing gives its objects new ones. Texts are Windows-1252, or UTF-8 from AutoCAD 2007 (AC1021) on.

#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <memory>
#include <string>

class AcDbDatabase;

namespace cadhost {

class CADHOST_API DxfReader {
public:
    // The longest line Read takes, without its line end; a longer one is no DXF (a group's value has at most
    // a few thousand characters).
    static constexpr std::size_t kMaxLineBytes = 65536;
    // Null, with a message, for a file that cannot be read, is not DXF or has a line longer than kMaxLineBytes
    // (told at once, the rest not read), or does not fit into memory. A file that ends before EOF (cut
    // short) gives the drawing of what was read whole: the record the end falls in, which may be cut, is
    // left out (with a cut vertex its whole polyline), and warning says so; it is empty for a whole file.
    static std::unique_ptr<AcDbDatabase> Read(const std::string& path, std::wstring* error = nullptr,
                                              std::size_t* skipped = nullptr, std::wstring* warning = nullptr);
    static std::unique_ptr<AcDbDatabase> FromText(const std::string& text, std::wstring* error = nullptr,
                                                  std::size_t* skipped = nullptr, std::wstring* warning = nullptr);
};

} // namespace cadhost
