#include "cadplugin/KavStampCommand.h"

#include "cadhost/AcDbMText.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbDlgCadStempelBridge.h"
#include "cadplugin/AcDbGeometry.h"
#include "cadplugin/AcDbKaCadPointTextFormater.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaVemoPluginStrings.h"

#include <string>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace stamp_command {
namespace {

// One measured point in world coordinates, echoed on the command line; false when the prompt got no point.
bool AskPoint(const std::wstring& prompt, AcGePoint3d& point)
{
    if (!KaGetPointPrompt(prompt, point, nullptr, true))
        return false;
    KaHostPrintf(L"WCS: %.3f %.3f %.3f\n", point.x, point.y, point.z);
    return true;
}

void PlaceStamp(const AcDbDlgCadStempelBridge& dialog, const KaPoint& first, const KaPoint& second)
{
    const AcDbKaCadPointTextFormater formatter;
    const std::wstring text =
        KaHostLineBreaks(formatter.FormatText(first, second, dialog.GetStempelSequenz(), nullptr, 0));
    AcDbConnector connector;
    if (!connector.IsOpen())
        return;
    auto* stamp = new AcDbMText;
    stamp->setTextStyle(connector.GetDatabase()->textstyle());
    stamp->setContents(text.c_str());
    stamp->setLocation(AcDbPointFromKaPoint(dialog.GetTextPosition(first, second)));
    formatter.Orient(*stamp);
    connector.Append(stamp);
}

} // namespace
} // namespace stamp_command

void KavStampCommand(int stamp)
{
    const AcDbDlgCadStempelBridge dialog(stamp);
    const std::wstring prompt1 = KaVemoPluginString(kStrPromptMeasurement1);
    const std::wstring prompt2 = KaVemoPluginString(kStrPromptMeasurement2);
    for (;;) {
        AcGePoint3d a;
        AcGePoint3d b;
        if (!stamp_command::AskPoint(prompt1, a) || !stamp_command::AskPoint(prompt2, b))
            return;
        stamp_command::PlaceStamp(dialog, KaPoint(1, a.x, a.y, a.z, 0), KaPoint(2, b.x, b.y, b.z, 0));
    }
}
