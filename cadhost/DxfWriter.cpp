/*
 * Turns a drawing database into the text of an ASCII DXF file and puts that text on disk. The
 * sections after the header are built first, because building them hands out new handles and the
 * header has to name the first one still free. The header is then made separately and set in
 * front. An Output object carries the growing text and the handle counter through all the helpers,
 * which write group by group in file order, so the order of calls is the order of the file. The
 * database is only read: erased records and entities are passed over, and its own handle seed
 * stays as it was.
 */
#include "cadhost/DxfWriter.h"

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/DxfText.h"
#include "cadhost/NameFold.h"
#include "cadhost/PointText.h"
#include "core/util/KaTextCodec.h"
#include "platform/AsideFile.h"

#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <system_error>

namespace cadhost {
namespace {

// Angles are held in radians and written in degrees, so pi / 2 comes out as 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Collects the group pairs of one stretch of the file and counts up the handles given out for it.
// It keeps a reference to the database, which must outlive it. The starting handle must lie above
// each handle in use in the database, or a new one could repeat an existing one.
class Output {
public:
    Output(const AcDbDatabase& db, Adesk::UInt64 nextHandle) : m_db(db), m_next(nextHandle) {}

    // Writes one group as two lines, the code and the value. The value goes out unchecked, so it
    // must contain no line break, or each later line would be taken for the wrong half of a pair.
    // Names and contents from the drawing therefore go through Text, which escapes them.
    void Pair(int code, const std::string& value)
    {
        char buffer[16]; // room for any int
        std::snprintf(buffer, sizeof buffer, "%3d", code);
        m_text << buffer << '\n' << value << '\n';
    }
    void Text(int code, const std::wstring& value) { Pair(code, EncodeDxfText(value)); }
    void Number(int code, double value) { Pair(code, FormatNumber(value)); }
    void Int(int code, long long value) { Pair(code, std::to_string(value)); }
    // Handles are written in hexadecimal without a prefix: 255 becomes FF. The 16 digits of the
    // largest value and the terminator fit the buffer.
    void Handle(int code, Adesk::UInt64 handle)
    {
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(handle));
        Pair(code, buffer);
    }
    // The three coordinates use codes 10 apart: code 10 gives 10, 20 and 30, and code 210 gives
    // 210, 220 and 230.
    void Point(int code, const AcGePoint3d& p)
    {
        Number(code, p.x);
        Number(code + 10, p.y);
        Number(code + 20, p.z);
    }
    void Vector(int code, const AcGeVector3d& v) { Point(code, AcGePoint3d(v.x, v.y, v.z)); }
    // A handle for what only the file has (table records the drawing lacks, block ends, vertices).
    Adesk::UInt64 NewHandle() { return m_next++; }
    Adesk::UInt64 NextHandle() const { return m_next; }
    std::string Take() { return m_text.str(); }

