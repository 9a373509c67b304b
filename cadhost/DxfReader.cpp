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
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

namespace cadhost {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

struct Group {
    int code;
    std::string value;
};

// One record of the file: the groups from one code-0 group to the next.
struct DxfRecord {
    std::string type;
    std::vector<Group> groups;
    // Where its code-0 group stands.
    std::size_t line = 0;

    const std::string* Find(int code) const
    {
        for (const Group& g : groups)
            if (g.code == code)
                return &g.value;
        return nullptr;
    }
    double Number(int code, double fallback = 0.0) const
    {
        const std::string* v = Find(code);
        if (!v)
            return fallback;
        double value = fallback;
        const char* first = v->data();
        const char* last = first + v->size();
        while (first < last && *first == ' ')
            ++first;
        if (first < last && *first == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        return ec == std::errc() && std::isfinite(value) ? value : fallback;
    }
    long long Int(int code, long long fallback = 0) const { return std::llround(Number(code, static_cast<double>(fallback))); }
    AcGePoint3d Point(int code, const AcGePoint3d& fallback = AcGePoint3d::kOrigin) const
    {
        return {Number(code, fallback.x), Number(code + 10, fallback.y), Number(code + 20, fallback.z)};
    }
    AcGeVector3d Normal() const
    {
        const AcGePoint3d n = Point(210, AcGePoint3d(0, 0, 1));
        const AcGeVector3d v(n.x, n.y, n.z);
        return v.isZeroLength() ? AcGeVector3d::kZAxis : v.normal();
    }
};

// Where a file cut short ends: its last line, and whether the end falls inside the last record (else on the
// group code that starts the next one).
struct DxfEnd {
    std::size_t line = 0;
    bool inRecord = true;
};

// The records up to EOF. A file that ends before EOF (cut short) gives the records read so far and where it
// ends; cutAt.line is 0 for a whole file.
bool ParseGroups(const std::string& text, std::vector<DxfRecord>& records, DxfEnd& cutAt, std::wstring* error)
{
    std::istringstream in(text);
    std::string codeLine;
    std::string value;
    std::size_t lineNumber = 0;
    bool ended = false;
    while (std::getline(in, codeLine)) {
        ++lineNumber;
        if (!codeLine.empty() && codeLine.back() == '\r')
            codeLine.pop_back();
        const std::size_t start = codeLine.find_first_not_of(' ');
        if (start == std::string::npos && in.peek() == EOF)
            break;
        int code = 0;
        const char* first = codeLine.data() + (start == std::string::npos ? codeLine.size() : start);
        const char* last = codeLine.data() + codeLine.size();
        const auto [ptr, ec] = std::from_chars(first, last, code);
        if (ec != std::errc() || ptr != last) {
            if (error)
                *error = L"not a DXF file (line " + std::to_wstring(lineNumber) + L")";
            return false;
        }
        if (!std::getline(in, value)) {
            // The file ends between a group code and its value.
            cutAt.inRecord = code != 0;
            break;
        }
        ++lineNumber;
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (code == 0) {
            records.push_back(DxfRecord{value, {}, lineNumber - 1});
            if (value == "EOF") {
                ended = true;
                break;
            }
        } else if (records.empty()) {
            if (error)
                *error = L"not a DXF file";
            return false;
        } else {
            records.back().groups.push_back(Group{code, value});
        }
    }
    if (records.empty()) {
        if (error)
            *error = L"not a DXF file";
        return false;
    }
    cutAt.line = ended ? 0 : std::max<std::size_t>(lineNumber, 1);
    return true;
}

// Leaves out of a file cut short the record that may be cut and a polyline whose vertices run to the cut
// (only SEQEND tells that they are all there): what is left was read whole. The words for the user.
std::wstring LeaveOutCut(std::vector<DxfRecord>& records, const DxfEnd& cutAt)
{
    std::size_t from = cutAt.inRecord ? records.size() - 1 : records.size();
    // The record cut may be a vertex whose type is cut too: only a whole SEQEND ends the vertices.
    std::size_t start = from;
    while (start > 0 && records[start - 1].type == "VERTEX")
        --start;
    const bool verticesEnded = from < records.size() && records[from].type == "SEQEND";
    if (start > 0 && records[start - 1].type == "POLYLINE" && !verticesEnded)
        from = start - 1;
    std::wstring words = L"the file ends at line " + std::to_wstring(cutAt.line) + L" without EOF";
    if (from == records.size())
        return words;
    const DxfRecord& first = records[from];
    words += L"; " + string2wstring(first.type) + L" from line " + std::to_wstring(first.line)
             + L" may be cut and was left out";
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(from), records.end());
    return words;
}

class Builder {
public:
    Builder(AcDbDatabase& db, bool utf8) : m_db(db), m_utf8(utf8) {}

