#pragma once
// A panorama of an imaging total station: a grid of nx by ny tile photos (ids row by row) of tx by ty
// pixels, laid side by side with a gap of f pixels, so that a pixel of the panorama traces back to a tile
// photo and a pixel within it. The whole panorama measures nx · tx + (nx − 1) · f by
// ny · ty + (ny − 1) · f pixels. The one photo class with a text writer.

#include "core/KasoExport.h"
#include "core/geometry/KaIdTable2D.h"
#include "core/photo/image/KaPhoto.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class CZipWrapper;
class KaMatrix;
class KaReaderObject;

class KASO_API KaPhotoVivaPano : public KaPhoto {
public:
    // Bytes of the binary record with empty texts and table: no record is shorter.
    static constexpr unsigned int kMinRecordSize = 160;

    // The photo's defaults, then Init.
    explicit KaPhotoVivaPano(unsigned int id = 0);
    // The same with the file as node name, digital and oriented.
    KaPhotoVivaPano(unsigned int id, const std::wstring& file);
    // Read the binary record, resp. the keyword record.
    explicit KaPhotoVivaPano(CZipWrapper* zip);
    explicit KaPhotoVivaPano(KaReaderObject* reader);
    // The photo, tile sizes, frame and id table; no tile found yet.
    KaPhotoVivaPano(const KaPhotoVivaPano& other);
    // The photo, tile sizes, frame, id table and the tile found last.
    KaPhotoVivaPano& operator=(const KaPhotoVivaPano& other);
    ~KaPhotoVivaPano() override;

    KaPhotoVivaPano* Next() { return static_cast<KaPhotoVivaPano*>(KaPhoto::Next()); }
    const KaPhotoVivaPano* NextConst() const { return static_cast<const KaPhotoVivaPano*>(KaPhoto::NextConst()); }

    // Zeroes tile sizes, frame and the tile found last.
    void Init();

    bool IsVivaPanorama() const override { return true; }

    // Pixels of n tiles of t pixels with gaps of f: n · t + f · (n − 1).
    static int CalcTotalPixel(int n, int t, int f) { return n * t + f * (n - 1); }

    int GetTileSizeX() const { return m_tileWidth; }
    void SetTileSizeX(int pixels) { m_tileWidth = pixels; }
    int GetTileSizeY() const { return m_tileHeight; }
    void SetTileSizeY(int pixels) { m_tileHeight = pixels; }
    int GetFrame() const { return m_frame; }
    void SetFrame(int pixels) { m_frame = pixels; }
    // The tile photo ids, nx wide and ny high.
    const KaIdTable2D& GetPhotoIdTable() const { return m_ids; }
    void SetPhotoIdTable(const KaIdTable2D& ids) { m_ids = ids; }
    // The tile photo and the pixel within it that FindPhotoAndPixelXY found last; 0 before.
    unsigned int GetCurrentPhotoId() const { return m_currentTile; }
    double GetLocalX() const { return m_localX; }
    double GetLocalY() const { return m_localY; }

    using KaPhoto::GetPixelRegion;
    // The pixel region, made (0, 0) to the panorama's width and height first when it has no width.
    virtual const KaRegion& GetDigiRegion();
    // The pixels of the tile (index row by row): x0 to x1, y0 to y1, rows counted from the top. False for
    // a panorama without columns.
    bool GetPixelRegion(int tile, int& x0, int& y0, int& x1, int& y1) const;
    // Puts the tile's offset into the translation column of m (3 x 3): x at (1, 3), y at (2, 3), rows
    // counted from the bottom, or with flip from the top. False for a panorama without columns or a
    // matrix smaller than 2 x 3.
    bool CalcOffset(int tile, KaMatrix& m, bool flip) const;
    // Finds the tile photo of the panorama pixel (x, y) and the pixel within it (y counted from the
    // bottom of the tile); false, keeping the tile found before, when the pixel lies in a gap or outside
    // the panorama.
    bool FindPhotoAndPixelXY(double x, double y);
    // The id is one of the tiles.
    bool ContainsPhoto(unsigned int id) const;
    // Both ids are tiles whose column and row differ by less than maxDist each.
    bool AreSideBySide(unsigned int id1, unsigned int id2, int maxDist) const;

    // Keyword record (PHOTOID, COMMENT, SCREENPOS, SCREENSIZE, SCREENFLAGS, TILESIZE_X, TILESIZE_Y, FRAME,
    // PANORAMA); then the photo is digital, active and oriented. A broken value is noted by the reader,
    // which goes on. Returns 1.
    int Read(KaReaderObject* reader) override;
    // The keyword record's lines that Read takes back: the comment with the characters that would end its
    // quotes written as codes, the id table as nx, ny and the ids row by row.
    std::ostream& Write(std::ostream& os) const override;
    // Binary record: id and name, flags, comment, screen position, size and flags, tile sizes, frame, id
    // table. A damaged record gives false and leaves the panorama as it was.
    bool ReadV9(CZipWrapper* zip) override;
    bool WriteV9(CZipWrapper* zip) const override;

private:
    int Columns() const { return m_ids.GetGrid().GetWidth(); }
    int Rows() const { return m_ids.GetGrid().GetHeight(); }
    // The panorama's width and height in pixels.
    double Width() const;
    double Height() const;
    // Column and row of the first tile with the id; false when there is none.
    bool Position(unsigned int id, int& column, int& row) const;

    std::int32_t m_tileWidth = 0;
    std::int32_t m_tileHeight = 0;
    std::int32_t m_frame = 0;
    KaIdTable2D m_ids;
    unsigned int m_currentTile = 0;
    double m_localX = 0;
    double m_localY = 0;
};
