/*
 * Fills a database with a small drawing that holds one or more of each supported entity kind, flat
 * and upright, on layers in different states. Layers come first, then the block "STEMPEL" with its
 * content, then the entities in model space, because entities name their layers and the block
 * reference needs the block's id. The two helpers open a container, add one object and close both
 * again, so no object stays open between steps.
 */
#include "tests/cadhost/DemoDrawing.h"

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

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

Acad::ErrorStatus AddLayer(AcDbDatabase* db, const wchar_t* name, int color, bool off, bool frozen, bool locked)
{
    AcDbLayerTable* table = nullptr;
    Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    auto* layer = new AcDbLayerTableRecord;
    // The name is set before the add, as the table checks it against the names it already holds.
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(color));
    layer->setColor(c);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
    layer->setIsLocked(locked);
    layer->setLinetypeObjectId(db->continuousLinetype());
    es = table->add(layer);
    // Once added, the record belongs to the table and is only closed; a refused one is still ours
    // and is deleted. The table is closed in both cases.
    if (es == Acad::eOk)
        layer->close();
    else
        delete layer;
    table->close();
    return es;
}

// Takes over the entity whatever happens: it is deleted if the block cannot be opened or refuses
// it, and closed once it is in. Callers can therefore pass a fresh object and forget it.
Acad::ErrorStatus Add(AcDbObjectId blockId, AcDbEntity* entity, const wchar_t* layer)
{
    AcDbBlockTableRecord* block = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(block, blockId, AcDb::kForWrite);
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    // Without a layer name the entity keeps what appending gives it, the current layer.
    if (layer)
        entity->setLayer(layer);
    es = block->appendAcDbEntity(entity);
    // Closed before the result is looked at, so a refused entity does not leave the block open and
    // stop the next call.
    block->close();
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    return entity->close();
}

} // namespace

Acad::ErrorStatus BuildDemoDrawing(AcDbDatabase* db)
{
    if (!db)
        return Acad::eNoDatabase;
    Acad::ErrorStatus es = Acad::eOk;
    // Keeps the first failure and ignores later ones. The steps after it still run, but the caller
    // gets the status of the step that failed first.
    auto keep = [&es](Acad::ErrorStatus step) {
        if (es == Acad::eOk)
            es = step;
    };
    keep(AddLayer(db, L"Wände", 1, false, false, false));
    keep(AddLayer(db, L"Aus", 2, true, false, false));
    keep(AddLayer(db, L"Gefroren", 3, false, true, false));
    keep(AddLayer(db, L"Gesperrt", 4, false, false, true));

    AcDbBlockTable* blocks = nullptr;
    keep(db->getBlockTable(blocks, AcDb::kForWrite));
    // Stays null if the block cannot be made. The calls with it then fail and delete their
    // entities, and the first error remains the result.
    AcDbObjectId stampId;
    if (blocks) {
        auto* stamp = new AcDbBlockTableRecord;
        stamp->setName(L"STEMPEL");
        keep(blocks->add(stampId, stamp));
        stamp->close();
        blocks->close();
    }
    keep(Add(stampId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), nullptr));
    keep(Add(stampId, new AcDbText(AcGePoint3d(0, 0.1, 0), L"Stempel", AcDbObjectId::kNull, 0.2), nullptr));

    const AcDbObjectId model = db->modelSpaceId();
    keep(Add(model, new AcDbPoint(AcGePoint3d(1, 2, 3)), L"Wände"));
    keep(Add(model, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)), L"Wände"));
    keep(Add(model, new AcDbLine(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0)), L"Aus"));
    // A quarter circle with angles in radians, from (3, 1.5) to (2, 2.5).
    keep(Add(model, new AcDbArc(AcGePoint3d(2, 1.5, 0), 1.0, 0.0, kPi / 2), L"Gefroren"));
    // An arc standing upright in the plane y = 5, seen from -y.
    keep(Add(model, new AcDbArc(AcGePoint3d(5, 5, 1), AcGeVector3d(0, -1, 0), 0.5, kPi, 3 * kPi / 2), L"Wände"));
    keep(Add(model, new AcDbText(AcGePoint3d(0.5, 0.5, 0), L"Türe 1", AcDbObjectId::kNull, 0.25, kPi / 6),
             L"Wände"));

    auto* room = new AcDbMText;
    // "\\P" is the paragraph break of multi-line text, so the area stands on a second line. The
    // 12.00 agrees with the 4 by 3 floor outline below.
    room->setContents(L"Raum 1\\PFläche: 12.00 m² ^ Δh");
    room->setLocation(AcGePoint3d(1, 2.5, 0));
    room->setTextHeight(0.3);
    keep(Add(model, room, nullptr));

    auto* upright = new AcDbMText;
    upright->setContents(L"Wandtext");
    // The normal along -y stands the text upright in the plane y = 5.
    upright->setNormal(AcGeVector3d(0, -1, 0));
    upright->setLocation(AcGePoint3d(5, 5, 2));
    upright->setRotation(kPi / 4);
    keep(Add(model, upright, L"Wände"));

    auto* floor = new AcDbPolyline(4);
    floor->setElevation(1.5);
    floor->addVertexAt(0, AcGePoint2d(0, 0));
    floor->addVertexAt(1, AcGePoint2d(4, 0));
    floor->addVertexAt(2, AcGePoint2d(4, 3));
    floor->addVertexAt(3, AcGePoint2d(0, 3));
    // Closing adds the side from (0, 3) back to (0, 0), so no fifth vertex is needed.
    floor->setClosed(true);
    keep(Add(model, floor, L"Wände"));

    // A polyline in the wall plane x = 6: normal (1, 0, 0), elevation 6.
    auto* wall = new AcDbPolyline(3);
    wall->setNormal(AcGeVector3d(1, 0, 0));
    wall->setElevation(6);
    wall->addVertexAt(0, AcGePoint2d(0, 0));
    // The last value is the bulge of the segment that starts here, the tangent of a quarter of its
    // angle: 4 * atan(0.5) is about 106 degrees. The stretch up to (2, 1.5) is thus an arc, while
    // the one before it is straight.
    wall->addVertexAt(1, AcGePoint2d(2, 0), 0.5);
    wall->addVertexAt(2, AcGePoint2d(2, 1.5));
    keep(Add(model, wall, L"Wände"));

    AcGePoint3dArray vertices{AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0.5), AcGePoint3d(2, 1, 1), AcGePoint3d(3, 1, 0.2)};
    keep(Add(model, new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices), L"Gefroren"));

    // Turned by 45 degrees about its insertion point, the stamp's line runs from (6, 1) to about
    // (6.71, 1.71).
    auto* ref = new AcDbBlockReference(AcGePoint3d(6, 1, 0), stampId);
    ref->setRotation(kPi / 4);
    keep(Add(model, ref, L"Gesperrt"));
    return es;
}
