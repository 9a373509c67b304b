/*
 * Converts a panorama to and from its two stored forms, a keyword text record and a binary one.
 * Read first binds keywords to targets and handlers, lets the keyword processor fill them and then
 * passes the collected values to the setters; Write puts out the same keywords. WriteV9 and ReadV9
 * handle the same fields in the same order, which is the whole layout of the binary record, so a
 * change to one needs the same change in the other.
 */
#include "core/photo/panorama/KaPhotoVivaPano.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaRecordKeywords.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaTextCodec.h"

#include <ostream>
#include <string>

int KaPhotoVivaPano::Read(KaReaderObject* reader)
{
    // These locals start from the present values because the setters after DoProcess run whether
    // or not the record held the keywords.
    std::wstring comment = GetComment();
    std::int32_t screenSize = GetScreenScale();
    std::int32_t screenFlags = GetScreenFlags();
    KaRecordKeywords keywords(reader);
    keywords.Value("PHOTOID", [this](KaReaderObject* o) { KaObject::Read(o); });
    keywords.Value("COMMENT", &comment);
    keywords.Value("SCREENPOS", [this](KaReaderObject* o) {
        KaPosition position;
        position.Read(o);
        SetScreenPos(position);
    });
    keywords.Value("SCREENSIZE", &screenSize);
    keywords.Value("SCREENFLAGS", &screenFlags);
    keywords.Value("TILESIZE_X", &m_tileWidth);
    keywords.Value("TILESIZE_Y", &m_tileHeight);
    keywords.Value("FRAME", &m_frame);
    keywords.Block("PANORAMA", [this](KaReaderObject* o) { m_ids.Read(o); });
    // The bound targets are filled during this call, so the setters for the locals must come after
    // it. Tile sizes, frame and id table have no such step: they are bound to the members
    // directly.
    keywords.DoProcess();
    SetComment(comment);
    SetScreenScale(screenSize);
    SetScreenFlags(screenFlags);
    SetPhototype(KaPhotoDigital);
    SetActiveFlag(KaPhotoActive);
    SetHasAOR(true);
    return 1;
}

std::ostream& KaPhotoVivaPano::Write(std::ostream& os) const
{
    os << s12 << "PHOTOID" << w4 << "{";
    KaObject::Write(os) << "}" << Kaendl;
    // The quotes are added after the encoding, so that only quotes inside the comment are turned
    // into codes.
    os << s12 << "COMMENT" << w4 << '"' + KaEncodeQuotedText(wstring2string(GetComment())) + '"' << Kaendl;
    os << s12 << "SCREENPOS" << w4 << "{";
    GetScreenPos().Write(os) << "}" << Kaendl;
    // std::to_string fixes the digits before they reach the stream, so a locale with digit
    // grouping cannot alter the numbers.
    os << s12 << "SCREENSIZE" << p4 << w4 << std::to_string(GetScreenScale()) << Kaendl;
    os << s12 << "SCREENFLAGS" << p4 << w4 << std::to_string(GetScreenFlags()) << Kaendl;
    os << s12 << "TILESIZE_X" << w8 << std::to_string(m_tileWidth) << Kaendl;
    os << s12 << "TILESIZE_Y" << w8 << std::to_string(m_tileHeight) << Kaendl;
    os << s12 << "FRAME" << w8 << std::to_string(m_frame) << Kaendl;
    os << s12 << "PANORAMA" << Kaendl << "{" << Kaendl;
    // The id table as its reader takes it: width, height, then the ids by rows.
    const KaIdTable2D::Grid& grid = m_ids.GetGrid();
    // A table 3 wide and 2 high gives "3 2", then two lines of three ids each.
    os << std::to_string(grid.GetWidth()) << ' ' << std::to_string(grid.GetHeight());
    for (int row = 0; row < grid.GetHeight(); ++row) {
        os << Kaendl;
        for (int column = 0; column < grid.GetWidth(); ++column)
            os << (column > 0 ? " " : "") << std::to_string(grid(column, row));
    }
    return os << Kaendl << "}" << Kaendl;
}

bool KaPhotoVivaPano::WriteV9(CZipWrapper* zip) const
{
    return WriteRecordHeader(zip) && GetScreenPos().WriteV9(zip) && zip->WriteValue(GetScreenScale())
           && zip->WriteValue(GetScreenFlags()) && zip->WriteValue(m_tileWidth) && zip->WriteValue(m_tileHeight)
           && zip->WriteValue(m_frame) && m_ids.WriteV9(zip);
}

bool KaPhotoVivaPano::ReadV9(CZipWrapper* zip)
{
    // Collects the fields that have members here; position, screen size and flags wait in locals
    // because they are applied through setters.
    KaPhotoVivaPano read;
    KaPosition position;
    std::int32_t screenSize = 0;
    std::int32_t screenFlags = 0;
    if (!read.ReadRecordHeader(zip) || !position.ReadV9(zip) || !zip->ReadValue(screenSize)
        || !zip->ReadValue(screenFlags) || !zip->ReadValue(read.m_tileWidth) || !zip->ReadValue(read.m_tileHeight)
        || !zip->ReadValue(read.m_frame) || !read.m_ids.ReadV9(zip))
        return false;
    // Reached only when the last field has been read, so the steps from here on replace the old
    // state as a whole.
    TakeRecordHeader(read);
    SetScreenPos(position);
    SetScreenScale(screenSize);
    SetScreenFlags(screenFlags);
    m_tileWidth = read.m_tileWidth;
    m_tileHeight = read.m_tileHeight;
    m_frame = read.m_frame;
    m_ids = read.m_ids;
    return true;
}
