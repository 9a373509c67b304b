#include "cadplugin/AcDbDrawArchSymbol.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include <string>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace draw_arch_symbol {
namespace {

// The opposite corner of the text's box, which keeps the box in place when the text turns by half a turn.
AcDbMText::AttachmentPoint Opposite(AcDbMText::AttachmentPoint attachment)
{
    return static_cast<AcDbMText::AttachmentPoint>(AcDbMText::kTopLeft + AcDbMText::kBottomRight - attachment);
}

} // namespace
} // namespace draw_arch_symbol

bool AcDbDrawArchSymbol::AppendPlaced(AcDbEntity* entity, AcDbObjectId layer) const
{
    entity->transformBy(placement);
    if (!layer.isNull())
        entity->setLayer(layer);
    AcDbConnector connector;
    return connector.Append(entity);
}

bool AcDbDrawArchSymbol::AppendLabel(AcDbObjectId layer, const AcGePoint3d& labelPoint,
                                     const KaCadPointTextTokenSequenz& sequence,
                                     const std::array<double, 4>& values) const
{
    const AcDbKaCadPointTextFormater formatter;
    const AcGePoint3d reference = placement * AcGePoint3d::kOrigin;
    const std::wstring text = KaHostLineBreaks(formatter.FormatText(
        KaPoint(0, reference.x, reference.y, reference.z), KaPoint(0, labelPoint.x, labelPoint.y, labelPoint.z),
        sequence, values.data(), values.size()));
    AcDbConnector connector;
    if (!connector.IsOpen())
        return false;
    auto* label = new AcDbMText;
    label->setTextStyle(connector.GetDatabase()->textstyle());
    label->setContents(text.c_str());
    label->setLocation(placement * labelPoint);
    // Along the opening, in the drawing's plane: the placement's own plane is tilted by the measuring noise.
    if (formatter.Orient(*label, placement * AcGeVector3d::kXAxis))
        label->setAttachment(draw_arch_symbol::Opposite(label->attachment()));
    if (!layer.isNull())
        label->setLayer(layer);
    return connector.Append(label);
}
