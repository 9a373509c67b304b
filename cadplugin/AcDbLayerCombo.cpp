#include "cadplugin/AcDbLayerCombo.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcDbTypedSymbolTable.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/KaComboBox.h"

#include <cstdint>
#include <memory>

namespace {

// The colour of a layer created from the box: white/black, as a new layer of the host gets.
constexpr Adesk::UInt16 kNewLayerColour = 7;

} // namespace

void AcDbFillLayerCombo(KaComboBox* combo)
{
    if (!combo)
        return;
    combo->ResetContent();
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return;
    const AcDbObjectId current = database->clayer();
    AcDbLayerTable* layers = nullptr;
    if (database->getLayerTable(layers, AcDb::kForRead) != Acad::eOk)
        return;
    int selection = -1;
    AcDbLayerTableIterator* iterator = nullptr;
    if (layers->newIterator(iterator) == Acad::eOk) {
        const std::unique_ptr<AcDbLayerTableIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            AcDbLayerTableRecord* record = nullptr;
            if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            if (!record->name().empty()) {
                const int index = combo->AddString(record->name());
                combo->SetItemData(index, static_cast<std::uint64_t>(record->objectId().asOldId()));
                if (record->objectId() == current)
                    selection = index;
            }
            record->close();
        }
    }
    layers->close();
    combo->SetCurSel(selection);
}

AcDbObjectId AcDbLayerFromCombo(const KaComboBox* combo)
{
    if (!combo)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    AcDbCreateLayer(id, acdbHostApplicationServices()->workingDatabase(), combo->GetWindowText(), L"CONTINUOUS",
                    kNewLayerColour);
    return id;
}
