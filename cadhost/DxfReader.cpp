/*
 * Turns DXF text into a new database in two walks over the same text. Survey goes first: it
 * rejects text that is not DXF, counts the records that can be built and keeps the header groups.
 * FromText then reads the header variables, takes that many records from a RecordReader and lets a
 * Builder make table records and entities; layer linetypes and the current layer and style come
 * last, when the names they refer to have been read. Groups and records are views into the text,
 * so it must stay in memory unchanged until the build ends.
 */
#include "cadhost/DxfReader.h"

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/DxfText.h"
#include "cadhost/NameFold.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace cadhost {
namespace dxf_reader {
namespace {

// DXF angles are in degrees, while the entities built here take radians.
constexpr double kRadians = std::numbers::pi / 180.0;

struct Group {
    int code;
    // Points into the text of the file.
    std::string_view value;
};

// Leading blanks and one plus sign are skipped by hand because std::from_chars accepts neither.
// Text after the number is ignored, so "12 mm" gives 12. Empty, unreadable or out-of-range text
// gives fallback, and so do "inf" and "nan", which from_chars would parse.
double Number(std::string_view v, double fallback)
{
    double value = fallback;
    const char* first = v.data();
    const char* last = first + v.size();
    while (first < last && *first == ' ')
        ++first;
    if (first < last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && std::isfinite(value) ? value : fallback;
}

// Read as a real number and rounded, so an integer written as "7.0" still counts as 7.
long long Int(std::string_view v, long long fallback)
{
    return std::llround(Number(v, static_cast<double>(fallback)));
}

// One record of the file: the groups from one code-0 group to the next.
struct DxfRecord {
    std::string_view type;
    std::vector<Group> groups;
    // Where its code-0 group stands.
    std::size_t line = 0;

    // Gives the first group with that code, or null. The pointer leads into groups and is good
    // until the record is filled again.
    const std::string_view* Find(int code) const
    {
        for (const Group& g : groups)
            if (g.code == code)
                return &g.value;
        return nullptr;
    }
    double Number(int code, double fallback = 0.0) const
    {
        const std::string_view* v = Find(code);
        return v ? dxf_reader::Number(*v, fallback) : fallback;
    }
    long long Int(int code, long long fallback = 0) const { return std::llround(Number(code, static_cast<double>(fallback))); }
    // The y and z codes lie 10 and 20 above that of x: code 11 reads groups 11, 21 and 31. A
    // missing coordinate is taken from fallback on its own, so a 2D point gets the fallback's z.
    AcGePoint3d Point(int code, const AcGePoint3d& fallback = AcGePoint3d::kOrigin) const
    {
        return {Number(code, fallback.x), Number(code + 10, fallback.y), Number(code + 20, fallback.z)};
    }
    // Gives a unit vector in any case: a missing normal or one of zero length becomes the z axis.
    AcGeVector3d Normal() const
    {
        const AcGePoint3d n = Point(210, AcGePoint3d(0, 0, 1));
        const AcGeVector3d v(n.x, n.y, n.z);
        return v.isZeroLength() ? AcGeVector3d::kZAxis : v.normal();
    }
};

// The groups of the text in turn, each a line with its code and a line with its value.
class GroupReader {
public:
    enum class Step {
        Group,
        // No line is left, or only a blank one.
        End,
        // The text ends after a group code, before its value.
        CutAfterCode,
        // A code line that is no number.
        NotDxf,
    };

    explicit GroupReader(std::string_view text) : m_text(text) {}

    Step Next(Group& group)
    {
        // Reads a code line, then its value line. Blanks before the code are allowed, but anything
        // after its digits makes the text NotDxf.
        std::string_view codeLine;
        if (!NextLine(codeLine))
            return Step::End;
        std::size_t start = 0;
        while (start < codeLine.size() && codeLine[start] == ' ')
            ++start;
        // A blank line counts as the end when no text follows it; in the middle of the text it
        // fails as a code below.
        if (start == codeLine.size() && m_at >= m_text.size())
            return Step::End;
        const char* first = codeLine.data() + start;
        const char* last = codeLine.data() + codeLine.size();
        const auto [ptr, ec] = std::from_chars(first, last, group.code);
        if (ec != std::errc() || ptr != last)
            return Step::NotDxf;
        // On CutAfterCode group.code is already set, and Survey uses it to judge whether the last
        // record is whole.
        return NextLine(group.value) ? Step::Group : Step::CutAfterCode;
    }
    // The number of the last line read, from 1.
    std::size_t Line() const { return m_line; }

private:
    // The next line without its line end, as getline gives it.
    bool NextLine(std::string_view& line)
    {
        if (m_at >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_at, end - m_at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // May pass the end of the text by one when the last line has no line feed, which is why
        // the test above compares with >= and not ==.
        m_at = end + 1;
        ++m_line;
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_line = 0;
};

// What a first walk over the file tells before anything is built.
struct DxfSurvey {
    // The records to build: all up to EOF, or of a file cut short those read whole.
    std::size_t records = 0;
    // For a file cut short, where it ends and what was left out; empty for a whole file.
    std::wstring cut;
    // The first header section: its record's number and its groups, which the survey keeps.
    std::size_t headerRecord = 0;
    // Starts with the section's name group (code 2), then holds its variables in file order.
    std::vector<Group> header;
};

// One record's type and line, and for a vertex those of the record before its run of vertices.
struct RecordMark {
    std::string_view type;
    std::size_t line = 0;
    // The number, counted from 0, of the first VERTEX in the run; each further VERTEX copies it
    // from the one before.
    std::size_t runStart = 0;
    std::string_view beforeRunType;
    std::size_t beforeRunLine = 0;
};

// Walks the groups: whether the text is DXF, how many records it holds whole and where its header is. A
// file cut short loses the record that may be cut and a polyline whose vertices run to the cut (only
// SEQEND tells that they are all there).
bool Survey(std::string_view text, DxfSurvey& survey, std::wstring* error)
{
    GroupReader reader(text);
    Group group{};
    GroupReader::Step step;
    std::size_t count = 0;
    RecordMark last;
    RecordMark previous;
    bool ended = false;
    bool inRecord = true;
    // Whether the record being read is a section whose name is still to come, or the header section.
    bool sectionName = false;
    bool inHeader = false;
    bool headerFound = false;
    // Ends at the EOF record, at the end of the text or at a line that is no group code; what
    // follows an EOF record is not looked at.
    while ((step = reader.Next(group)) == GroupReader::Step::Group) {
        if (group.code != 0) {
            // A group before the first code-0 group belongs to no record, so the text is refused.
            if (count == 0) {
                if (error)
                    *error = L"not a DXF file";
                return false;
            }
            // Stands before the name test, so the name group is not stored twice: the assign below
            // puts it in.
            if (inHeader)
                survey.header.push_back(group);
            if (sectionName && group.code == 2) {
                sectionName = false;
                // A later section of the same name is passed over, since headerFound stays set.
                inHeader = !headerFound && group.value == "HEADER";
                if (inHeader) {
                    headerFound = true;
                    survey.headerRecord = count - 1;
                    survey.header.assign(1, group);
                }
            }
            continue;
        }
        // The reader has just read the value line, so the record's code-0 line is the one before
        // it.
        RecordMark mark{group.value, reader.Line() - 1, count, {}, 0};
        if (mark.type == "VERTEX" && count > 0) {
            // The first vertex of a run notes its own number and the record before it; the next
            // ones take these over. For records 4 POLYLINE, 5 VERTEX and 6 VERTEX, both vertices
            // hold runStart 5 and the type POLYLINE.
            const bool run = last.type == "VERTEX";
            mark.runStart = run ? last.runStart : count;
            mark.beforeRunType = run ? last.beforeRunType : last.type;
            mark.beforeRunLine = run ? last.beforeRunLine : last.line;
        }
        // The record before last is kept too, since last itself may have to be dropped.
        previous = last;
        last = mark;
        ++count;
        sectionName = mark.type == "SECTION";
        // A header section's variables all belong to its SECTION record, so the next code-0 group
        // ends it.
        inHeader = false;
        if (mark.type == "EOF") {
            ended = true;
            break;
        }
    }
    if (step == GroupReader::Step::NotDxf) {
        if (error)
            *error = L"not a DXF file (line " + std::to_wstring(reader.Line()) + L")";
        return false;
    }
    // If the text ends just after a code 0, a further record was about to start and the last one
    // is whole. After any other code the last record may lack groups.
    if (step == GroupReader::Step::CutAfterCode)
        inRecord = group.code != 0;
    if (count == 0) {
        if (error)
            *error = L"not a DXF file";
        return false;
    }
    survey.records = count;
    if (ended)
        return true;

    // The number of records to keep so far. A last record that may be cut is not counted.
    std::size_t from = inRecord ? count - 1 : count;
    survey.cut = L"the file ends at line " + std::to_wstring(std::max<std::size_t>(reader.Line(), 1)) + L" without EOF";
    // The record before from, and the start of the run of vertices it may end.
    std::size_t start = from;
    std::string_view beforeStart;
    std::size_t beforeStartLine = 0;
    if (from > 0) {
        // When no record was dropped, the one before from is last, otherwise it is previous.
        const RecordMark& before = from == count ? last : previous;
        start = before.type == "VERTEX" ? before.runStart : from;
        beforeStart = before.type == "VERTEX" ? before.beforeRunType : before.type;
        beforeStartLine = before.type == "VERTEX" ? before.beforeRunLine : before.line;
    }
    // A SEQEND that may itself be cut still proves that the vertices are complete, so the polyline
    // stays and just the SEQEND goes.
    const bool verticesEnded = from < count && last.type == "SEQEND";
    std::string_view leftType = last.type;
    std::size_t leftLine = last.line;
    // Steps back over the vertices to their POLYLINE. For 0 SECTION, 1 POLYLINE, 2 VERTEX and a
    // cut 3 VERTEX, from is 3 and start is 2, so from becomes 1 and the section record alone is
    // kept.
    if (start > 0 && beforeStart == "POLYLINE" && !verticesEnded) {
        from = start - 1;
        leftType = beforeStart;
        leftLine = beforeStartLine;
    }
    survey.records = from;
    if (from < count)
        survey.cut += L"; " + string2wstring(std::string(leftType)) + L" from line " + std::to_wstring(leftLine)
                      + L" may be cut and was left out";
    // A header in a dropped record may be incomplete, so none of its variables are used.
    if (survey.headerRecord >= from)
        survey.header.clear();
    // Nothing whole is left to build, so this is an error and not a warning.
    if (from == 0) {
        if (error)
            *error = L"not a DXF file: " + survey.cut;
        return false;
    }
    return true;
}

// The records of a text that Survey accepted, in turn, up to a number of them.
class RecordReader {
public:
    RecordReader(std::string_view text, std::size_t count) : m_groups(text), m_left(count)
    {
        // Reads one group ahead. Survey has made sure that the first group has code 0.
        m_pending = m_groups.Next(m_next) == GroupReader::Step::Group;
    }

    // The next record into record; false after the last.
    bool Next(DxfRecord& record)
    {
        // m_left stops the walk at the number Survey allowed, even though the text may hold more
        // groups.
        if (m_left == 0 || !m_pending)
            return false;
        --m_left;
        record.type = m_next.value;
        record.line = m_groups.Line() - 1;
        record.groups.clear();
        // Collects groups up to the next code 0, which stays in m_next and becomes the type of the
        // following record. At the end of the text m_pending turns false.
        while ((m_pending = m_groups.Next(m_next) == GroupReader::Step::Group) && m_next.code != 0)
            record.groups.push_back(m_next);
        return true;
    }
    // The type of the record Next gives; empty after the last.
    std::string_view NextType() const { return m_left > 0 && m_pending ? m_next.value : std::string_view(); }

private:
    GroupReader m_groups;
    std::size_t m_left;
    // The code-0 group that starts the next record.
    Group m_next{};
    bool m_pending = false;
};

// Makes database objects from records. It keeps a reference to the database, which must outlive
// it, and decodes text by the one utf8 setting chosen from the header.
class Builder {
public:
    Builder(AcDbDatabase& db, bool utf8) : m_db(db), m_utf8(utf8) {}

    std::wstring Text(const DxfRecord& r, int code, const wchar_t* fallback = L"") const
    {
        const std::string_view* v = r.Find(code);
        return v ? DecodeDxfText(*v, m_utf8) : fallback;
    }

    // Finds an entity's layer and adds it with the continuous linetype when the table lacks it, so
    // an entity may name a layer that TABLES does not define.
    AcDbObjectId Layer(const std::wstring& name)
    {
        AcDbLayerTable* table = nullptr;
        AcDbObjectId id;
        if (m_db.getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
            return id;
        if (table->getAt(name.empty() ? L"0" : name.c_str(), id) != Acad::eOk) {
            auto* record = new AcDbLayerTableRecord;
            record->setName(name.c_str());
            record->setLinetypeObjectId(m_db.continuousLinetype());
            // After a successful add the database owns the record and it is closed; otherwise it
            // still belongs to this code and is deleted.
            if (table->add(id, record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
        return id;
    }

    // Looks a name up without adding it; the id stays null when the table or the name is missing.
    AcDbObjectId Named(AcDbObjectId tableId, const std::wstring& name) const
    {
        AcDbObjectId id;
        if (const auto* table = AcDbSymbolTable::cast(m_db.peekObject(tableId)))
            table->getAt(name.c_str(), id);
        return id;
    }

    // The record of that name, made when the table lacks it, after fill; null for an empty name.
    template <typename Record_, typename Fill>
    AcDbObjectId Upsert(AcDbObjectId tableId, const std::wstring& name, Fill fill)
    {
        AcDbObjectId id;
        if (name.empty())
            return id;
        AcDbSymbolTable* table = nullptr;
        if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk)
            return id;
        Record_* record = nullptr;
        // A name that exists already is filled over instead of added again, so the file's settings
        // replace those of a record the new database came with or an earlier one in the file.
        if (table->getAt(name.c_str(), id) == Acad::eOk) {
            if (acdbOpenObject(record, id, AcDb::kForWrite) == Acad::eOk) {
                fill(*record);
                record->close();
            }
        } else {
            record = new Record_;
            record->setName(name.c_str());
            // Filled before it is added, so the table receives a finished record.
            fill(*record);
            if (table->add(id, record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
        return id;
    }

    // The entity of one record (for POLYLINE the following VERTEX and SEQEND records are taken from more
    // too); null for kinds the reader skips.
    AcDbEntity* Entity(const DxfRecord& r, RecordReader& more)
    {
        AcDbEntity* entity = nullptr;
        if (r.type == "POINT") {
            auto* point = new AcDbPoint(r.Point(10));
            point->setNormal(r.Normal());
            entity = point;
        } else if (r.type == "LINE") {
            auto* line = new AcDbLine(r.Point(10), r.Point(11));
            line->setNormal(r.Normal());
            entity = line;
        } else if (r.type == "ARC") {
            const AcGeVector3d n = r.Normal();
            // An arc's centre is given in the plane of its normal and has to be carried to world
            // coordinates. POINT and LINE hold world coordinates and need no such step.
            entity = new AcDbArc(AcGeMatrix3d::planeToWorld(n) * r.Point(10), n, r.Number(40),
                                 r.Number(50) * kRadians, r.Number(51) * kRadians);
        } else if (r.type == "TEXT") {
            const AcGeVector3d n = r.Normal();
            auto* text = new AcDbText(AcGeMatrix3d::planeToWorld(n) * r.Point(10), Text(r, 1).c_str(),
                                      Named(m_db.textStyleTableId(), Text(r, 7, L"Standard")), r.Number(40),
                                      r.Number(50) * kRadians);
            text->setNormal(n);
            // Values outside the enumerations' range are brought to the nearest end, so a
            // horizontal mode of 5 becomes 2.
            text->setHorizontalMode(static_cast<AcDb::TextHorzMode>(std::clamp<long long>(r.Int(72), 0, 2)));
            text->setVerticalMode(static_cast<AcDb::TextVertMode>(std::clamp<long long>(r.Int(73), 0, 3)));
            // Asked after both modes are set, as they decide whether the second point counts. If
            // group 11 is missing, the insertion point takes its place.
            if (!text->isDefaultAlignment())
                text->setAlignmentPoint(AcGeMatrix3d::planeToWorld(n) * r.Point(11, r.Point(10)));
            entity = text;
        } else if (r.type == "MTEXT") {
            auto* mtext = new AcDbMText;
            std::string contents;
            // Long contents are spread over groups of code 3 with the rest in code 1. The bytes
            // are joined before decoding, so a character split between two pieces is read whole.
            for (const Group& g : r.groups)
                if (g.code == 3)
                    contents += g.value;
            if (const std::string_view* last = r.Find(1))
                contents += *last;
            mtext->setContents(DecodeDxfText(contents, m_utf8).c_str());
            mtext->setLocation(r.Point(10));
            mtext->setNormal(r.Normal());
            // A missing, zero or negative height leaves the one the new object has.
            if (r.Number(40) > 0.0)
                mtext->setTextHeight(r.Number(40));
            mtext->setWidth(std::max(0.0, r.Number(41)));
            mtext->setAttachment(static_cast<AcDbMText::AttachmentPoint>(std::clamp<long long>(r.Int(71, 1), 1, 9)));
            mtext->setTextStyle(Named(m_db.textStyleTableId(), Text(r, 7, L"Standard")));
            // A direction vector takes precedence over the rotation angle, which is read only
            // without it.
            if (r.Find(11)) {
                const AcGePoint3d d = r.Point(11);
                mtext->setDirection(AcGeVector3d(d.x, d.y, d.z));
            } else {
                mtext->setRotation(r.Number(50) * kRadians);
            }
            entity = mtext;
        } else if (r.type == "LWPOLYLINE") {
            auto* pline = new AcDbPolyline;
            pline->setNormal(r.Normal());
            pline->setElevation(r.Number(38));
            pline->setClosed((r.Int(70) & 1) != 0);
            int index = -1;
            AcGePoint2d p;
            double bulge = 0.0;
            double startWidth = 0.0;
            double endWidth = 0.0;
            // Adds the vertex collected so far, if there is one. It runs when the next vertex
            // begins and once more after the loop for the last.
            auto flush = [&] {
                if (index >= 0)
                    pline->addVertexAt(pline->numVerts(), p, bulge, startWidth, endWidth);
            };
            for (const Group& g : r.groups) {
                // Group 10 opens a vertex, and the groups after it describe that vertex. The
                // sequence 10=1, 20=2, 42=1, 10=5, 20=2 adds 1,2 with bulge 1 at the second group
                // 10 and 5,2 with bulge 0 after the loop.
                if (g.code == 10) {
                    flush();
                    ++index;
                    p = AcGePoint2d(Number(g.value, 0.0), 0.0);
                    // Reset so that widths and bulge do not carry over from the vertex before.
                    bulge = startWidth = endWidth = 0.0;
                } else if (index >= 0 && g.code == 20) {
                    p.y = Number(g.value, 0.0);
                } else if (index >= 0 && g.code == 40) {
                    startWidth = Number(g.value, 0.0);
                } else if (index >= 0 && g.code == 41) {
                    endWidth = Number(g.value, 0.0);
                } else if (index >= 0 && g.code == 42) {
                    bulge = Number(g.value, 0.0);
                }
            }
            flush();
            entity = pline;
        } else if (r.type == "POLYLINE") {
            const long long flags = r.Int(70);
            AcGePoint3dArray vertices;
            DxfRecord vertex;
            // Takes the vertices here whatever the polyline's kind, so that the main loop does not
            // meet them as records of their own. NextType is asked first so that another record
            // stays in the reader.
            while (more.NextType() == "VERTEX" && more.Next(vertex)) {
                // Flag 16 marks control points of a spline frame, which are not on the curve.
                if ((vertex.Int(70) & 16) == 0)
                    vertices.append(vertex.Point(10));
            }
            // The SEQEND may be missing, since Survey can drop one at the cut and keep the
            // polyline.
            if (more.NextType() == "SEQEND")
                more.Next(vertex);
            // Flag 8 marks a 3D polyline. Other kinds leave entity null, and the caller counts
            // them as skipped.
            if (flags & 8)
                entity = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, (flags & 1) != 0);
        } else if (r.type == "INSERT") {
            const AcGeVector3d n = r.Normal();
            // The block is looked up by name and not added; an unknown name passes a null id.
            auto* ref = new AcDbBlockReference(AcGeMatrix3d::planeToWorld(n) * r.Point(10),
                                               Named(m_db.blockTableId(), Text(r, 2)));
            ref->setNormal(n);
            ref->setRotation(r.Number(50) * kRadians);
            // A zero scale is passed over and the reference keeps the factor it was made with.
            if (r.Number(41, 1.0) != 0.0)
                ref->setScaleFactor(r.Number(41, 1.0));
            entity = ref;
        }
        if (!entity)
            return nullptr;
        entity->setLayer(Layer(Text(r, 8, L"0")));
        // A true colour takes precedence over a colour index. It is packed as red, green and blue
        // bytes: 16711680 is 0xFF0000 and gives 255, 0, 0.
        if (r.Find(420)) {
            const long long rgb = r.Int(420);
            AcCmColor color;
            color.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            entity->setColor(color);
        } else if (r.Find(62)) {
            // The sign is dropped and the number held to 0 to 256, where 0 stands for the block's
            // colour and 256 for the layer's.
            entity->setColorIndex(static_cast<Adesk::UInt16>(std::clamp<long long>(std::llabs(r.Int(62)), 0, 256)));
        }
        return entity;
    }

    // Takes over the entity: it is closed when the block accepts it and deleted in every other
    // case, so the caller must not use it afterwards.
    void Append(AcDbObjectId blockId, AcDbEntity* entity)
    {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) {
            delete entity;
            return;
        }
        if (block->appendAcDbEntity(entity) == Acad::eOk)
            entity->close();
        else
            delete entity;
        block->close();
    }

private:
    AcDbDatabase& m_db;
    bool m_utf8;
};

} // namespace
} // namespace dxf_reader

// Loads the file in pieces, checking line lengths on the way, and passes the text to FromText.
// Failure gives null and, if error is set, a message; running out of memory is caught here, also
// while the drawing is being built.
std::unique_ptr<AcDbDatabase> DxfReader::Read(const std::string& path, std::wstring* error, std::size_t* skipped,
                                              std::wstring* warning)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = L"cannot open " + string2wstring(path);
        return nullptr;
    }
    try {
        // The text once in memory: the records point into it while the drawing is built. A file's size is
        // known ahead; a pipe is read to its end. Lines are counted as they come, so that a line past the
        // bound (a file of no lines, a device that never ends one) is refused at once.
        constexpr std::size_t kPiece = std::size_t{1} << 16;
        std::string text;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // When the size cannot be told, this starts as true and the text simply grows as it is
        // read.
        bool reserved = static_cast<bool>(ec);
        // Where the line being read begins. It is kept across pieces, so a line that spans several
        // is measured whole.
        std::size_t lineStart = 0;
        std::size_t lines = 1;
        while (in) {
            const std::size_t at = text.size();
            text.resize(at + kPiece);
            in.read(text.data() + at, static_cast<std::streamsize>(kPiece));
            // A read may bring less than a full piece, so the unused room is cut off again.
            text.resize(at + static_cast<std::size_t>(in.gcount()));
            bool tooLong = false;
            for (std::size_t end = text.find('\n', at); end != std::string::npos && !tooLong;
                 end = text.find('\n', end + 1)) {
                // The carriage return of a line end does not count towards the length. The look
                // back also works when it was the last byte of the piece before.
                const bool crlf = end > lineStart && text[end - 1] == '\r';
                tooLong = end - lineStart - (crlf ? 1 : 0) > kMaxLineBytes;
                if (!tooLong) {
                    lineStart = end + 1;
                    ++lines;
                }
            }
            // The whole file's room once it shows lines.
            if (!reserved && lines > 1) {
                reserved = true;
                // One piece more than the size, because each round enlarges the text before it
                // reads. A file of 131072 bytes needs a third round to meet its end, and that one
                // asks for 196608.
                text.reserve(static_cast<std::size_t>(size) + kPiece);
            }
            // A line not ended yet may still lose a carriage return.
            if (tooLong || text.size() - lineStart > kMaxLineBytes + 1) {
                if (error)
                    *error = L"not a DXF file: line " + std::to_wstring(lines) + L" is longer than "
                             + std::to_wstring(kMaxLineBytes) + L" bytes";
                return nullptr;
            }
        }
        // Reaching the end of the file also stops the loop; bad() tells a real read error from it.
        if (in.bad()) {
            if (error)
                *error = L"cannot read " + string2wstring(path);
            return nullptr;
        }
        return FromText(text, error, skipped, warning);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = L"not enough memory to read " + string2wstring(path);
        return nullptr;
    } catch (const std::length_error&) {
        if (error)
            *error = L"not enough memory to read " + string2wstring(path);
        return nullptr;
    }
}

// Gives null with error set when Survey refuses the text; warning and skipped are then left
// untouched.
std::unique_ptr<AcDbDatabase> DxfReader::FromText(const std::string& text, std::wstring* error, std::size_t* skipped,
                                                  std::wstring* warning)
{
    using dxf_reader::DxfRecord;
    using dxf_reader::Group;
    dxf_reader::DxfSurvey survey;
    if (!dxf_reader::Survey(text, survey, error))
        return nullptr;
    // Also empties the caller's string for a whole file, as cut is empty then.
    if (warning)
        *warning = survey.cut;
    std::size_t skippedCount = 0;

    // The header first: the code page decides how every text reads. Its groups are name (9) and value pairs.
    bool utf8 = false;
    std::string_view clayer;
    std::string_view textstyle;
    double textsize = 0.0;
    // Below zero means that the header gave no units, so the database keeps its own.
    long long insunits = -1;
    std::string_view variable;
    for (const Group& g : survey.header) {
        if (g.code == 9) {
            variable = g.value;
            continue;
        }
        if (variable == "$ACADVER")
            utf8 = g.value >= "AC1021";
        else if (variable == "$CLAYER")
            clayer = g.value;
        else if (variable == "$TEXTSTYLE")
            textstyle = g.value;
        else if (variable == "$TEXTSIZE")
            textsize = dxf_reader::Number(g.value, 0.0);
        else if (variable == "$INSUNITS")
            insunits = dxf_reader::Int(g.value, 0);
    }

    auto db = std::make_unique<AcDbDatabase>();
    dxf_reader::Builder build(*db, utf8);
    std::string_view section;
    // Layer and linetype names are kept for the end, because a layer may be read before the
    // linetype it names.
    std::vector<std::pair<std::wstring, std::wstring>> layerLinetypes;
    AcDbObjectId block;
    bool blockIsLayout = false;
    dxf_reader::RecordReader records(text, survey.records);
    DxfRecord r;
    while (records.Next(r)) {
        if (r.type == "SECTION") {
            // The name is a view into the text, not into r, so it stays good while r is filled
            // with later records.
            section = r.Find(2) ? *r.Find(2) : "";
            continue;
        }
        if (r.type == "ENDSEC") {
            section = {};
            continue;
        }
        if (r.type == "EOF")
            break;
        if (section == "TABLES") {
            if (r.type == "LTYPE") {
                build.Upsert<AcDbLinetypeTableRecord>(db->linetypeTableId(), build.Text(r, 2),
                                                      [&](AcDbLinetypeTableRecord& lt) {
                                                          lt.setComments(build.Text(r, 3).c_str());
                                                      });
            } else if (r.type == "LAYER") {
                const std::wstring name = build.Text(r, 2);
                const long long flags = r.Int(70);
                const long long color = r.Int(62, 7);
                build.Upsert<AcDbLayerTableRecord>(db->layerTableId(), name, [&](AcDbLayerTableRecord& layer) {
                    layer.setIsFrozen(flags & 1);
                    layer.setVPDFLT(flags & 2);
                    layer.setIsLocked(flags & 4);
                    // A negative colour number means that the layer is off: -3 gives colour 3,
                    // switched off.
                    layer.setIsOff(color < 0);
                    AcCmColor c;
                    c.setColorIndex(static_cast<Adesk::UInt16>(std::clamp<long long>(std::llabs(color), 1, 255)));
                    // Set after the index, so a true colour replaces it.
                    if (r.Find(420)) {
                        const long long rgb = r.Int(420);
                        c.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
                    }
                    layer.setColor(c);
                });
                layerLinetypes.emplace_back(name, build.Text(r, 6, L"Continuous"));
            } else if (r.type == "STYLE") {
                build.Upsert<AcDbTextStyleTableRecord>(db->textStyleTableId(), build.Text(r, 2),
                                                       [&](AcDbTextStyleTableRecord& style) {
                                                           style.setTextSize(std::max(0.0, r.Number(40)));
                                                           style.setFileName(build.Text(r, 3, L"txt").c_str());
                                                       });
            } else if (r.type == "BLOCK_RECORD") {
                // Makes the blocks empty ahead of the BLOCKS section, so an INSERT inside one
                // block can find another that is defined further on.
                build.Upsert<AcDbBlockTableRecord>(db->blockTableId(), build.Text(r, 2), [](AcDbBlockTableRecord&) {});
            }
            continue;
        }
        if (section == "BLOCKS") {
            if (r.type == "BLOCK") {
                const std::wstring name = build.Text(r, 2);
                // Fills in the base point of a block that BLOCK_RECORD may have made already.
                block = build.Upsert<AcDbBlockTableRecord>(db->blockTableId(), name,
                                                           [&](AcDbBlockTableRecord& b) { b.setOrigin(r.Point(10)); });
                const auto* record = AcDbBlockTableRecord::cast(db->peekObject(block));
                // Entities inside a layout's block are counted as skipped here; those of model
                // space come from the ENTITIES section. A block that could not be made is treated
                // the same way.
                blockIsLayout = !record || record->isLayout();
            } else if (r.type == "ENDBLK") {
                // Records between ENDBLK and the next BLOCK have no block to go to and count as
                // skipped.
                block = AcDbObjectId::kNull;
            } else if (!block.isNull() && !blockIsLayout) {
                // records is passed along so that a POLYLINE can take its vertices; the next turn
                // of this loop then goes on behind them.
                if (AcDbEntity* entity = build.Entity(r, records))
                    build.Append(block, entity);
                else
                    ++skippedCount;
            } else {
                ++skippedCount;
            }
            continue;
        }
        if (section == "ENTITIES") {
            // Group 67 with value 1 marks an entity of paper space, while this section fills model
            // space.
            if (r.Int(67) == 1) {
                ++skippedCount;
                continue;
            }
            if (AcDbEntity* entity = build.Entity(r, records))
                build.Append(db->modelSpaceId(), entity);
            else
                ++skippedCount;
        }
    }
    // Every LTYPE has been read by now. A linetype that is still unknown becomes the continuous
    // one, and a layer that cannot be opened is passed over.
    for (const auto& [layerName, linetypeName] : layerLinetypes) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, build.Named(db->layerTableId(), layerName), AcDb::kForWrite) != Acad::eOk)
            continue;
        AcDbObjectId linetype = build.Named(db->linetypeTableId(), linetypeName);
        layer->setLinetypeObjectId(linetype.isNull() ? db->continuousLinetype() : linetype);
        layer->close();
    }
    // Follows the tables and the entities, so that the layer can be found by its name.
    if (!clayer.empty())
        db->setClayer(build.Named(db->layerTableId(), DecodeDxfText(clayer, utf8)));
    if (!textstyle.empty())
        db->setTextstyle(build.Named(db->textStyleTableId(), DecodeDxfText(textstyle, utf8)));
    // Zero stands for a missing or unreadable value, and the database then keeps its own size.
    if (textsize > 0.0)
        db->setTextsize(textsize);
    // Unit numbers outside 0 to 20 are ignored, which also covers the -1 for a header without
    // them.
    if (insunits >= 0 && insunits <= 20)
        db->setInsunits(static_cast<Adesk::Int16>(insunits));
    if (skipped)
        *skipped = skippedCount;
    return db;
}

} // namespace cadhost
