/*
 * Reads a photo from its keyword text record and reads and writes its binary record. The text
 * reader first registers a handler for each keyword, then lets DoProcess run them over the record,
 * and finally settles values that depend on several keywords. The binary reader fills a temporary
 * photo and hands it to TakeRecord only when every part was read, so a damaged record leaves the
 * target unchanged. The point lists are in neither the binary record nor TakeRecord. The order of
 * the fields in WriteV9 is the file layout, and ReadV9 has to follow it exactly.
 */
#include "core/photo/image/KaPhoto.h"

#include "core/container/CZipWrapper.h"
#include "core/photo/image/KaFixedSizeIO.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaRecordKeywords.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaTextPieces.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The leading integer of a field ("_wtoi"), 0 without one.
std::int32_t LeadingInt(std::string field)
{
    StringTrim(&field);
    std::int32_t value = 0;
    // The plus sign is stepped over because from_chars does not accept one. Text after the digits
    // is ignored and a number beyond 32 bits leaves the 0: "+12ab" gives 12, "99999999999" gives
    // 0.
    std::from_chars(field.data() + (field.starts_with('+') ? 1 : 0), field.data() + field.size(), value);
    return value;
}

// Passes over the block the reader stands in, up to its closing brace.
void SkipBlock(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    // The depth starts at 1 for the block already entered. For "a { b } c }" it goes 1, 2, 1, 0,
    // and the reader is left standing on the last brace, not behind it.
    for (int depth = 1;;) {
        switch (parser.GetToken().GetType()) {
        case KaTokBlockOpen:
            ++depth;
            break;
        case KaTokBlockClose:
            if (--depth == 0)
                return;
            break;
        // A block that is never closed ends with the input, which keeps the loop from running
        // forever.
        case KaTokEOF:
            return;
        default:
            break;
        }
        tokens.Next();
    }
}

} // namespace

