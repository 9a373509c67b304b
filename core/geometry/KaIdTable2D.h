#pragma once
// Rectangular grid of point ids, such as the tile photos of a panorama: width × height ids, x running
// fastest.

#include "core/KasoExport.h"
#include "core/geometry/ValArray2DXY.h"

#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaIdTable2D {
public:
    using Grid = ValArray2DXY<unsigned int>;

    // An empty grid.
    KaIdTable2D();
    // width × height ids of 0; throws std::bad_alloc for a negative size or 2^30 ids or more.
    KaIdTable2D(int width, int height);
    KaIdTable2D(const KaIdTable2D& other);
    KaIdTable2D& operator=(const KaIdTable2D& other);
    virtual ~KaIdTable2D();

    Grid& GetGrid() { return m_grid; }
    const Grid& GetGrid() const { return m_grid; }

    // Block text form: width, height, then width × height integer ids by linear index, replacing the grid.
    // A negative size, a grid of 2^30 ids or more, or a token that is no integer where an id belongs
    // throws the parser status and leaves the grid as it was. Returns 1.
    int Read(KaReaderObject* reader);
    // The grid is stored only as a binary record: writes nothing.
    std::ostream& Write(std::ostream& os) const;

    // Binary record: width and height (64-bit each), then the ids (32-bit) by linear index. Reading replaces
    // the grid; sizes that are negative, beyond 32 bits, of 2^30 ids or more, or of more ids than the record
    // holds give false and leave the grid as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    Grid m_grid;
};
