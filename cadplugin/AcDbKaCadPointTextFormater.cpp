#include "cadplugin/AcDbKaCadPointTextFormater.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbUcs.h"
#include "cadplugin/AcDbView.h"
#include "cadplugin/KaHostInput.h"

KaPoint AcDbKaCadPointTextFormater::ToUcsPoint(const KaPoint& point) const
{
    AcGePoint3d ucs(point.x, point.y, point.z);
    KaWcsToUcs(ucs);
    KaPoint converted(point);
    converted.x = ucs.x;
    converted.y = ucs.y;
    converted.z = ucs.z;
    return converted;
}

void AcDbKaCadPointTextFormater::Orient(AcDbMText& text) const
{
    if (TextInUcs()) {
        text.setNormal(AcDbUcsNormal());
    } else if (TextFacesView()) {
        AcGeVector3d normal;
        double rotation = 0;
        AcDbTextNormal(normal, rotation);
        text.setNormal(normal);
        text.setRotation(rotation);
    }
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