int KaPhoto::Read(KaReaderObject* reader)
{
    // The rotation starts as the identity, so a record without AORM does not keep the rotation of
    // an earlier read.
    m_rotAOR.SetIdent();
    SetRegionOfInterestColumns();
    bool checkActive = false;
    std::int32_t panoramaValue = 0;
    // File name and sub id start from the present values, so a keyword that is absent leaves its
    // part unchanged when both are set together below.
    std::wstring reseauFile = m_reseauData.GetName();
    std::int32_t reseauSubId = static_cast<std::int32_t>(m_reseauData.GetId());

    // The handlers hold the addresses of the locals above and run only in DoProcess, so those
    // locals must live until it returns.
    KaRecordKeywords keywords(reader);
    keywords.Value("PHOTOID", [this](KaReaderObject* o) { KaObject::Read(o); });
    keywords.Value("COMMENT", &m_comment);
    keywords.Token("USERDATA", [this](KaReaderObject* o) {
        // Only the first two fields count; the rest of the token is not split.
        const std::string_view text = o->GetStreamParser().GetParser().GetTokenString();
        KaTextPieces fields(text, ";", false);
        std::string_view field;
        // The page is stored one higher than in the field and rotation 3 becomes 0: "4;3" gives
        // page 5 and rotation 0. An empty field leaves its member alone, so ";2" sets only the
        // rotation.
        if (fields.Next(field) && !field.empty())
            m_digPage = LeadingInt(std::string(field)) + 1;
        if (fields.Next(field) && !field.empty()) {
            const std::int32_t rotation = LeadingInt(std::string(field));
            m_digRot = rotation == 3 ? 0 : rotation;
        }
    });
    keywords.Value("DIGITALPAGE", &m_digPage);
    keywords.Value("DIGITALROT", &m_digRot);
    keywords.Value("TYPE", [this](KaReaderObject* o) {
        KaStreamParser tokens = o->GetStreamParser();
        // Two statements fix the order in which the integers are taken from the stream, type first
        // and digitizer second.
        const std::int32_t type = tokens.GetInt();
        const auto digitizer = static_cast<std::uint32_t>(tokens.GetInt());
        m_type = type;
        m_digitizerId = digitizer;
    });
    keywords.Value("DIGITAL", &m_type);
    keywords.Value("DIGITIZERID", &m_digitizerId);
    keywords.Value("CHECKACTIVE", &checkActive);
    keywords.Value("STATE", &m_state);
    keywords.Value("ROTATION", &m_rotation);
    keywords.Value("SCALE", &m_scale);
    keywords.Value("ORIENTED", &m_oriented);
    keywords.Value("DIGIREGION", [this](KaReaderObject* o) {
        KaRegion region;
        region.Read(o);
        // The region goes through the setter, not straight into the member, as in TakeRecord.
        SetPixelRegion(region);
    });
    keywords.Value("AORM", [this](KaReaderObject* o) { KaReadFixedSize(o, m_rotAOR, 3, 3); });
    keywords.Value("AORV", [this](KaReaderObject* o) { KaReadFixedSize(o, m_posAOR, 3); });
    keywords.Value("CAMERA", [this](KaReaderObject* o) { m_camera.Read(o); });
    keywords.Block("CAMDATA", [this](KaReaderObject* o) { m_camera.ReadFullData(o); });
    // The reseau transforms have two keyword forms, read by ReadV50 and by Read. Both fill the
    // same members, so the code after reading need not know which form was there.
    keywords.Value("PRERESEAU", [this](KaReaderObject* o) { m_preTrafo.ReadV50(o); });
    keywords.Value("MAINRESEAU", [this](KaReaderObject* o) { m_mainTrafo.ReadV50(o); });
    keywords.Value("POLYRESINV", [this](KaReaderObject* o) { m_polyInv.ReadV50(o); });
    keywords.Value("RESEAUFILE", &reseauFile);
    keywords.Value("RESEAUSUBID", &reseauSubId);
    keywords.Value("PRERESTRAFO", [this](KaReaderObject* o) { m_preTrafo.Read(o); });
    keywords.Value("MAINRESTRAFO", [this](KaReaderObject* o) { m_mainTrafo.Read(o); });
    keywords.Value("POLYRESINVTRAFO", [this](KaReaderObject* o) { m_polyInv.Read(o); });
    keywords.Value("KASPTRAFO", [this](KaReaderObject* o) { m_kaspList.AddTrafoV50(o); });
    keywords.Block("KASPPLANE", [this](KaReaderObject* o) { m_kaspList.AddTrafo(o); });
    keywords.Value("LASTKASPID", &m_lastKaspId);
    keywords.Value("SCREENPOS", [this](KaReaderObject* o) {
        KaPosition position;
        position.Read(o);
        m_screenPos = position;
    });
    keywords.Value("SCREENSIZE", &m_screenSize);
    keywords.Value("SCREENFLAGS", &m_screenFlags);
    keywords.Block("REGOI", [this](KaReaderObject* o) { m_regionOfInterest.Read(o); });
    keywords.Value("TPS_SETUP_ID", &m_setupId);
    // Values of panoramas, which a plain photo passes over.
    keywords.Value("TILESIZE_X", &panoramaValue);
    keywords.Value("TILESIZE_Y", &panoramaValue);
    keywords.Value("FRAME", &panoramaValue);
    keywords.Block("PANORAMA", SkipBlock);
    keywords.DoProcess();

    // This has to follow DoProcess, because name and sub id come from separate keywords and may
    // stand in either order.
    m_reseauData.Set(wstring2string(reseauFile).c_str(), static_cast<unsigned int>(reseauSubId));
    // The keyword can only switch the flag on; a false or absent value leaves the flag as it was.
    if (checkActive)
        SetFlag(kFlagCheckActive);
    // A name on the pre transform takes precedence over RESEAUFILE, while the sub id stays. For a
    // photo that is not of the digital type, the photo's name moves into the comment, replacing
    // what COMMENT gave.
    if (!m_preTrafo.GetName().empty()) {
        m_reseauData.Set(wstring2string(m_preTrafo.GetName()).c_str(), m_reseauData.GetId());
        if (m_type != KaPhotoDigital) {
            m_comment = GetName();
            SetName(std::wstring());
        }
    }
    // Called once rotation and position are both in place, so that whatever depends on the
    // orientation never sees a half-read one.
    OrientationChanged();
    SetCameraRadiusDefault();
    return 1;
}

std::ostream& KaPhoto::Write(std::ostream& os) const { return os; }

bool KaPhoto::ReadRecordHeader(CZipWrapper* zip)
{
    // The null test comes first in the chain, so ReadV9 can use the stream without testing it
    // again.
    return zip && KaObject::ReadV9(zip) && KaFlag::ReadV9(zip) && zip->ReadString(m_comment);
}

bool KaPhoto::WriteRecordHeader(CZipWrapper* zip) const
{
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && zip->Write(m_comment);
}

void KaPhoto::TakeRecordHeader(const KaPhoto& read)
{
    SetId(read.GetId());
    SetName(read.GetName());
    // SetFlag adds bits, so the old ones must go first: with old flags 5 and read flags 2 the
    // result would otherwise be 7.
    ClearFlag(~0);
    SetFlag(read.GetFlag());
    m_comment = read.m_comment;
}