    const AcDbDatabase& Db() const { return m_db; }
    // The file refers to layers, styles, linetypes and blocks by name, so an id is resolved here.
    // The fallback is used when the id leads to no symbol table record.
    std::wstring RecordName(AcDbObjectId id, const wchar_t* fallback) const
    {
        const auto* record = AcDbSymbolTableRecord::cast(m_db.peekObject(id));
        return record ? record->name() : fallback;
    }
    // Gives 0 when the id leads to no object; Body uses this for the tables that already have a
    // handle in the drawing.
    Adesk::UInt64 HandleOf(AcDbObjectId id) const
    {
        const AcDbObject* object = m_db.peekObject(id);
        return object ? object->objectHandle().value() : 0;
    }

private:
    const AcDbDatabase& m_db;
    Adesk::UInt64 m_next;
    std::ostringstream m_text;
};

// Gathers the live records of one table in table order, leaving out erased ones and those of
// another type. Callers take the table's count from this list and then write the same list, so the
// two agree. A missing table gives an empty list.
template <typename Record>
std::vector<const Record*> Records(const AcDbDatabase& db, AcDbObjectId tableId)
{
    std::vector<const Record*> records;
    const auto* table = AcDbSymbolTable::cast(db.peekObject(tableId));
    if (!table)
        return records;
    for (AcDbObjectId id : table->recordIds()) {
        const auto* record = Record::cast(db.peekObject(id));
        if (record && !record->isErased())
            records.push_back(record);
    }
    return records;
}

// Opens a table; the caller writes exactly count records after it and then the ENDTAB. The owner
// handle is 0 because a table belongs to no other object in the file.
void TableStart(Output& out, const char* name, Adesk::UInt64 handle, std::size_t count)
{
    out.Pair(0, "TABLE");
    out.Pair(2, name);
    out.Handle(5, handle);
    out.Handle(330, 0);
    out.Pair(100, "AcDbSymbolTable");
    out.Int(70, static_cast<long long>(count));
}

// Writes what all table records begin with; the caller adds the name and the other groups. The
// table argument must be the handle given to TableStart, since it names the owner. DIMSTYLE passes
// 105 as handleCode, because the format keeps that record's handle there and not under 5.
void RecordStart(Output& out, const char* type, Adesk::UInt64 handle, Adesk::UInt64 table, const char* subclass,
                 int handleCode = 5)
{
    out.Pair(0, type);
    out.Handle(handleCode, handle);
    out.Handle(330, table);
    out.Pair(100, "AcDbSymbolTableRecord");
    out.Pair(100, subclass);
}

// Writes the groups common to all entities, up to the point where the caller adds its own subclass
// marker. A null entity, as for BLOCK and ENDBLK, gives layer 0 and no colour.
void EntityStart(Output& out, const char* type, Adesk::UInt64 handle, Adesk::UInt64 owner, const AcDbEntity* entity,
                 bool paperSpace)
{
    out.Pair(0, type);
    out.Handle(5, handle);
    out.Handle(330, owner);
    out.Pair(100, "AcDbEntity");
    if (paperSpace)
        out.Int(67, 1);
    out.Text(8, entity ? out.RecordName(entity->layerId(), L"0") : L"0");
    if (entity) {
        const AcCmColor color = entity->color();
        // A true colour also gets index 7, for readers that know only the indexed colours. A
        // colour by layer writes nothing, because that is what DXF assumes when group 62 is
        // absent.
        if (color.isByColor()) {
            out.Int(62, 7);
            out.Int(420, color.rgb());
        } else if (!color.isByLayer()) {
            out.Int(62, color.colorIndex());
        }
    }
}

// Tries the known entity types one after another and writes the first that matches; an entity of
// another type adds nothing to the file. The owner is the handle of the block that holds the
// entity. Directions are written as group 210, which for points and lines is left out when it is
// the Z axis, the format's default.
void WriteEntity(Output& out, const AcDbEntity* entity, Adesk::UInt64 owner)
{
    const Adesk::UInt64 handle = entity->objectHandle().value();
    if (const auto* point = AcDbPoint::cast(entity)) {
        EntityStart(out, "POINT", handle, owner, entity, false);
        out.Pair(100, "AcDbPoint");
        out.Point(10, point->position());
        if (!point->normal().isEqualTo(AcGeVector3d::kZAxis))
            out.Vector(210, point->normal());
    } else if (const auto* line = AcDbLine::cast(entity)) {
        EntityStart(out, "LINE", handle, owner, entity, false);
        out.Pair(100, "AcDbLine");
        out.Point(10, line->startPoint());
        out.Point(11, line->endPoint());
        if (!line->normal().isEqualTo(AcGeVector3d::kZAxis))
            out.Vector(210, line->normal());
    } else if (const auto* arc = AcDbArc::cast(entity)) {
        EntityStart(out, "ARC", handle, owner, entity, false);
        out.Pair(100, "AcDbCircle");
        // DXF gives an arc's centre in the plane coordinates of its normal, not in world
        // coordinates, so it is turned first. With the normal along Z both are the same. LINE and
        // POINT above stay in world coordinates.
        out.Point(10, AcGeMatrix3d::worldToPlane(arc->normal()) * arc->center());
        out.Number(40, arc->radius());
        out.Vector(210, arc->normal());
        out.Pair(100, "AcDbArc");
        out.Number(50, arc->startAngle() * kDegrees);
        out.Number(51, arc->endAngle() * kDegrees);
    } else if (const auto* text = AcDbText::cast(entity)) {
        EntityStart(out, "TEXT", handle, owner, entity, false);
        out.Pair(100, "AcDbText");
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(text->normal());
        out.Point(10, toPlane * text->position());
        // A height of zero or less means the text has none of its own, so the drawing's current
        // text size is written instead.
        out.Number(40, text->height() > 0.0 ? text->height() : out.Db().textsize());
        out.Text(1, text->textString());
        if (text->rotation() != 0.0)
            out.Number(50, text->rotation() * kDegrees);
        out.Text(7, out.RecordName(text->textStyle(), L"Standard"));
        if (text->horizontalMode() != AcDb::kTextLeft)
            out.Int(72, text->horizontalMode());
        // The second point goes out just for text with another than the default alignment, and in
        // the same plane coordinates as the first.
        if (!text->isDefaultAlignment())
            out.Point(11, toPlane * text->alignmentPoint());
        out.Vector(210, text->normal());
        // The marker is repeated on purpose: the format puts the vertical mode in a second
        // AcDbText part, after the normal.
        out.Pair(100, "AcDbText");
        if (text->verticalMode() != AcDb::kTextBase)
            out.Int(73, text->verticalMode());
    } else if (const auto* mtext = AcDbMText::cast(entity)) {
        EntityStart(out, "MTEXT", handle, owner, entity, false);
        out.Pair(100, "AcDbMText");
        // Unlike TEXT, the insertion point of MTEXT is in world coordinates, so no plane matrix is
        // applied.
        out.Point(10, mtext->location());
        out.Number(40, mtext->textHeight() > 0.0 ? mtext->textHeight() : out.Db().textsize());
        out.Number(41, mtext->width());
        out.Int(71, mtext->attachment());
        out.Int(72, 1);
        // Contents in pieces of at most 250 bytes, never splitting one character's encoding.
        const std::wstring contents = mtext->contents();
        std::string piece;
        for (wchar_t c : contents) {
            const std::string encoded = EncodeDxfText(std::wstring_view(&c, 1));
            // The piece is written before it would pass the limit: with 248 bytes gathered, a
            // 7-byte \U+ escape would make 255, so the 248 go out and the escape starts the next
            // piece. A single character encodes to at most 14 bytes, so an empty piece is never
            // written here.
            if (piece.size() + encoded.size() > 250) {
                out.Pair(3, piece);
                piece.clear();
            }
            piece += encoded;
        }
        // The last piece takes code 1, which ends the run of 3s. It is written even when empty, so
        // empty contents still give their group.
        out.Pair(1, piece);
        out.Text(7, out.RecordName(mtext->textStyle(), L"Standard"));
        out.Vector(210, mtext->normal());
        out.Vector(11, mtext->direction());
    } else if (const auto* pline = AcDbPolyline::cast(entity)) {
        EntityStart(out, "LWPOLYLINE", handle, owner, entity, false);
        out.Pair(100, "AcDbPolyline");
        out.Int(90, pline->numVerts());
        out.Int(70, pline->isClosed() ? 1 : 0);
        out.Number(38, pline->elevation());
        for (unsigned int i = 0; i < pline->numVerts(); ++i) {
            AcGePoint2d p;
            double bulge = 0.0;
            double startWidth = 0.0;
            double endWidth = 0.0;
            pline->getPointAt(i, p);
            pline->getBulgeAt(i, bulge);
            pline->getWidthsAt(i, startWidth, endWidth);
            // Each vertex begins with its group 10, and the widths and bulge that follow belong to
            // it until the next 10. They must therefore stay behind the point.
            out.Number(10, p.x);
            out.Number(20, p.y);
            // Both widths are written if either is non-zero; leaving them out means zero, as with
            // the bulge below.
            if (startWidth != 0.0 || endWidth != 0.0) {
                out.Number(40, startWidth);
                out.Number(41, endWidth);
            }
            if (bulge != 0.0)
                out.Number(42, bulge);
        }
        out.Vector(210, pline->normal());
    } else if (const auto* poly3d = AcDb3dPolyline::cast(entity)) {
        EntityStart(out, "POLYLINE", handle, owner, entity, false);
        out.Pair(100, "AcDb3dPolyline");
        out.Int(66, 1);
        out.Point(10, AcGePoint3d::kOrigin);
        // An open polyline gets 8 and a closed one 9; closing is told by this flag alone, not by
        // repeating the first vertex.
        out.Int(70, 8 | (poly3d->isClosed() ? 1 : 0));
        for (int i = 0; i < poly3d->numVerts(); ++i) {
            // A vertex is a record of its own in the file but has no object in the drawing, so it
            // gets a new handle. It is owned by the polyline and takes over its layer and colour.
            EntityStart(out, "VERTEX", out.NewHandle(), handle, entity, false);
            out.Pair(100, "AcDbVertex");
            out.Pair(100, "AcDb3dPolylineVertex");
            out.Point(10, poly3d->vertexAt(i));
            out.Int(70, 32);
        }
        // Ends the run of vertices and must follow them even when there are none, or a reader
        // would go on looking for more.
        EntityStart(out, "SEQEND", out.NewHandle(), handle, entity, false);
    } else if (const auto* ref = AcDbBlockReference::cast(entity)) {
        EntityStart(out, "INSERT", handle, owner, entity, false);
        out.Pair(100, "AcDbBlockReference");
        out.Text(2, out.RecordName(ref->blockTableRecord(), L"*Model_Space"));
        // Like the centre of an arc, the position is given in the plane coordinates of the normal.
        out.Point(10, AcGeMatrix3d::worldToPlane(ref->normal()) * ref->position());
        // The reference has one scale factor, which is repeated for the three axes.
        out.Number(41, ref->scaleFactor());
        out.Number(42, ref->scaleFactor());
        out.Number(43, ref->scaleFactor());
        if (ref->rotation() != 0.0)
            out.Number(50, ref->rotation() * kDegrees);
        out.Vector(210, ref->normal());
    }
}

void WriteEntities(Output& out, const AcDbBlockTableRecord* block)
{
    for (AcDbObjectId id : block->entityIds()) {
        const auto* entity = AcDbEntity::cast(out.Db().peekObject(id));
        if (entity && !entity->isErased())
            WriteEntity(out, entity, block->objectHandle().value());
    }
}

// Writes all sections after the header and returns them as one text. Tables come before blocks and
// entities, so that a name is defined before it is used. Tables the drawing has keep their
// handles; the others get new ones, and so the counter in out must be read only after this has
// returned.
std::string Body(Output& out)
{
    const AcDbDatabase& db = out.Db();
    out.Pair(0, "SECTION");
    out.Pair(2, "CLASSES");
    out.Pair(0, "ENDSEC");
    out.Pair(0, "SECTION");
    out.Pair(2, "TABLES");

    // Viewports: the one active viewport, looking down.
    const Adesk::UInt64 vportTable = out.NewHandle();
    TableStart(out, "VPORT", vportTable, 1);
    RecordStart(out, "VPORT", out.NewHandle(), vportTable, "AcDbViewportTableRecord");
    out.Pair(2, "*Active");
    out.Int(70, 0);
    out.Number(10, 0);
    out.Number(20, 0);
    out.Number(11, 1);
    out.Number(21, 1);
    out.Number(12, 0);
    out.Number(22, 0);
    out.Number(16, 0);
    out.Number(26, 0);
    out.Number(36, 1);
    out.Number(40, 10);
    out.Number(41, 1);
    out.Pair(0, "ENDTAB");

    const auto linetypes = Records<AcDbLinetypeTableRecord>(db, db.linetypeTableId());
    const Adesk::UInt64 ltypeTable = out.HandleOf(db.linetypeTableId());
    // Layers below may fall back to Continuous, so a drawing without that linetype gets it added.
    // The count in the table head grows by the same one.
    bool hasContinuous = false;
    for (const auto* lt : linetypes)
        hasContinuous = hasContinuous || SameName(lt->name(), L"Continuous");
    TableStart(out, "LTYPE", ltypeTable, linetypes.size() + (hasContinuous ? 0 : 1));
    auto writeLinetype = [&](Adesk::UInt64 handle, const std::wstring& name, const std::wstring& comments) {
        RecordStart(out, "LTYPE", handle, ltypeTable, "AcDbLinetypeTableRecord");
        out.Text(2, name);
        out.Int(70, 0);
        out.Text(3, comments);
        out.Int(72, 65);
        out.Int(73, 0);
        out.Number(40, 0);
    };
    for (const auto* lt : linetypes)
        writeLinetype(lt->objectHandle().value(), lt->name(), lt->comments());
    if (!hasContinuous)
        writeLinetype(out.NewHandle(), L"Continuous", L"Solid line");
    out.Pair(0, "ENDTAB");

    const auto layers = Records<AcDbLayerTableRecord>(db, db.layerTableId());
    const Adesk::UInt64 layerTable = out.HandleOf(db.layerTableId());
    TableStart(out, "LAYER", layerTable, layers.size());
    for (const auto* layer : layers) {
        RecordStart(out, "LAYER", layer->objectHandle().value(), layerTable, "AcDbLayerTableRecord");
        out.Text(2, layer->name());
        // The flags add up: a layer both frozen and locked gets 1 + 4 = 5.
        out.Int(70, (layer->isFrozen() ? 1 : 0) | (layer->VPDFLT() ? 2 : 0) | (layer->isLocked() ? 4 : 0));
        const AcCmColor color = layer->color();
        // Group 62 needs a plain index, so a true colour or one taken from elsewhere becomes 7;
        // the exact true colour follows in group 420.
        const int index = color.isByLayer() || color.isByBlock() || color.isByColor() ? 7 : color.colorIndex();
        // A layer that is off is marked by the sign: index 3 is written as -3. The index must
        // therefore not be 0, which has no negative.
        out.Int(62, layer->isOff() ? -index : index);
        if (color.isByColor())
            out.Int(420, color.rgb());
        std::wstring linetype = out.RecordName(layer->linetypeObjectId(), L"Continuous");
        // A layer cannot take its linetype from a layer or a block, so these two names are
        // replaced by a real linetype.
        if (SameName(linetype, L"ByLayer") || SameName(linetype, L"ByBlock"))
            linetype = L"Continuous";
        out.Text(6, linetype);
        out.Int(370, -3);
    }
    out.Pair(0, "ENDTAB");

    const auto styles = Records<AcDbTextStyleTableRecord>(db, db.textStyleTableId());
    const Adesk::UInt64 styleTable = out.HandleOf(db.textStyleTableId());
    TableStart(out, "STYLE", styleTable, styles.size());
    for (const auto* style : styles) {
        RecordStart(out, "STYLE", style->objectHandle().value(), styleTable, "AcDbTextStyleTableRecord");
        out.Text(2, style->name());
        out.Int(70, 0);
        out.Number(40, style->textSize());
        out.Number(41, 1);
        out.Number(50, 0);
        out.Int(71, 0);
        out.Number(42, db.textsize());
        out.Text(3, style->fileName());
        out.Pair(4, "");
    }
    out.Pair(0, "ENDTAB");

    // These two tables hold no records here, but are still written, with a count of 0.
    for (const char* empty : {"VIEW", "UCS"}) {
        TableStart(out, empty, out.NewHandle(), 0);
        out.Pair(0, "ENDTAB");
    }

    const Adesk::UInt64 appTable = out.NewHandle();
    TableStart(out, "APPID", appTable, 1);
    RecordStart(out, "APPID", out.NewHandle(), appTable, "AcDbRegAppTableRecord");
    out.Pair(2, "ACAD");
    out.Int(70, 0);
    out.Pair(0, "ENDTAB");

    const Adesk::UInt64 dimTable = out.NewHandle();
    TableStart(out, "DIMSTYLE", dimTable, 1);
    out.Pair(100, "AcDbDimStyleTable");
    RecordStart(out, "DIMSTYLE", out.NewHandle(), dimTable, "AcDbDimStyleTableRecord", 105);
    out.Pair(2, "Standard");
    out.Int(70, 0);
    out.Pair(0, "ENDTAB");

    // This list serves both the BLOCK_RECORD table and the BLOCKS section, so each block
    // definition finds its record, whose handle it names as owner.
    const auto blocks = Records<AcDbBlockTableRecord>(db, db.blockTableId());
    const Adesk::UInt64 blockTable = out.HandleOf(db.blockTableId());
    TableStart(out, "BLOCK_RECORD", blockTable, blocks.size());
    for (const auto* block : blocks) {
        RecordStart(out, "BLOCK_RECORD", block->objectHandle().value(), blockTable, "AcDbBlockTableRecord");
        out.Text(2, block->name());
    }
    out.Pair(0, "ENDTAB");
    out.Pair(0, "ENDSEC");

    out.Pair(0, "SECTION");
    out.Pair(2, "BLOCKS");
    for (const auto* block : blocks) {
        const bool paper = SameName(block->name(), L"*Paper_Space");
        const Adesk::UInt64 owner = block->objectHandle().value();
        EntityStart(out, "BLOCK", out.NewHandle(), owner, nullptr, paper);
        out.Pair(100, "AcDbBlockBegin");
        out.Text(2, block->name());
        out.Int(70, 0);
        out.Point(10, block->origin());
        out.Text(3, block->name());
        out.Pair(1, "");
        // The blocks of layouts stay empty here. The entities of model space follow in the
        // ENTITIES section, and writing them here too would put the same handles into the file
        // twice.
        if (!block->isLayout())
            WriteEntities(out, block);
        EntityStart(out, "ENDBLK", out.NewHandle(), owner, nullptr, paper);
        out.Pair(100, "AcDbBlockEnd");
    }
    out.Pair(0, "ENDSEC");

    out.Pair(0, "SECTION");
    out.Pair(2, "ENTITIES");
    if (const auto* modelSpace = AcDbBlockTableRecord::cast(db.peekObject(db.modelSpaceId())))
        WriteEntities(out, modelSpace);
    out.Pair(0, "ENDSEC");

    out.Pair(0, "SECTION");
    out.Pair(2, "OBJECTS");
    // Both handles are drawn before either dictionary is written, because the root refers to the
    // group dictionary that comes after it.
    const Adesk::UInt64 root = out.NewHandle();
    const Adesk::UInt64 groups = out.NewHandle();
    out.Pair(0, "DICTIONARY");
    out.Handle(5, root);
    out.Handle(330, 0);
    out.Pair(100, "AcDbDictionary");
    out.Int(281, 1);
    out.Pair(3, "ACAD_GROUP");
    out.Handle(350, groups);
    out.Pair(0, "DICTIONARY");
    out.Handle(5, groups);
    out.Handle(330, root);
    out.Pair(100, "AcDbDictionary");
    out.Int(281, 1);
    out.Pair(0, "ENDSEC");
    out.Pair(0, "EOF");
    return out.Take();
}

} // namespace

