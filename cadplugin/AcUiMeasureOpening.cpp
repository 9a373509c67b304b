/*
 * Runs the measuring loop that the door and window commands share. RunMeasuring fills the dialog
 * from the derived class's fields and asks for points: a keyword branches into measuring width,
 * bottom or top, while a point goes to OnMeasuredPoint, which cuts the wall, and then to
 * DrawOpening, which places the symbol by that wall. The CmdMeasure methods measure nothing
 * themselves; they type a keyword for the waiting prompt to pick up. Points of an unfinished pair
 * stay in members between calls.
 */
#include "cadplugin/AcUiMeasureOpening.h"

#include "cadhost/AcadTypes.h"
#include "cadplugin/AcDbDrawArchSymbol.h"
#include "cadplugin/AcDbGeometry.h"
#include "cadplugin/AcDbLayerCombo.h"
#include "cadplugin/AcUiPromptPoint.h"
#include "cadplugin/CDlgMeasureOpening.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoPluginStrings.h"

namespace {

// These must match the order of the Add calls on m_mainKeywords in the constructor, since the loop
// switches on the keyword's index.
enum MainKeyword { kKeywordWidth = 0, kKeywordBottom = 1, kKeywordTop = 2 };

// Hides the dialog however the command ends.
class DialogShown {
public:
    explicit DialogShown(CDlgMeasureOpening& dialog) : m_dialog(dialog) {}
    ~DialogShown()
    {
        // RunMeasuring destroys the window itself on its normal way out; this serves the ways that
        // skip it, such as an exception.
        if (m_dialog.IsDlg())
            m_dialog.DestroyWindow();
    }
    DialogShown(const DialogShown&) = delete;
    DialogShown& operator=(const DialogShown&) = delete;

private:
    CDlgMeasureOpening& m_dialog;
};

} // namespace

AcUiMeasureOpening::AcUiMeasureOpening()
{
    m_mainKeywords.Add(KaVemoPluginString(kStrKeywordWidth), L"width");
    m_mainKeywords.Add(KaVemoPluginString(kStrKeywordBottom), L"bottom");
    m_mainKeywords.Add(KaVemoPluginString(kStrKeywordTop), L"top");
    m_valueKeywords.Add(KaVemoPluginString(kStrKeywordCancel), L"cancel");
}

int AcUiMeasureOpening::TypeStep(MeasuringStep step, const wchar_t* keyword)
{
    measuringStep = step;
    return KaInjectCommandLine(keyword);
}

// The underscore selects the global keyword whatever the host's language, and the trailing blank
// enters it. "cancel" belongs to the value prompts: leaving one brings the loop back to the
// position step.
int AcUiMeasureOpening::CmdMeasureObject() { return TypeStep(kPosition, L"_cancel "); }
int AcUiMeasureOpening::CmdMeasureWidth() { return TypeStep(kWidth, L"_width "); }
int AcUiMeasureOpening::CmdMeasureBottom() { return TypeStep(kBottom, L"_bottom "); }
int AcUiMeasureOpening::CmdMeasureTop() { return TypeStep(kTop, L"_top "); }

int AcUiMeasureOpening::CmdEnd()
{
    KaPostEscape();
    return KaVemoDone;
}

bool AcUiMeasureOpening::OnMeasuredPoint(const AcGePoint3d& point, double& widthOut, double widthIn)
{
    m_jambPoints.push_back(point);
    // The first of two jambs is only stored; false keeps the caller from drawing yet.
    if (placementMode == kBothJambs && m_jambPoints.size() < 2)
        return false;
    const std::optional<AcGePoint3d> station = StationAsPoint();
    m_stationMissing = !station;
    if (!station) {
        m_jambPoints.clear();
        return false;
    }
    if (placementMode != kBothJambs) {
        // The cast relies on Placement numbering its values as the first three of PlacementMode.
        const auto placement = static_cast<AcDbLineAsWall::Placement>(placementMode);
        const bool cut = m_wall.CutOpeningAtPoint(point, widthIn, placement, *station);
        m_jambPoints.clear();
        if (!cut) {
            KaHostPrintf(L"%ls", KaVemoPluginString(m_wall.OpeningDidNotFit() ? kStrOpeningPastWallEnd : kStrNoWall)
                                     .c_str());
            return false;
        }
        widthOut = widthIn;
        return true;
    }
    const bool cut = m_wall.CutOpeningBetweenPoints(m_jambPoints[0], m_jambPoints[1], *station);
    m_jambPoints.clear();
    if (!cut) {
        KaHostPrintf(L"%ls", KaVemoPluginString(kStrTwoWalls).c_str());
        return false;
    }
    // RunMeasuring passes Width() as both arguments, so the distance found here becomes the
    // opening's own width. A failed cut returns earlier and leaves it alone.
    widthOut = AcDbPlanarDistance(m_wall.FirstEnd(), m_wall.SecondEnd());
    return true;
}