bool KaPhoto::WriteV9(CZipWrapper* zip) const
{
    // The chain stops at the first write that fails and returns false; what was written before
    // that stays in the stream.
    return WriteRecordHeader(zip) && zip->WriteValue(m_state) && zip->WriteValue(m_layer)
           && zip->WriteValue(m_rotation)
           && zip->WriteValue(m_oriented) && zip->WriteValue(m_scale) && zip->WriteValue(m_pixelSize)
           && zip->WriteValue(m_type) && zip->WriteValue(m_digitizerId) && m_pixelRegion.WriteV9(zip)
           && m_bikoRegion.WriteV9(zip) && m_camera.WriteV9(zip) && m_reseauData.WriteV9(zip)
           && m_preTrafo.WriteV9(zip) && m_mainTrafo.WriteV9(zip) && m_polyInv.WriteV9(zip)
           && m_rotAOR.WriteV9(zip) && m_posAOR.WriteV9(zip) && m_kaspList.WriteV9(zip)
           && zip->WriteValue(m_lastKaspId) && zip->WriteValue(m_digPage) && zip->WriteValue(m_digRot)
           && m_screenPos.WriteV9(zip) && zip->WriteValue(m_screenSize) && zip->WriteValue(m_screenFlags)
           && zip->Write(m_setupId);
}

bool KaPhoto::ReadV9(CZipWrapper* zip)
{
    // The values go into a separate photo, so a return in the middle of the record cannot leave
    // this one with a mix of old and new.
    KaPhoto read;
    if (!read.ReadRecordHeader(zip) || !zip->ReadValue(read.m_state) || !zip->ReadValue(read.m_layer)
        || !zip->ReadValue(read.m_rotation)
        || !zip->ReadValue(read.m_oriented) || !zip->ReadValue(read.m_scale) || !zip->ReadValue(read.m_pixelSize)
        || !zip->ReadValue(read.m_type) || !zip->ReadValue(read.m_digitizerId) || !read.m_pixelRegion.ReadV9(zip)
        || !read.m_bikoRegion.ReadV9(zip) || !read.m_camera.ReadV9(zip) || !read.m_reseauData.ReadV9(zip)
        || !read.m_preTrafo.ReadV9(zip) || !read.m_mainTrafo.ReadV9(zip) || !read.m_polyInv.ReadV9(zip)
        || !KaReadFixedSizeV9(zip, read.m_rotAOR, 3, 3) || !KaReadFixedSizeV9(zip, read.m_posAOR, 3)
        || !read.m_kaspList.ReadV9(zip) || !zip->ReadValue(read.m_lastKaspId) || !zip->ReadValue(read.m_digPage)
        || !zip->ReadValue(read.m_digRot) || !read.m_screenPos.ReadV9(zip) || !zip->ReadValue(read.m_screenSize)
        || !zip->ReadValue(read.m_screenFlags) || !zip->ReadString(read.m_setupId))
        return false;
    TakeRecord(read);
    return true;
}

// The argument is not const because its plane list is moved out; afterwards it is fit only to be
// discarded.
void KaPhoto::TakeRecord(KaPhoto& read)
{
    TakeRecordHeader(read);
    m_state = read.m_state;
    m_layer = read.m_layer;
    m_rotation = read.m_rotation;
    m_oriented = read.m_oriented;
    m_scale = read.m_scale;
    m_pixelSize = read.m_pixelSize;
    m_type = read.m_type;
    m_digitizerId = read.m_digitizerId;
    SetPixelRegion(read.m_pixelRegion);
    m_bikoRegion = read.m_bikoRegion;
    m_camera = read.m_camera;
    m_reseauData = read.m_reseauData;
    m_preTrafo = read.m_preTrafo;
    m_mainTrafo = read.m_mainTrafo;
    m_polyInv = read.m_polyInv;
    m_rotAOR = read.m_rotAOR;
    m_posAOR = read.m_posAOR;
    // The old planes are removed first, so that the list holds only those of the record.
    m_kaspList.Destroy();
    read.m_kaspList.MoveTo(&m_kaspList);
    m_lastKaspId = read.m_lastKaspId;
    m_digPage = read.m_digPage;
    m_digRot = read.m_digRot;
    m_screenPos = read.m_screenPos;
    m_screenSize = read.m_screenSize;
    m_screenFlags = read.m_screenFlags;
    m_setupId = read.m_setupId;
    // This has to stay behind the assignments of rotation and position.
    OrientationChanged();
}
