#include "cadplugin/AcDbDrawArchSymbol.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include <string>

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
    if (!layer.isNull())
        label->setLayer(layer);
    return connector.Append(label);
}
