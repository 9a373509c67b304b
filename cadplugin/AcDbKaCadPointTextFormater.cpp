/*
 * Converts label points to the current UCS, orients label texts and rewrites line breaks for the
 * host. Both Orient overloads end in the one that takes a direction, which chooses between the
 * view's normal and the UCS plane by the orientation options.
 */
#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbUcs.h"
#include "cadplugin/AcDbView.h"
#include "cadplugin/KaHostInput.h"

KaPoint AcDbKaCadPointTextFormater::ToUcsPoint(const KaPoint& point) const
{
    AcGePoint3d ucs(point.x, point.y, point.z);
    KaWcsToUcs(ucs);
    // Copying the whole point first keeps its other members; only the coordinates are replaced.
    KaPoint converted(point);
    converted.x = ucs.x;
    converted.y = ucs.y;
    converted.z = ucs.z;
    return converted;
}

bool AcDbKaCadPointTextFormater::Orient(AcDbMText& text) const
{
    return Orient(text, AcDbUcsXAxis());
}

bool AcDbKaCadPointTextFormater::Orient(AcDbMText& text, const AcGeVector3d& along) const
{
    // The UCS option wins when both are on. In this branch along plays no part, hence the false.
    if (TextFacesView() && !TextInUcs()) {
        AcGeVector3d normal;
        double rotation = 0;
        AcDbTextNormal(normal, rotation);
        text.setNormal(normal);
        text.setRotation(rotation);
        return false;
    }
    // Measured points would tilt a plane of their own by the measuring noise.
    bool turned = false;
    const AcGeVector3d direction = AcDbUprightInUcs(along, &turned);
    text.setNormal(AcDbUcsNormal());
    text.setDirection(direction);
    return turned;
}

std::wstring KaHostLineBreaks(const std::wstring& text)
{
    std::wstring converted;
    for (wchar_t c : text) {
        if (c == L'\n')
            converted += L"\\P";
        else
            converted += c;
    }
    return converted;
}
