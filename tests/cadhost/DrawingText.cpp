/*
 * Walks a drawing database and writes it out as one string, which the tests compare for equality.
 * DrawingText writes the drawing's settings, then its layers, then the blocks, and hands each
 * block to Entities for one entry per entity. The small helpers N, P, V and Name give numbers,
 * points, vectors and object ids a fixed spelling. Nothing is sorted: records and entities appear
 * in the order the database lists them, so the same content in another order gives different text.
 */
#include "tests/cadhost/DrawingText.h"

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "core/util/KaTextCodec.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string N(double v)
{
    // Noise from arithmetic or from a trip through a file disappears here: 0.30000000000000004
    // prints as 0.300000000. Two close values on either side of a rounding step still print
    // differently.
    double r = std::round(v * 1e9) / 1e9;
    // Negative zero equals 0.0, so this assignment drops its sign. Without it -1e-12 would round
    // to -0.0 and print as "-0.000000000", unlike a plain zero.
    if (r == 0.0)
        r = 0.0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9f", r);
    return buffer;
}

std::string P(const AcGePoint3d& p)
{
    return "(" + N(p.x) + " " + N(p.y) + " " + N(p.z) + ")";
}

std::string V(const AcGeVector3d& v)
{
    return P(AcGePoint3d(v.x, v.y, v.z));
}

// Refers to an object by its name, since ids may differ between two databases with the same
// content. An id that leads to no symbol table record gives "-".
std::string Name(const AcDbDatabase& db, AcDbObjectId id)
{
    const auto* record = AcDbSymbolTableRecord::cast(db.peekObject(id));
    return record ? wstring2string(record->name()) : "-";
}

void Entities(const AcDbDatabase& db, const AcDbBlockTableRecord& block, std::ostringstream& out)
{
    for (AcDbObjectId id : block.entityIds()) {
        const auto* e = AcDbEntity::cast(db.peekObject(id));
        // Erased entities leave no trace, so a drawing with one equals a drawing that never had
        // it.
        if (!e || e->isErased())
            continue;
        out << "  " << wstring2string(e->isA()->name()) << " layer " << Name(db, e->layerId()) << " colour "
            << e->colorIndex();
        // The first cast that succeeds picks the properties to print. A kind without a branch here
        // still shows its class, layer and colour, but differences in its geometry go unnoticed.
        if (const auto* p = AcDbPoint::cast(e))
            out << " at " << P(p->position());
        else if (const auto* l = AcDbLine::cast(e))
            out << " " << P(l->startPoint()) << " " << P(l->endPoint());
        else if (const auto* a = AcDbArc::cast(e))
            out << " centre " << P(a->center()) << " normal " << V(a->normal()) << " r " << N(a->radius()) << " "
                << N(a->startAngle()) << " to " << N(a->endAngle());
        else if (const auto* t = AcDbText::cast(e))
            out << " \"" << wstring2string(t->textString()) << "\" at " << P(t->position()) << " h " << N(t->height())
                << " rot " << N(t->rotation()) << " normal " << V(t->normal()) << " style " << Name(db, t->textStyle())
                << (t->isDefaultAlignment() ? std::string()
                                            : " align " + std::to_string(t->horizontalMode()) + ","
                                                  + std::to_string(t->verticalMode()) + " " + P(t->alignmentPoint()));
        else if (const auto* m = AcDbMText::cast(e))
            out << " \"" << wstring2string(m->contents()) << "\" at " << P(m->location()) << " h "
                << N(m->textHeight()) << " rot " << N(m->rotation()) << " normal " << V(m->normal()) << " style "
                << Name(db, m->textStyle()) << " attach " << m->attachment();
        else if (const auto* pl = AcDbPolyline::cast(e)) {
            // The vertices are only 2D, so elevation and normal are needed to tell apart equal
            // outlines in different planes.
            out << " elevation " << N(pl->elevation()) << " normal " << V(pl->normal())
                << (pl->isClosed() ? " closed" : " open");
            for (unsigned i = 0; i < pl->numVerts(); ++i) {
                AcGePoint2d v;
                double bulge = 0;
                pl->getPointAt(i, v);
                pl->getBulgeAt(i, bulge);
                out << " (" << N(v.x) << " " << N(v.y) << " b " << N(bulge) << ")";
            }
        } else if (const auto* p3 = AcDb3dPolyline::cast(e)) {
            // These vertices carry their own z, so no elevation or normal is printed.
            out << (p3->isClosed() ? " closed" : " open");
            for (int i = 0; i < p3->numVerts(); ++i)
                out << " " << P(p3->vertexAt(i));
        } else if (const auto* r = AcDbBlockReference::cast(e))
            out << " block " << Name(db, r->blockTableRecord()) << " at " << P(r->position()) << " rot "
                << N(r->rotation()) << " scale " << N(r->scaleFactor()) << " normal " << V(r->normal());
        out << "\n";
    }
}

} // namespace

std::string DrawingText(const AcDbDatabase& db)
{
    std::ostringstream out;
    out << "clayer " << Name(db, db.clayer()) << " textstyle " << Name(db, db.textstyle()) << " textsize "
        << N(db.textsize()) << " insunits " << db.insunits() << "\n";
    for (AcDbObjectId id : AcDbSymbolTable::cast(db.peekObject(db.layerTableId()))->recordIds()) {
        const auto* layer = AcDbLayerTableRecord::cast(db.peekObject(id));
        out << "layer " << wstring2string(layer->name()) << " colour " << layer->color().colorIndex()
            << (layer->isOff() ? " off" : "") << (layer->isFrozen() ? " frozen" : "")
            << (layer->isLocked() ? " locked" : "") << " linetype " << Name(db, layer->linetypeObjectId()) << "\n";
    }
    // Model space is a block record too, so its entities are written by this loop. A block
    // reference prints only the block's name; the block's content appears once, under its own
    // record.
    for (AcDbObjectId id : AcDbSymbolTable::cast(db.peekObject(db.blockTableId()))->recordIds()) {
        const auto* block = AcDbBlockTableRecord::cast(db.peekObject(id));
        out << "block " << wstring2string(block->name()) << " origin " << P(block->origin()) << "\n";
        Entities(db, *block, out);
    }
    return out.str();
}
