/*
 * Holds the crosses of a reseau with its photo region, comment box and pixel size, and converts
 * them to and from text. The data comes from a reseau file, a one-line digital camera record, a
 * frame photo, given regions or built-in dummy values. For digital cameras the crosses are the
 * four picture corners, and the sensor size is not stored but measured again from them. The
 * search, selection and size methods all work on the same cross list, so their results depend on
 * one of these sources having filled it.
 */
#include "core/photo/reseau/KaReseauFile.h"

#include "core/photo/image/KaPhotoFrame.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaPath.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <string>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace reseau_file {
namespace {

// Read and Write both use this table, so the column order of a cross stays the same in both
// directions.
constexpr eKaPointRWMask kCrossColumns[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWControlNumber,
                                            KaPointRWEnd};
constexpr eKaPointRWMask kCornerColumns[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};
constexpr short kCornerCode = 2;
constexpr int kSelected = 1;

std::string Quoted(const std::wstring& text) { return '"' + KaEncodeQuotedText(wstring2string(text)) + '"'; }

std::wstring Unquoted(const char* text) { return string2wstring(KaDecodeQuotedText(text)); }

void ReadRegionBlock(KaReaderObject* reader, KaRegion& region)
{
    KaStreamParser tokens = reader->GetStreamParser();
    tokens.GetParser().GetToken(KaTokBlockOpen);
    tokens.Next();
    region.Read(reader);
    tokens.GetParser().GetToken(KaTokBlockClose);
    // Moves past the closing brace, so that the next block or the first cross begins at its own
    // opening brace.
    tokens.Next();
}

// The region in braces as its two corners, x then y each, which KaRegion::Read takes.
std::ostream& WriteRegionBlock(std::ostream& os, const KaRegion& region)
{
    const TKaFormatTable<eKaPointRWMask> columns(kCornerColumns);
    os << '{';
    region.GetLL().Write(os, columns);
    region.GetUR().Write(os, columns);
    return os << " }";
}

std::string LeftIn(const std::string& text, std::size_t width)
{
    // The size test also guards the subtraction, which is unsigned and would wrap for a longer
    // text. Such a text is returned uncut, so a column may grow but loses nothing.
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

std::string RightIn(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Integer(std::int64_t value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string SixDigits(double value)
{
    char text[32];
    // Six significant digits, not six decimals: 23.123456 becomes 23.1235. The decimal sign is a
    // point whatever the locale.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

// Clamped before the cast, because converting a double outside the integer's range is undefined.
// 4000.9 gives 4000 and 5e9 gives 2147483647.
std::int32_t TruncatedSide(double side) { return static_cast<std::int32_t>(std::clamp(side, -2147483648.0, 2147483647.0)); }

} // namespace
} // namespace reseau_file

KaReseauFile::KaReseauFile()
{
    // The other constructors delegate to this one, so the cross list has its columns set before
    // they fill it.
    m_crosses.SetMask(TKaFormatTable<eKaPointRWMask>(reseau_file::kCrossColumns));
}

KaReseauFile::KaReseauFile(const KaReseauFile& other)
    : KaReseauFile()
{
    *this = other;
}

KaReseauFile::KaReseauFile(const std::wstring& path)
    : KaReseauFile()
{
    ReadFile(path);
}

KaReseauFile::KaReseauFile(const KaPhotoFrame& photo)
    : KaReseauFile()
{
    // Name, image region and pixel size come from the photo; no crosses are created here.
    SetName(KaGetFilenameNoExt(photo.FrameFileName()));
    m_photoRegion = photo.FrameImageRegion();
    const KaRegion pixels = photo.FramePixelRegion();
    m_pixelWidth = reseau_file::TruncatedSide(pixels.Width());
    m_pixelHeight = reseau_file::TruncatedSide(pixels.Height());
    m_valid = 1;
}

KaReseauFile& KaReseauFile::operator=(const KaReseauFile& other)
{
    if (this == &other)
        return *this;
    KaListnode::operator=(other);
    m_subId = other.m_subId;
    m_comment = other.m_comment;
    m_photoRegion = other.m_photoRegion;
    m_box = other.m_box;
    m_crosses = other.m_crosses;
    m_valid = other.m_valid;
    m_pixelWidth = other.m_pixelWidth;
    m_pixelHeight = other.m_pixelHeight;
    return *this;
}

KaReseauFile::~KaReseauFile() = default;

bool KaReseauFile::ReadFile(const std::wstring& path)
{
    // The name is the file name and is set before parsing, so it does not depend on the content.
    SetName(KaGetFilename(path));
    KaReader reader(path);
    KaReaderObject record(Link(this, &KaReseauFile::ReadRecord));
    reader.RegisterObject(record);
    reader.DoProcess(false);
    // Parse errors are passed to the application logger; the return value is true in every case.
    reader.LogErrorsToApplicationLogger();
    return true;
}

// Adapter for the reader's callback, which passes an untyped pointer; the cast relies on it being
// a KaReaderObject.
std::int32_t KaReseauFile::ReadRecord(void* reader) { return Read(static_cast<KaReaderObject*>(reader)); }

int KaReseauFile::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    // Comment and both regions go into locals first, so an error that leaves the method before the
    // assignments keeps the old data.
    const std::wstring comment = reseau_file::Unquoted(tokens.GetString());
    KaRegion photoRegion;
    KaRegion box;
    reseau_file::ReadRegionBlock(reader, photoRegion);
    reseau_file::ReadRegionBlock(reader, box);
    m_comment = comment;
    m_photoRegion = photoRegion;
    m_box = box;
    // The old crosses are dropped before the loop, otherwise a second read would mix both sets.
    m_crosses.Destroy();
    m_valid = 1;
    const TKaFormatTable<eKaPointRWMask> columns(reseau_file::kCrossColumns);
    // The crosses come last and have no count, so they are read up to the end of the input; none
    // at all leaves an empty list.
    while (parser.GetToken().GetType() != KaTokEOF) {
        parser.GetToken(KaTokBlockOpen);
        tokens.Next();
        const KaPoint cross(reader, columns);
        parser.GetToken(KaTokBlockClose);
        m_crosses.Add(cross);
        tokens.Next();
    }
    return 1;
}

std::ostream& KaReseauFile::Write(std::ostream& os) const
{
    // Comment, photo region, box and crosses follow in the order in which Read takes them.
    os << reseau_file::Quoted(m_comment) << '\n';
    reseau_file::WriteRegionBlock(os, m_photoRegion) << '\n';
    reseau_file::WriteRegionBlock(os, m_box) << "\n\n";
    const TKaFormatTable<eKaPointRWMask> columns(reseau_file::kCrossColumns);
    for (const KaPoint* cross = m_crosses.First(); cross; cross = cross->NextConst()) {
        os << '{';
        cross->Write(os, columns) << " }\n";
    }
    return os;
}

std::ostream& KaReseauFile::WriteHeaderComment(std::ostream& os) const
{
    // Write does not call this, so a caller who wants the header has to put it out first.
    return os << "; \n"
                 "; KASOPLANUM 10 Version 9.050 Reseau File\n"
                 "; \n"
                 "; File Format:\n"
                 "; \"Infotext\"         ... Commenttext displayed in a graphical view\n"
                 "; { x1, y1, x2, y2 } ... Size of Photo in Bikos [mm]\n"
                 "; { x1, y1, x2, y2 } ... Pos. and size of Commenttext\n"
                 "; { Id, x, y, Code } ... List of Reseaucrosses\n"
                 ";             Code  Description\n"
                 ";              0 .. Small Reseaucross\n"
                 ";              1 .. Big Reseaucross\n"
                 ";              2 .. Not really a cross, a Corner of the Picture\n"
                 "; \n"
                 "\n";
}

int KaReseauFile::ReadDigitalCameraFormat(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    parser.GetToken(KaTokBlockOpen);
    tokens.Next();
    // The fields have a fixed order, the one WriteDigitalCameraFormat uses, and are all read
    // before the reseau is changed.
    const std::wstring name = reseau_file::Unquoted(tokens.GetString());
    const auto subId = static_cast<std::uint32_t>(tokens.GetInt());
    const std::wstring comment = reseau_file::Unquoted(tokens.GetString());
    const std::int32_t pixelWidth = tokens.GetInt();
    const std::int32_t pixelHeight = tokens.GetInt();
    const double sensorWidth = tokens.GetNumber();
    const double sensorHeight = tokens.GetNumber();
    parser.GetToken(KaTokBlockClose);
    SetName(name);
    m_subId = subId;
    m_comment = comment;
    CreateDigitalFormat(pixelWidth, pixelHeight, sensorWidth, sensorHeight);
    return 1;
}

std::ostream& KaReseauFile::WriteDigitalCameraFormat(std::ostream& os) const
{
    using reseau_file::Integer, reseau_file::LeftIn, reseau_file::Quoted, reseau_file::RightIn, reseau_file::SixDigits;
    std::string line = "{ ";
    line += ' ' + LeftIn(Quoted(GetName()), 18) + ' ';
    line += ' ' + RightIn(Integer(m_subId), 4) + ' ';
    line += ' ' + LeftIn(Quoted(m_comment), 18) + ' ';
    line += ' ' + RightIn(Integer(m_pixelWidth), 8) + ' ';
    line += ' ' + RightIn(Integer(m_pixelHeight), 8) + ' ';
    // The sensor size is recovered from the spread of the crosses: corners at x = -18 and 18 give
    // back the width 36.
    line += ' ' + RightIn(SixDigits(Extent(true)), 8) + ' ';
    line += ' ' + RightIn(SixDigits(Extent(false)), 8) + ' ';
    return os << line << " }\n";
}

void KaReseauFile::CreateDigitalFormat(int pixelWidth, int pixelHeight, double sensorWidth, double sensorHeight)
{
    // The origin is the sensor's centre, and the photo region gets a margin of one twentieth per
    // side. For a 36 by 24 sensor b is 18, c is 12 and the region reaches 18.9 and 12.6 from the
    // centre; the comment box runs from (3.15, -12.6) to (18.9, -10.5).
    const double b = sensorWidth / 2.0;
    const double c = sensorHeight / 2.0;
    const double outerB = b + b / 20.0;
    const double outerC = c + c / 20.0;
    m_photoRegion = KaRegion(-outerB, -outerC, outerB, outerC);
    m_box = KaRegion(outerB / 6.0, -outerC, outerB, outerC / 6.0 - outerC);
    // In the ids the first digit is the row from the top and the second the column from the left,
    // so 21 is the lower left corner.
    m_crosses.Add(KaPoint(11, -b, c));
    m_crosses.Add(KaPoint(12, b, c));
    m_crosses.Add(KaPoint(21, -b, -c));
    m_crosses.Add(KaPoint(22, b, -c));
    // Code 2 marks the points as picture corners, as listed in WriteHeaderComment.
    for (KaPoint* cross = m_crosses.First(); cross; cross = cross->Next())
        cross->SetControlFlags(reseau_file::kCornerCode);
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_valid = 1;
}

void KaReseauFile::CreateDigitalFormat(const KaRegion& pixelRegion, const KaRegion& imageRegion)
{
    m_pixelWidth = reseau_file::TruncatedSide(pixelRegion.Width());
    m_pixelHeight = reseau_file::TruncatedSide(pixelRegion.Height());
    m_photoRegion = imageRegion;
    // The order upper left, upper right, lower left, lower right has to fit the ids 11, 12, 21 and
    // 22 given out below.
    for (const KaPoint& corner : {imageRegion.GetUL(), KaPoint(0, imageRegion.Right(), imageRegion.Top()),
                                  KaPoint(0, imageRegion.Left(), imageRegion.Bottom()), imageRegion.GetLR()})
        m_crosses.Add(corner);
    const unsigned int ids[] = {11, 12, 21, 22};
    // The ids go to the first four points of the list, which are the new corners provided the list
    // was empty on entry.
    KaPoint* cross = m_crosses.First();
    for (unsigned int id : ids) {
        if (!cross)
            break;
        cross->SetId(id);
        cross->SetControlFlags(reseau_file::kCornerCode);
        cross = cross->Next();
    }
    m_valid = 1;
}

void KaReseauFile::GenerateDummyData()
{
    // Data that is already valid is never replaced by the dummy.
    if (IsValid())
        return;
    m_valid = 1;
    SetName(L">>DUMMY DATA<<");
    m_comment = L">>DUMMY DATA<<";
    m_photoRegion = KaRegion(-20, -14, 20, 14);
    m_box = KaRegion(2, -14, 20, -12);
    // A grid of three by three crosses, 15 apart in x and 10 in y. The row digits are 1, 3 and 5
    // and the column digits 1, 4 and 7, so 34 is the centre.
    const struct {
        unsigned int id;
        double x, y;
    } crosses[] = {{11, -15, 10}, {14, 0, 10}, {17, 15, 10}, {31, -15, 0},  {34, 0, 0},
                   {37, 15, 0},   {51, -15, -10}, {54, 0, -10}, {57, 15, -10}};
    for (const auto& cross : crosses)
        m_crosses.Add(KaPoint(cross.id, cross.x, cross.y, 0, 0));
}

KaPoint* KaReseauFile::FindNearest(const KaPoint& point, double* distance) const
{
    return m_crosses.FindNearest(point, distance);
}

bool KaReseauFile::FindCrossId(unsigned int* upperLeft, unsigned int* lowerRight) const
{
    // The crosses nearest to two opposite corners of the photo region are taken. Both searches use
    // the same list, so the second one settles the result; with an empty list the outputs stay
    // untouched.
    double distance = 0;
    if (const KaPoint* cross = FindNearest(m_photoRegion.GetUL(), &distance))
        *upperLeft = cross->GetId();
    const KaPoint* cross = FindNearest(m_photoRegion.GetLR(), &distance);
    if (cross)
        *lowerRight = cross->GetId();
    return cross != nullptr;
}

int KaReseauFile::SelectCross(const unsigned int* ids, int count)
{
    // An empty request returns before the flags are cleared, so the earlier selection stays.
    if (!ids || count <= 0)
        return 0;
    // Clearing first makes the new selection replace the old one instead of adding to it.
    for (KaPoint* cross = m_crosses.First(); cross; cross = cross->Next())
        cross->ClearFlag(reseau_file::kSelected);
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        // Unknown ids are skipped, and a repeated id is counted each time: {11, 11} with one cross
        // 11 returns 2.
        if (KaPoint* cross = m_crosses.Find(ids[i])) {
            cross->SetFlag(reseau_file::kSelected);
            ++selected;
        }
    }
    return selected;
}

int KaReseauFile::FindUserSelectedCrosses(unsigned int* ids, int max) const
{
    int found = 0;
    // The ids come in list order, not in the order they were selected, and the caller's array
    // needs room for max entries.
    for (const KaPoint* cross = m_crosses.First(); cross && found < max; cross = cross->NextConst()) {
        if (cross->IsFlagSet(reseau_file::kSelected))
            ids[found++] = cross->GetId();
    }
    return found;
}

double KaReseauFile::Extent(bool alongX) const
{
    // The start values lie beyond the expected coordinates, so the first cross replaces both; this
    // holds for coordinates within -10000 to 10000.
    double low = 10000.0;
    double high = -10000.0;
    for (const KaPoint* cross = m_crosses.First(); cross; cross = cross->NextConst()) {
        const double value = alongX ? cross->x : cross->y;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return high - low;
}

double KaReseauFile::GetReseauWidth() const { return Extent(true); }

double KaReseauFile::GetReseauHeight() const { return Extent(false); }

double KaReseauFile::GetCCDPixelSize() const
{
    // Without a pixel count there is nothing to divide by, so a tiny nonzero size is returned.
    if (m_pixelWidth == 0 || m_pixelHeight == 0)
        return 1e-6;
    // The mean of the pixel's height and width: 24 over 4000 pixels and 36 over 6000 both give
    // 0.006.
    return (GetReseauHeight() / m_pixelHeight + GetReseauWidth() / m_pixelWidth) / 2.0;
}

std::wstring KaReseauFile::GetDescName() const
{
    std::wstring name = GetName();
    // Parts that are 0 are left out. The name CAM with sub id 2 and 6000 by 4000 pixels gives "CAM
    // 2 6000 * 4000 Pixel".
    if (m_subId != 0)
        name += StringPrintf(L" %u", m_subId);
    if (m_pixelWidth != 0 && m_pixelHeight != 0)
        name += StringPrintf(L" %d * %d Pixel", m_pixelWidth, m_pixelHeight);
    return name;
}