bool AcUiMeasureOpening::MeasureValue(const std::wstring& prompt, double& width)
{
    KaHostPrintf(L"%ls", prompt.c_str());
    const std::wstring request = KaVemoPluginString(kStrPromptMeasure);
    // A pair that shares no wall starts over with a new first point. Any status but RTNORM, the
    // cancel keyword included, ends the loop with width as it was.
    for (;;) {
        AcUiPromptPoint point;
        if (point.Prompt(request, nullptr, &m_valueKeywords) != RTNORM)
            break;
        point.ToWorld();
        if (AddWidthPoint(width, point.GetPoint()))
            break;
    }
    // Drops a lone first point, which would otherwise pair up with the first point of the next
    // width measurement.
    m_widthPoints.clear();
    return true;
}

bool AcUiMeasureOpening::AddWidthPoint(double& width, const AcGePoint3d& point)
{
    m_widthPoints.push_back(point);
    if (m_widthPoints.size() < 2)
        return false;
    // A local wall, so that the search leaves m_wall, the wall of the last cut, undisturbed.
    AcDbLineAsWall wall;
    const bool found = !wall.FindWallOfTwoPoints(m_widthPoints[0], m_widthPoints[1]).isNull();
    m_widthPoints.clear();
    if (!found)
        return false;
    width = AcDbPlanarDistance(wall.FirstEnd(), wall.SecondEnd());
    return true;
}

bool AcUiMeasureOpening::MeasureHeight(const std::wstring& prompt, double& height)
{
    AcUiPromptPoint point;
    if (point.Prompt(prompt, nullptr, &m_valueKeywords) != RTNORM)
        return false;
    height = point.GetPoint().z;
    return true;
}

std::optional<AcGePoint3d> AcUiMeasureOpening::StationAsPoint() const
{
    const std::optional<KaPoint> station = KaVemoAutoCad::Instance().GetStationPoint();
    if (!station)
        return std::nullopt;
    return AcDbPointFromKaPoint(*station);
}

void AcUiMeasureOpening::EnterStep(MeasuringStep step)
{
    measuringStep = step;
    Dialog().EnableControls();
}

void AcUiMeasureOpening::MeasureHeightStep(MeasuringStep step, std::uint32_t prompt, double& height)
{
    EnterStep(step);
    MeasureHeight(KaVemoPluginString(prompt), height);
    // UpdateData with 0 carries the fields into the controls; the other direction would overwrite
    // the height just measured.
    Dialog().UpdateData(0);
    Dialog().OnChangeEditTop();
}

void AcUiMeasureOpening::DrawOpening()
{
    CDlgMeasureOpening& dialog = Dialog();
    AcDbDrawArchSymbol& symbol = Symbol();
    // The matrix comes from the wall just cut, so this belongs after a successful OnMeasuredPoint
    // and before DrawSymbol.
    m_wall.PlacementMatrix(symbol.placement);
    symbol.DrawSymbol(AcDbLayerFromCombo(dialog.GetLayerCombobox()));
    if (!Label().IsOn())
        return;
    dialog.GetStempelSequenz(&Label(), true);
    symbol.DrawLabel(AcDbLayerFromCombo(dialog.GetLayerCombobox()));
}

int AcUiMeasureOpening::RunMeasuring(const Texts& texts)
{
    // The settings come first because the dialog is filled from the fields they load.
    ReadSettings();
    CDlgMeasureOpening& dialog = Dialog();
    const DialogShown shown(dialog);
    dialog.SetController(this);
    EditFields(dialog);
    dialog.SetStempelSequenz(&Label());
    dialog.UpdateData(0);
    dialog.OnChangeEditTop();
    dialog.EnableControls();
    AcDbFillLayerCombo(dialog.GetLayerCombobox());

    const std::wstring measure = KaVemoPluginString(texts.measure);
    for (;;) {
        // A keyword branch leaves its own step behind, so each pass sets the position step again.
        EnterStep(kPosition);
        AcUiPromptPoint prompt;
        const int status = prompt.Prompt(measure, nullptr, &m_mainKeywords);
        if (status == RTCAN)
            break;
        if (status == RTKWORD) {
            switch (prompt.GetKeywordIndex()) {
            case kKeywordWidth:
                EnterStep(kWidth);
                MeasureValue(KaVemoPluginString(kStrPromptWidth), Width());
                dialog.UpdateData(0);
                break;
            case kKeywordBottom:
                MeasureHeightStep(kBottom, texts.bottom, Bottom());
                break;
            case kKeywordTop:
                MeasureHeightStep(kTop, texts.top, Top());
                break;
            default:
                break;
            }
            continue;
        }
        // Other results, such as an empty entry, ask again; only RTCAN or a missing station leaves
        // the loop.
        if (status != RTNORM)
            continue;
        prompt.ToWorld();
        if (OnMeasuredPoint(prompt.GetPoint(), Width(), Width()))
            DrawOpening();
        else if (m_stationMissing)
            break;
    }
    if (dialog.IsDlg())
        dialog.DestroyWindow();
    SaveSettings();
    return KaVemoDone;
}
