/*
 * Reads and writes the stored forms of a rectification: the keyword record, the older token
 * sequence and the binary record. The two text readers fill this object directly, while the binary
 * reader fills a temporary and assigns it only when complete. Whichever way H or T is read from
 * text, the kept inverses are marked invalid; the binary record carries the inverses and their
 * validity along.
 */
#include "core/photo/rectify/KaKaspTrafo.h"

#include "core/container/CZipWrapper.h"
#include "core/photo/image/KaFixedSizeIO.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaRecordKeywords.h"
#include "core/textio/KaStreamParser.h"

#include <cstdint>

namespace {

constexpr eKaPointRWMask kImagePointColumns[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};

} // namespace

int KaKaspTrafo::Read(KaReaderObject* reader)
{
    Rebind();
    // The three states are single flag bits, so they are parsed into plain booleans and set
    // afterwards. Starting from the current values keeps a flag unchanged when its entry is
    // absent.
    bool distortion = GetDistortCameraFlag();
    bool active = IsActive();
    bool regionActive = IsRegionActive();
    KaRecordKeywords keywords(reader);
    keywords.Value("KASPID", [this](KaReaderObject* o) { KaObject::Read(o); });
    keywords.Value("KASPTRAFO", [this](KaReaderObject* o) {
        KaReadFixedSize(o, m_h, 3, 3);
        // H is read straight into the member, past SetKaspMat, so the inverses must be invalidated
        // here; the same holds for TRAFO3D.
        m_inversesValid = false;
    });
    // KAMERA is the on/off flag for the distortion correction, whereas DISTORTION holds the
    // camera's data.
    keywords.Value("KAMERA", &distortion);
    keywords.Value("DISTORTION", [this](KaReaderObject* o) { m_camera.Read(o); });
    keywords.Value("ACTIV", &active);
    keywords.Value("REGIONACTIV", &regionActive);
    keywords.Value("TRAFO3D", [this](KaReaderObject* o) {
        KaReadFixedSize(o, m_t, 4, 4);
        m_inversesValid = false;
    });
    keywords.Block("DEFPOINTS", [this](KaReaderObject* o) { m_controlPoints.Read(o); });
    keywords.Block("MEASPOINTS", [this](KaReaderObject* o) { m_measured.Read(o); });
    keywords.Block("VALIDREGION", [this](KaReaderObject* o) { m_region.Read(o); });
    keywords.Block("PARALLELDEF", [this](KaReaderObject* o) { m_parallelDef.Read(o); });
    keywords.DoProcess();
    m_region.GetPointList().Renumber(1, nullptr, 1);
    SetDistortCameraFlag(distortion);
    SetActive(active);
    SetRegionActive(regionActive);
    return 1;
}

int KaKaspTrafo::ReadV50(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    KaObject::Read(reader);
    SetActive(tokens.GetInt() != 0);
    KaMatrix h(3, 3);
    // The elements come column by column, with column 3 first: the first number is H(1,3), the
    // fifth H(3,2), the eighth H(3,1). H(3,3) is not stored and is set to 1.
    for (const auto& [row, col] : {std::pair{1, 3}, {2, 3}, {1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, 1}, {3, 1}})
        h.SetElem(row, col, tokens.GetNumber());
    h.SetElem(3, 3, 1.0);
    SetKaspMat(h);

    parser.GetToken(KaTokBlockOpen);
    tokens.Next();
    // T is read into a local matrix and set through SetTransMat, which also invalidates the
    // inverses.
    KaMatrix t(4, 4);
    KaReadFixedSize(reader, t, 4, 4);
    SetTransMat(t);
    parser.GetToken(KaTokBlockClose);
    tokens.Next();

    parser.GetToken(KaTokBlockOpen);
    tokens.Next();
    m_region.Read(reader);
    tokens.Next();

    const TKaFormatTable<eKaPointRWMask> columns(kImagePointColumns);
    // AddPoint appends, so the four image points follow any that are already in the list.
    for (int i = 0; i < 4; ++i)
        m_measured.AddPoint(KaPoint(reader, columns));
    m_measured.GetPointList().Renumber(1, nullptr, 1);

    // The control points are computed with Transform, so H and T must both be set by now. They are
    // collected in a local polygon that then replaces the earlier control points.
    KaPolygon control(KAPolygon3DId);
    for (const KaPoint* image = m_measured.First(); image; image = image->NextConst()) {
        KaPoint rectified;
        Transform(image, &rectified);
        control.AddPoint(rectified);
    }
    control.GetPointList().Renumber(1, nullptr, 1);
    m_controlPoints = control;
    return 1;
}

std::ostream& KaKaspTrafo::Write(std::ostream& os) const { return os; }

bool KaKaspTrafo::WriteV9(CZipWrapper* zip) const
{
    // The inverses are written even when they are not valid, so the record keeps the same sequence
    // of parts. ReadV9 expects exactly this order.
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && m_h.WriteV9(zip) && m_t.WriteV9(zip)
           && m_controlPoints.WriteV9(zip) && m_measured.WriteV9(zip) && m_parallelDef.WriteV9(zip)
           && m_region.WriteV9(zip) && m_invH.WriteV9(zip) && m_invT.WriteV9(zip) && zip->WriteValue(m_inversesValid)
           && zip->WriteValue(m_autoConnect) && m_camera.WriteV9(zip);
}

bool KaKaspTrafo::ReadV9(CZipWrapper* zip)
{
    // The temporary's line definition refers to the temporary's own measured points; the
    // assignment at the end binds the copy to this object's points.
    KaKaspTrafo read;
    if (!zip || !read.KaObject::ReadV9(zip) || !read.KaFlag::ReadV9(zip) || !KaReadFixedSizeV9(zip, read.m_h, 3, 3)
        || !KaReadFixedSizeV9(zip, read.m_t, 4, 4) || !read.m_controlPoints.ReadV9(zip)
        || !read.m_measured.ReadV9(zip) || !read.m_parallelDef.ReadV9(zip) || !read.m_region.ReadV9(zip)
        || !KaReadFixedSizeV9(zip, read.m_invH, 3, 3) || !KaReadFixedSizeV9(zip, read.m_invT, 4, 4)
        || !zip->ReadValue(read.m_inversesValid) || !zip->ReadValue(read.m_autoConnect)
        || !read.m_camera.ReadV9(zip))
        return false;
    *this = read;
    // The assignment operator leaves id and name alone, so they are taken over from the record
    // here.
    SetId(read.GetId());
    SetName(read.GetName());
    return true;
}
