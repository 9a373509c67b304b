/*
 * Finds or creates layers, reads the current layer's name, tests whether an entity's layer keeps
 * it out of use, and walks the layer table. AcDbForEachLayer is the one walk;
 * AcDbCollectLayerNames builds on it. Tables and records are opened for a short stretch and closed
 * again before the function returns, because an object left open blocks later access to it.
 */
#include "cadplugin/AcDbLayers.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbTypedSymbolTable.h"
#include "cadhost/AcedFunctions.h"

#include <memory>

bool AcDbCreateLayer(AcDbObjectId& id, AcDbDatabase* database, const std::wstring& name,
                     const std::wstring& linetypeName, Adesk::UInt16 colorIndex)
{
    id = AcDbObjectId::kNull;
    if (name.empty() || !database)
        return false;
    AcDbLayerTable* layers = nullptr;
    if (database->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk)
        return false;
    // An existing layer is returned untouched, whatever linetype and colour were asked for.
    if (layers->getAt(name.c_str(), id) == Acad::eOk) {
        layers->close();
        return true;
    }
    id = AcDbObjectId::kNull;
    acutPrintf(L"KASOPLANUM: Create Layer: %ls\n", name.c_str());

    auto record = std::make_unique<AcDbLayerTableRecord>();
    record->setName(name.c_str());
    record->setIsFrozen(false);
    record->setIsLocked(false);
    record->setIsOff(false);
    record->setVPDFLT(false);
    AcCmColor color;
    color.setColorIndex(colorIndex);
    record->setColor(color);
    if (!linetypeName.empty()) {
        AcDbObjectId linetype;
        AcDbLinetypeTable* linetypes = nullptr;
        if (database->getLinetypeTable(linetypes, AcDb::kForRead) == Acad::eOk) {
            if (linetypes->getAt(linetypeName.c_str(), linetype) != Acad::eOk)
                linetype = AcDbObjectId::kNull;
            linetypes->close();
        }
        record->setLinetypeObjectId(linetype);
    }
    // Only a successful add makes the database the record's owner, and then it is closed, not
    // deleted. After a failed add the unique_ptr still deletes it.
    if (layers->add(id, record.get()) == Acad::eOk)
        record.release()->close();
    else
        id = AcDbObjectId::kNull;
    layers->close();
    return !id.isNull();
}

std::wstring AcDbCurrentLayerName()
{
    resbuf value;
    if (acedGetVar(L"CLAYER", &value) != RTNORM)
        return {};
    std::wstring name;
    // acedGetVar allocates the string of a text variable, so it is copied and then released with
    // acutDelString.
    if (value.restype == RTSTR && value.resval.rstring) {
        name = value.resval.rstring;
        acutDelString(value.resval.rstring);
    }
    return name;
}

bool AcDbIsFrozenOrInInvisibleLayer(const AcDbEntity* entity)
{
    if (!entity || entity->layerId().isNull()) {
        acutPrintf(L"ERROR AcDbIsFrozenOrInInvisibleLayer: LayerId NULL");
        return false;
    }
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"ERROR AcDbIsFrozenOrInInvisibleLayer: acdbOpenAcDbObject failed");
        return false;
    }
    // Locked counts as hidden too, so AcDbLineAsWall's search passes over lines on locked layers.
    const bool hidden = layer->isFrozen() || layer->isOff() || layer->isLocked();
    layer->close();
    return hidden;
}

bool AcDbForEachLayer(const std::function<void(const AcDbLayerTableRecord&)>& visit)
{
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return false;
    AcDbLayerTable* layers = nullptr;
    if (database->getLayerTable(layers, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbLayerTableIterator* iterator = nullptr;
    if (layers->newIterator(iterator) == Acad::eOk) {
        const std::unique_ptr<AcDbLayerTableIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            AcDbLayerTableRecord* record = nullptr;
            if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            // The record is open only around this call, so visit has to copy what it wants to
            // keep, as AcDbCollectLayerNames does with the name.
            visit(*record);
            record->close();
        }
    }
    layers->close();
    return true;
}

std::size_t AcDbCollectLayerNames(std::vector<std::wstring>& names)
{
    // The count includes names that were in the array before: two there and three layers give 5.
    // When a database exists but its layer table does not open, the old size comes back, not 0.
    if (!AcDbForEachLayer([&names](const AcDbLayerTableRecord& layer) { names.push_back(layer.name()); }) &&
        !acdbHostApplicationServices()->workingDatabase())
        return 0;
    return names.size();
}