    std::wstring Text(const DxfRecord& r, int code, const wchar_t* fallback = L"") const
    {
        const std::string* v = r.Find(code);
        return v ? DecodeDxfText(*v, m_utf8) : fallback;
    }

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
            if (table->add(id, record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
        return id;
    }

    AcDbObjectId Named(AcDbObjectId tableId, const std::wstring& name) const
    {
        AcDbObjectId id;
        if (const auto* table = AcDbSymbolTable::cast(m_db.peekObject(tableId)))
            table->getAt(name.c_str(), id);
        return id;
    }

    template <typename Record_, typename Fill>
    void Upsert(AcDbObjectId tableId, const std::wstring& name, Fill fill)
    {
        if (name.empty())
            return;
        AcDbSymbolTable* table = nullptr;
        if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk)
            return;
        Record_* record = nullptr;
        AcDbObjectId id;
        if (table->getAt(name.c_str(), id) == Acad::eOk) {
            if (acdbOpenObject(record, id, AcDb::kForWrite) == Acad::eOk) {
                fill(*record);
                record->close();
            }
        } else {
            record = new Record_;
            record->setName(name.c_str());
            fill(*record);
            if (table->add(record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
    }

    // The entity of one record (for POLYLINE the following VERTEX records are taken too); null for kinds
    // the reader skips.
    AcDbEntity* Entity(const std::vector<DxfRecord>& records, std::size_t& i)
    {
        const DxfRecord& r = records[i];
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
            entity = new AcDbArc(AcGeMatrix3d::planeToWorld(n) * r.Point(10), n, r.Number(40),
                                 r.Number(50) * kRadians, r.Number(51) * kRadians);
        } else if (r.type == "TEXT") {
            const AcGeVector3d n = r.Normal();
            auto* text = new AcDbText(AcGeMatrix3d::planeToWorld(n) * r.Point(10), Text(r, 1).c_str(),
                                      Named(m_db.textStyleTableId(), Text(r, 7, L"Standard")), r.Number(40),
                                      r.Number(50) * kRadians);
            text->setNormal(n);
            entity = text;
        } else if (r.type == "MTEXT") {
            auto* mtext = new AcDbMText;
            std::string contents;
            for (const Group& g : r.groups)
                if (g.code == 3)
                    contents += g.value;
            if (const std::string* last = r.Find(1))
                contents += *last;
            mtext->setContents(DecodeDxfText(contents, m_utf8).c_str());
            mtext->setLocation(r.Point(10));
            mtext->setNormal(r.Normal());
            if (r.Number(40) > 0.0)
                mtext->setTextHeight(r.Number(40));
            mtext->setWidth(std::max(0.0, r.Number(41)));
            mtext->setAttachment(static_cast<AcDbMText::AttachmentPoint>(std::clamp<long long>(r.Int(71, 1), 1, 9)));
            mtext->setTextStyle(Named(m_db.textStyleTableId(), Text(r, 7, L"Standard")));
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
            auto flush = [&] {
                if (index >= 0)
                    pline->addVertexAt(pline->numVerts(), p, bulge, startWidth, endWidth);
            };
            for (const Group& g : r.groups) {
                DxfRecord one{"", {g}};
                if (g.code == 10) {
                    flush();
                    ++index;
                    p = AcGePoint2d(one.Number(10), 0.0);
                    bulge = startWidth = endWidth = 0.0;
                } else if (index >= 0 && g.code == 20) {
                    p.y = one.Number(20);
                } else if (index >= 0 && g.code == 40) {
                    startWidth = one.Number(40);
                } else if (index >= 0 && g.code == 41) {
                    endWidth = one.Number(41);
                } else if (index >= 0 && g.code == 42) {
                    bulge = one.Number(42);
                }
            }
            flush();
            entity = pline;
        } else if (r.type == "POLYLINE") {
            const long long flags = r.Int(70);
            AcGePoint3dArray vertices;
            while (i + 1 < records.size() && records[i + 1].type == "VERTEX") {
                ++i;
                if ((records[i].Int(70) & 16) == 0)
                    vertices.append(records[i].Point(10));
            }
            if (i + 1 < records.size() && records[i + 1].type == "SEQEND")
                ++i;
            if (flags & 8)
                entity = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, (flags & 1) != 0);
        } else if (r.type == "INSERT") {
            const AcGeVector3d n = r.Normal();
            auto* ref = new AcDbBlockReference(AcGeMatrix3d::planeToWorld(n) * r.Point(10),
                                               Named(m_db.blockTableId(), Text(r, 2)));
            ref->setNormal(n);
            ref->setRotation(r.Number(50) * kRadians);
            if (r.Number(41, 1.0) != 0.0)
                ref->setScaleFactor(r.Number(41, 1.0));
            entity = ref;
        }
        if (!entity)
            return nullptr;
        entity->setLayer(Layer(Text(r, 8, L"0")));
        if (r.Find(420)) {
            const long long rgb = r.Int(420);
            AcCmColor color;
            color.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            entity->setColor(color);
        } else if (r.Find(62)) {
            entity->setColorIndex(static_cast<Adesk::UInt16>(std::clamp<long long>(std::llabs(r.Int(62)), 0, 256)));
        }
        return entity;
    }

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

std::unique_ptr<AcDbDatabase> DxfReader::Read(const std::string& path, std::wstring* error, std::size_t* skipped,
                                              std::wstring* warning)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = L"cannot open " + string2wstring(path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), error, skipped, warning);
}

std::unique_ptr<AcDbDatabase> DxfReader::FromText(const std::string& text, std::wstring* error, std::size_t* skipped,
                                                  std::wstring* warning)
{
    std::vector<DxfRecord> records;
    DxfEnd cutAt;
    if (!ParseGroups(text, records, cutAt, error))
        return nullptr;
    std::wstring cut;
    if (cutAt.line != 0) {
        cut = LeaveOutCut(records, cutAt);
        if (records.empty()) {
            if (error)
                *error = L"not a DXF file: " + cut;
            return nullptr;
        }
    }
    if (warning)
        *warning = cut;
    std::size_t skippedCount = 0;

    // The header first: the code page decides how every text reads.
    bool utf8 = false;
    std::string clayer;
    std::string textstyle;
    double textsize = 0.0;
    long long insunits = -1;
    for (const DxfRecord& r : records) {
        if (r.type != "SECTION" || !r.Find(2) || *r.Find(2) != "HEADER")
            continue;
        // The header is one record: its groups are name (9) and value pairs.
        std::string name;
        for (const Group& g : r.groups) {
            if (g.code == 9) {
                name = g.value;
                continue;
            }
            DxfRecord one{"", {g}};
            if (name == "$ACADVER")
                utf8 = g.value >= "AC1021";
            else if (name == "$CLAYER")
                clayer = g.value;
            else if (name == "$TEXTSTYLE")
                textstyle = g.value;
            else if (name == "$TEXTSIZE")
                textsize = one.Number(g.code);
            else if (name == "$INSUNITS")
                insunits = one.Int(g.code);
        }
        break;
    }

    auto db = std::make_unique<AcDbDatabase>();
    Builder build(*db, utf8);
    std::string section;
    std::string table;
    std::vector<std::pair<std::wstring, std::wstring>> layerLinetypes;
    AcDbObjectId block;
    bool blockIsLayout = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DxfRecord& r = records[i];
        if (r.type == "SECTION") {
            section = r.Find(2) ? *r.Find(2) : "";
            continue;
        }
        if (r.type == "ENDSEC") {
            section.clear();
            continue;
        }
        if (r.type == "EOF")
            break;
        if (section == "TABLES") {
            if (r.type == "TABLE") {
                table = r.Find(2) ? *r.Find(2) : "";
            } else if (r.type == "LTYPE") {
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
                    layer.setIsOff(color < 0);
                    AcCmColor c;
                    c.setColorIndex(static_cast<Adesk::UInt16>(std::clamp<long long>(std::llabs(color), 1, 255)));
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
                build.Upsert<AcDbBlockTableRecord>(db->blockTableId(), build.Text(r, 2), [](AcDbBlockTableRecord&) {});
            }
            continue;
        }
        if (section == "BLOCKS") {
            if (r.type == "BLOCK") {
                const std::wstring name = build.Text(r, 2);
                build.Upsert<AcDbBlockTableRecord>(db->blockTableId(), name,
                                                   [&](AcDbBlockTableRecord& b) { b.setOrigin(r.Point(10)); });
                block = build.Named(db->blockTableId(), name);
                const auto* record = AcDbBlockTableRecord::cast(db->peekObject(block));
                blockIsLayout = !record || record->isLayout();
            } else if (r.type == "ENDBLK") {
                block = AcDbObjectId::kNull;
            } else if (!block.isNull() && !blockIsLayout) {
                if (AcDbEntity* entity = build.Entity(records, i))
                    build.Append(block, entity);
                else
                    ++skippedCount;
            } else {
                ++skippedCount;
            }
            continue;
        }
        if (section == "ENTITIES") {
            if (r.Int(67) == 1) {
                ++skippedCount;
                continue;
            }
            if (AcDbEntity* entity = build.Entity(records, i))
                build.Append(db->modelSpaceId(), entity);
            else
                ++skippedCount;
        }
    }
    for (const auto& [layerName, linetypeName] : layerLinetypes) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, build.Named(db->layerTableId(), layerName), AcDb::kForWrite) != Acad::eOk)
            continue;
        AcDbObjectId linetype = build.Named(db->linetypeTableId(), linetypeName);
        layer->setLinetypeObjectId(linetype.isNull() ? db->continuousLinetype() : linetype);
        layer->close();
    }
    if (!clayer.empty())
        db->setClayer(build.Named(db->layerTableId(), DecodeDxfText(clayer, utf8)));
    if (!textstyle.empty())
        db->setTextstyle(build.Named(db->textStyleTableId(), DecodeDxfText(textstyle, utf8)));
    if (textsize > 0.0)
        db->setTextsize(textsize);
    if (insunits >= 0 && insunits <= 20)
        db->setInsunits(static_cast<Adesk::Int16>(insunits));
    if (skipped)
        *skipped = skippedCount;
    return db;
}

} // namespace cadhost
