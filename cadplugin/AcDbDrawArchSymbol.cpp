#include "cadplugin/AcDbDrawArchSymbol.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include <cmath>
#include <numbers>
#include <string>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace draw_arch_symbol {
namespace {

// A text whose direction would read right to left, or top to bottom, in its own plane is turned by half a turn
// and anchored at the opposite corner of its box, so that the box stays where it was.
void TurnUpright(AcDbMText& text)
{
    constexpr double kLevel = 1e-9;
    const double rotation = text.rotation();
    const double across = std::cos(rotation);
    if (across > kLevel || (std::fabs(across) <= kLevel && std::sin(rotation) > 0))
        return;
    text.setRotation(rotation + std::numbers::pi);
    text.setAttachment(static_cast<AcDbMText::AttachmentPoint>(AcDbMText::kTopLeft + AcDbMText::kBottomRight -
                                                               text.attachment()));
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
    label->setLocation(labelPoint);
    label->transformBy(placement);
    formatter.Orient(*label);
    // The symbol's own direction can be any; a text that faces the view is upright already.
    if (!formatter.TextFacesView())
        draw_arch_symbol::TurnUpright(*label);
    if (!layer.isNull())
        label->setLayer(layer);
    return connector.Append(label);
}
