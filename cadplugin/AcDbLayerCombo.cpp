/*
 * Fills a combo box with the drawing's layers and turns the box's text back into a layer id. The
 * way back goes by the text, not by the stored item data, so a typed name works like a picked one.
 */
#include "cadplugin/AcDbLayerCombo.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/KaComboBox.h"

#include <cstdint>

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
    // -1 leaves the box without a selection when the current layer is not met.
    int selection = -1;
    AcDbForEachLayer([&](const AcDbLayerTableRecord& layer) {
        if (layer.name().empty())
            return;
        const int index = combo->AddString(layer.name());
        combo->SetItemData(index, static_cast<std::uint64_t>(layer.objectId().asOldId()));
        if (layer.objectId() == current)
            selection = index;
    });
    combo->SetCurSel(selection);
}

AcDbObjectId AcDbLayerFromCombo(const KaComboBox* combo)
{
    if (!combo)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    // The returned bool can be dropped: AcDbCreateLayer leaves id null whenever it fails.
    AcDbCreateLayer(id, acdbHostApplicationServices()->workingDatabase(), combo->GetWindowText(), L"CONTINUOUS",
                    kNewLayerColour);
    return id;
}