std::string DxfWriter::ToText(const AcDbDatabase& database)
{
    // The counter starts at the drawing's seed and runs on in the Output, so writing an unchanged
    // drawing twice gives the same handles.
    Output body(database, database.handseed().value());
    const std::string tail = Body(body);

    Output head(database, body.NextHandle());
    head.Pair(0, "SECTION");
    head.Pair(2, "HEADER");
    head.Pair(9, "$ACADVER");
    // This version goes with texts in a code page, which is the form EncodeDxfText makes. A
    // version from AC1021 on would have them read as UTF-8.
    head.Pair(1, "AC1015");
    head.Pair(9, "$DWGCODEPAGE");
    head.Pair(3, "ANSI_1252");
    head.Pair(9, "$INSBASE");
    head.Point(10, AcGePoint3d::kOrigin);
    head.Pair(9, "$CLAYER");
    head.Text(8, head.RecordName(database.clayer(), L"0"));
    head.Pair(9, "$TEXTSTYLE");
    head.Text(7, head.RecordName(database.textstyle(), L"Standard"));
    head.Pair(9, "$TEXTSIZE");
    head.Number(40, database.textsize());
    head.Pair(9, "$INSUNITS");
    head.Int(70, database.insunits());
    head.Pair(9, "$HANDSEED");
    // The seed must lie above all handles in the file. With a seed of 50 hex, two blocks,
    // Continuous present and no 3D polylines, the body takes 14 handles and 5E is written.
    head.Handle(5, body.NextHandle());
    head.Pair(0, "ENDSEC");
    return head.Take() + tail;
}

bool DxfWriter::Write(const AcDbDatabase& database, const std::string& path, std::wstring* error)
{
    // A pipe, a device or a folder (also behind a link) is never replaced by the drawing's file.
    std::error_code ec;
    // The status call follows links, so the target is judged and not the link. A path that does
    // not exist yet passes, and if the status cannot be found out, the attempt to write decides.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (error)
            *error = L"cannot write " + string2wstring(path) + L": it is no regular file";
        return false;
    }
    // The whole text is built in memory before the output file is opened.
    const std::string text = ToText(database);
    kaplat::AsideFile file(path);
    // Commit is reached only when the file opened and the full text was written; a failure of any
    // of the three leads to the message below.
    if (file.IsOpen() && file.Write(text.data(), text.size()) && file.Commit())
        return true;
    // The message is optional: a null error leaves just the false result.
    if (error)
        *error = L"cannot write " + string2wstring(path) + L": " + string2wstring(file.Error());
    return false;
}

} // namespace cadhost
