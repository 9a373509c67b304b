/*
 * Treats a grid of equally large photo tiles, separated by frames, as one large photo. Tile
 * numbers run row by row, and the id table tells which photo fills each cell. One group of methods
 * turns a tile number into its pixel rectangle or offset; FindPhotoAndPixelXY goes the other way,
 * from a position to the photo's id and the coordinates inside it. Position searches the table for
 * an id and serves the tests for membership and neighbourhood.
 */
#include "core/photo/panorama/KaPhotoVivaPano.h"

#include "core/geometry/KaMatrix.h"

#include <cmath>
#include <cstdint>

namespace {

// Splits a coordinate into a tile index and the coordinate within the tile, tiles of size pixels with
// gaps of gap pixels between them: tile k covers k · (size + gap) to k · (size + gap) + size, both ends
// included; a coordinate below size is in tile 0 as it is. False in a gap.
bool SplitTile(double value, double size, double gap, double& tile, double& local)
{
    if (value < size) {
        tile = 0;
        local = value;
        return true;
    }
    const double pitch = size + gap;
    if (pitch <= 0)
        return false;
    // With size 100 and gap 10, value 230 is in tile 2 at 10, while 215 gives tile 1 at 105,
    // beyond the tile and so in the gap.
    tile = std::floor(value / pitch);
    local = value - tile * pitch;
    return local <= size;
}

// n · t + f · (n − 1) without overflow.
double TotalPixels(int n, int t, int f) { return static_cast<double>(n) * t + static_cast<double>(f) * (n - 1.0); }

} // namespace

KaPhotoVivaPano::KaPhotoVivaPano(unsigned int id) : KaPhoto(id) {}

KaPhotoVivaPano::KaPhotoVivaPano(unsigned int id, const std::wstring& file) : KaPhoto(id, file) { SetHasAOR(true); }

KaPhotoVivaPano::KaPhotoVivaPano(CZipWrapper* zip) { ReadV9(zip); }

KaPhotoVivaPano::KaPhotoVivaPano(KaReaderObject* reader) { Read(reader); }

KaPhotoVivaPano::KaPhotoVivaPano(const KaPhotoVivaPano& other)
    : KaPhoto(other)
    , m_tileWidth(other.m_tileWidth)
    , m_tileHeight(other.m_tileHeight)
    , m_frame(other.m_frame)
    , m_ids(other.m_ids)
{
}

KaPhotoVivaPano& KaPhotoVivaPano::operator=(const KaPhotoVivaPano& other)
{
    if (this == &other)
        return *this;
    KaPhoto::operator=(other);
    m_tileWidth = other.m_tileWidth;
    m_tileHeight = other.m_tileHeight;
    m_frame = other.m_frame;
    m_ids = other.m_ids;
    m_currentTile = other.m_currentTile;
    m_localX = other.m_localX;
    m_localY = other.m_localY;
    return *this;
}

KaPhotoVivaPano::~KaPhotoVivaPano() = default;

void KaPhotoVivaPano::Init()
{
    m_tileWidth = 0;
    m_tileHeight = 0;
    m_frame = 0;
    m_currentTile = 0;
    m_localX = 0;
    m_localY = 0;
}

double KaPhotoVivaPano::Width() const { return TotalPixels(Columns(), m_tileWidth, m_frame); }

double KaPhotoVivaPano::Height() const { return TotalPixels(Rows(), m_tileHeight, m_frame); }

const KaRegion& KaPhotoVivaPano::GetDigiRegion()
{
    // Width 0 stands for a region not set yet. Once filled, it is kept even if the tile sizes
    // change later.
    if (GetPixelRegion().Width() == 0.0)
        SetPixelRegion(KaRegion(0, 0, Width(), Height()));
    return GetPixelRegion();
}

bool KaPhotoVivaPano::GetPixelRegion(int tile, int& x0, int& y0, int& x1, int& y1) const
{
    if (Columns() <= 0)
        return false;
    // With 3 columns, tiles of 100 by 80 and frame 10, tile 5 is column 2, row 1 and covers x 220
    // to 320 and y 90 to 170. The products are formed in 64 bits to keep them from overflowing.
    const std::int64_t column = tile % Columns();
    const std::int64_t row = tile / Columns();
    x0 = static_cast<int>(column * (std::int64_t{m_tileWidth} + m_frame));
    x1 = static_cast<int>(std::int64_t{x0} + m_tileWidth);
    y0 = static_cast<int>(row * (std::int64_t{m_tileHeight} + m_frame));
    y1 = static_cast<int>(std::int64_t{y0} + m_tileHeight);
    return true;
}

bool KaPhotoVivaPano::CalcOffset(int tile, KaMatrix& m, bool flip) const
{
    if (Columns() <= 0 || m.GetZeilen() < 2 || m.GetSpalten() < 3)
        return false;
    const double column = tile % Columns();
    const double fromBottom = Rows() - tile / Columns() - 1.0;
    const double pitch = static_cast<double>(m_frame) + m_tileHeight;
    m.SetElem(1, 3, column * (static_cast<double>(m_tileWidth) + m_frame));
    // Only the two shift elements are written. With 3 rows in the example above, tile 5 has one
    // row below it, so the offset is 90; flipped it is 260 - 90 = 170, the tile's y1 in
    // GetPixelRegion.
    m.SetElem(2, 3, flip ? Height() - pitch * fromBottom : fromBottom * pitch);
    return true;
}

bool KaPhotoVivaPano::FindPhotoAndPixelXY(double x, double y)
{
    double column = 0;
    double row = 0;
    double localX = 0;
    double fromTileBottom = 0;
    if (!SplitTile(x, m_tileWidth, m_frame, column, localX)
        || !SplitTile(Height() - y, m_tileHeight, m_frame, row, fromTileBottom) || column >= Columns()
        || row >= Rows())
        return false;
    const int c = static_cast<int>(column);
    const int r = static_cast<int>(row);
    // The members change only on a hit, so a failed search keeps the previous result. What is
    // stored is the id from the table, not the tile number.
    m_currentTile = m_ids.GetGrid()(c, r);
    m_localX = localX;
    m_localY = m_tileHeight - fromTileBottom;
    return true;
}

bool KaPhotoVivaPano::Position(unsigned int id, int& column, int& row) const
{
    const KaIdTable2D::Grid& grid = m_ids.GetGrid();
    for (std::size_t i = 0; i < grid.Size(); ++i) {
        if (grid[i] == id) {
            // The grid is stored row by row, so with width 3 index 5 is column 2, row 1. The first
            // match wins for a repeated id, and an empty grid never reaches the division.
            column = static_cast<int>(i % static_cast<std::size_t>(grid.GetWidth()));
            row = static_cast<int>(i / static_cast<std::size_t>(grid.GetWidth()));
            return true;
        }
    }
    return false;
}

bool KaPhotoVivaPano::ContainsPhoto(unsigned int id) const
{
    int column = 0;
    int row = 0;
    return Position(id, column, row);
}

bool KaPhotoVivaPano::AreSideBySide(unsigned int id1, unsigned int id2, int maxDist) const
{
    int column1 = 0;
    int row1 = 0;
    int column2 = 0;
    int row2 = 0;
    // The limit itself is excluded: maxDist 2 accepts direct and diagonal neighbours as well as
    // the photo itself, maxDist 1 only the same cell.
    return Position(id1, column1, row1) && Position(id2, column2, row2) && std::abs(column1 - column2) < maxDist
           && std::abs(row1 - row2) < maxDist;
}
