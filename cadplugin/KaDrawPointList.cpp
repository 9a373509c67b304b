/*
 * Walks the linked list once and appends a point entity for each chosen point, followed by one
 * text entity for each element of the current stamp. A single connector and formatter serve the
 * whole run.
 */
#include "cadplugin/KaDrawPointList.h"

#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbGeometry.h"
#include "cadplugin/AcDbKaCadPointTextFormater.h"
#include "cadplugin/AcDbLayers.h"

#include <string>

namespace {

constexpr int kFlagSelected = 1;
constexpr Adesk::UInt16 kLabelLayerColor = 6;

void AddLabel(AcDbConnector& connector, const KaPoint& point, const KaCadPointStempelElement& element,
              const AcDbKaCadPointTextFormater& formatter)
{
    const std::wstring text = formatter.FormatText(point, KaPoint(), element.sequence, nullptr, 0);
    // Checked before the entity is created, so an element that yields no text leaves no empty
    // label in the drawing.
    if (text.empty())
        return;
    auto* label = new AcDbMText;
    label->setContents(KaHostLineBreaks(text).c_str());
    label->setTextStyle(connector.GetDatabase()->textstyle());
    // A height of 0 means none was set and leaves the entity's own.
    if (element.textHeight != 0)
        label->setTextHeight(element.textHeight);
    // The offsets are added to the converted position: (10, 20, 5) with offsets (1, 0, 0) puts the
    // label at (11, 20, 5).
    label->setLocation(AcDbPointFromKaPoint(point) + AcGeVector3d(element.offsetX, element.offsetY, element.offsetZ));
    formatter.Orient(*label);
    AcDbObjectId layer;
    // When the layer cannot be had, the label is still drawn, on the layer it already has.
    if (AcDbCreateLayer(layer, connector.GetDatabase(), element.layer, L"CONTINUOUS", kLabelLayerColor))
        label->setLayer(layer);
    connector.Append(label);
}

} // namespace

std::size_t KaDrawPointList(const KaPointList* list, const KaCadPointStempelDatabase& stamps, bool onlySelected)
{
    if (!list)
        return 0;
    AcDbConnector connector;
    // Null while the database is inactive, which reduces the loop to bare points.
    const KaCadPointStempel* stamp = stamps.IsActive() ? stamps.GetCurrentStempel() : nullptr;
    const AcDbKaCadPointTextFormater formatter;
    std::size_t drawn = 0;
    for (const KaPoint* point = list->First(); point; point = point->NextConst()) {
        if (onlySelected && !point->IsFlagSet(kFlagSelected))
            continue;
        if (!connector.Append(new AcDbPoint(AcDbPointFromKaPoint(*point))))
            break;
        // Counted before the labels, so a label that fails neither lowers the count nor ends the
        // loop.
        ++drawn;
        if (stamp) {
            for (const KaCadPointStempelElement& element : stamp->elements)
                AddLabel(connector, *point, element, formatter);
        }
    }
    return drawn;
}
