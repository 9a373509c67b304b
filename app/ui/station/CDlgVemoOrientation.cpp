/*
 * Orients an instrument on a known station and keeps the shown result in step with the input. The
 * constructor copies the station's position and instrument height into members, OnInitDialog
 * builds the controls, and DoDataExchange moves values between members and fields. m_logic holds
 * the rows and the computation; the dialog shows its results and status. A typed height goes
 * through TypedHeight into m_logic, after which only the result fields are rewritten. OnOK
 * validates again before handing the orientation over, while cancelling and losing the station
 * both close the dialog without that step.
 */
#include "app/ui/station/CDlgVemoOrientation.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/KaHeightBounds.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPoint.h"
#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>


namespace {

// Shared by DoDataExchange and TypedHeight, so the height field is read in the same form on both
// paths.
const wchar_t* const kHeightFormat = L"%.5f [m]";

QString OriText(std::uint32_t id)
{
    return QString::fromStdWString(KaVemoString(id));
}

QString OriDialogText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoDialogText(kDlgOrientation, control));
}

} // namespace

CDlgVemoOrientation::CDlgVemoOrientation(QWidget* parent, KaPointList* points, CVemoStandpunktList* stations,
                                         CVemoStandpunkt* station, KaTheodolit* instrument, CKaVemoIpc* ipc,
                                         int lengthUnit, bool modal)
    : CDlgStationMeasuring(parent, points, instrument, ipc, modal)
    , m_logic(points, stations, station, instrument)
    , m_lengthUnit(lengthUnit)
{
    setWindowTitle(OriDialogText(0));
    const CVemoStandpunkt& current = m_logic.Computation().GetStation();
    // The position is copied once, so its fields show the station as it was when the dialog was
    // created.
    m_position[0] = current.GetX();
    m_position[1] = current.GetY();
    m_position[2] = current.GetZ();
    m_instrumentHeight = current.GetInstrumentHeight();
    m_logic.SetOnStationLost([this] { OnStationLost(); });
}

CDlgVemoOrientation::~CDlgVemoOrientation()
{
    // The destructor body runs before m_logic is destroyed, so the link to its rows is cut while
    // the list still exists.
    RemoveFromNotifyParent();
}

bool CDlgVemoOrientation::OnInitDialog()
{
    auto named = [this](auto* widget, int id) {
        widget->setObjectName(QString::number(id));
        return widget;
    };
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const QString positionLabels[] = {OriText(kStrX) + ":", OriText(kStrY) + ":", OriText(kStrZ) + ":"};
    const int positionIds[] = {IdX, IdY, IdZ};
    for (int i = 0; i < 3; ++i) {
        m_positionEdit[i] = named(new QLineEdit(this), positionIds[i]);
        m_positionEdit[i]->setReadOnly(true);
        fields->addWidget(new QLabel(positionLabels[i], this), i, 0);
        fields->addWidget(m_positionEdit[i], i, 1);
    }
    m_heightEdit = named(new QLineEdit(this), IdInstrumentHeight);
    m_orientationEdit = named(new QLineEdit(this), IdOrientation);
    m_stdDevEdit = named(new QLineEdit(this), IdStdDev);
    m_orientationEdit->setReadOnly(true);
    m_stdDevEdit->setReadOnly(true);
    fields->addWidget(new QLabel(OriDialogText(IdInstrumentHeight), this), 0, 2);
    fields->addWidget(m_heightEdit, 0, 3);
    fields->addWidget(new QLabel(OriDialogText(IdOrientation), this), 1, 2);
    fields->addWidget(m_orientationEdit, 1, 3);
    fields->addWidget(new QLabel(OriDialogText(IdStdDev), this), 2, 2);
    fields->addWidget(m_stdDevEdit, 2, 3);
    layout->addLayout(fields);

    // The steps below work on m_list and have to stay after this call.
    BuildRows(layout, m_logic.Rows(), 1);
    // textEdited fires for user input but not for setText, so rewriting the field in OnCompute
    // does not lead back into this handler.
    connect(m_heightEdit, &QLineEdit::textEdited, this, [this] { OnInstrumentHeightChange(); });

    // GetColumnInfo and GetItemText of the list answer from these columns, so they are chosen
    // before the list is first filled.
    m_list->Columns().SetOrientation(m_lengthUnit);
    m_list->DoInitialUpdate();
    m_logic.SyncWithPoints();
    m_list->SelectLine(0, true);
    m_list->OptimizeColumn(-1);
    // The dialog starts following the rows only now, so changes made by SyncWithPoints above do
    // not reach it through this link.
    SetNotifyParent(&m_logic.Rows());
    resize(560, 380);
    return ETSLayoutDialog::OnInitDialog();
}

void CDlgVemoOrientation::DoDataExchange(KaDataExchange& dx)
{
    // The range check follows the field exchange because it tests the value just read. When
    // saving, the result fields are skipped, so their rounded text is never read back.
    DDX_Text(dx, m_heightEdit, m_instrumentHeight, kHeightFormat, false);
    DDV_MinMaxDouble(dx, m_instrumentHeight, KaHeightBounds::kInstrumentMin, KaHeightBounds::kInstrumentMax,
                     KaHeightBounds::kUnit);
    if (!dx.m_bSaveAndValidate)
        ExchangeResults(dx);
}

void CDlgVemoOrientation::ExchangeResults(KaDataExchange& dx)
{
    // The results go through locals and are not kept in the dialog; the 5 matches the five
    // decimals of the format.
    double orientation = KaShownGon(m_logic.GetOrientationGon(), 5);
    // A deviation of 0.0001 radian becomes 0.0001 * 63.662, shown as 0.00637 gon.
    double stdDevGon = m_logic.GetStdDev() * kGonPerRadian; // computed in radian
    DDX_Text(dx, m_orientationEdit, orientation, L"%.5f [gon]", false);
    DDX_Text(dx, m_stdDevEdit, stdDevGon, L"%.5f [gon]", false);
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, m_positionEdit[i], m_position[i], L"%.5f [m]", false);
}

void CDlgVemoOrientation::OnCompute()
{
    // An unreadable or out-of-range height stops here, before anything is computed or shown.
    if (!UpdateData(true))
        return;
    const int status = m_logic.Compute();
    // With nothing computed, the earlier status, the OK button and the fields stay as they were.
    if (status == KaStationOrientationLogic::kNotComputed)
        return;
    ShowStatus(m_logic.StatusMessage(status), KaStationOrientationLogic::StatusColor(status));
    // Any status other than kComputed still shows its message but locks OK.
    m_ok->setEnabled(status == KaStationOrientationLogic::kComputed);
    m_list->OptimizeColumn(-1);
    UpdateData(false);
}

std::optional<double> CDlgVemoOrientation::TypedHeight() const
{
    KaDataExchange typing(KaDataExchange::Way::WhileTyping);
    // Works on a copy, so m_instrumentHeight keeps its value until the caller accepts the typed
    // one.
    double height = m_instrumentHeight;
    DDX_Text(typing, m_heightEdit, height, kHeightFormat, false);
    DDV_MinMaxDouble(typing, height, KaHeightBounds::kInstrumentMin, KaHeightBounds::kInstrumentMax);
    if (typing.Failed())
        return std::nullopt;
    return height;
}

bool CDlgVemoOrientation::FieldsRead()
{
    // The height is the only field of this dialog that is not read-only, so it alone decides.
    return TypedHeight().has_value();
}

void CDlgVemoOrientation::OnInstrumentHeightChange()
{
    const std::optional<double> typed = TypedHeight();
    if (!typed)
        return; // no height (yet): the station keeps its own
    const double height = *typed;
    m_instrumentHeight = height;
    // Going from "1.5" to "1.50" gives the same number and ends here, so the station is not set
    // again and the instrument keeps its orientation.
    if (height == StationHeight() || !m_logic.SetInstrumentHeight(height))
        return;
    // The height field stays as typed; the user goes on typing there.
    KaDataExchange results(false);
    // false selects writing to the controls. UpdateData(false) would run DoDataExchange and
    // reformat the height under the user's cursor.
    ExchangeResults(results);
    m_heightEdit->setFocus();
}

void CDlgVemoOrientation::OnOK()
{
    // A height that is no number is refused here with its message; a number was taken while it was typed.
    if (!UpdateData(true))
        return;
    // The two can differ when the logic did not take the typed value, or when the station's height
    // was changed elsewhere, for example by an in-place edit in the station list.
    if (m_instrumentHeight != StationHeight())
        m_logic.SetInstrumentHeight(m_instrumentHeight);
    const CKaVemoApp* app = GetKaVemoApp();
    // Without an application object the log path is empty. If the orientation is not taken, the
    // dialog stays open.
    if (!m_logic.TakeOrientation(app ? app->GetLogFilePath() : std::wstring()))
        return;
    CloseWindow(IdOk);
}

double CDlgVemoOrientation::StationHeight()
{
    return m_logic.Computation().GetStation().GetInstrumentHeight();
}

void CDlgVemoOrientation::OnCancel()
{
    CloseWindow(IdCancel);
}

void CDlgVemoOrientation::OnStationLost()
{
    // Closes with the cancel result, so no orientation is taken for a station that has gone.
    CloseWindow(IdCancel);
}

bool CDlgVemoOrientation::AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record)
{
    return m_logic.AssignDirection(row, record);
}

void CDlgVemoOrientation::OnReceivedCoord(const KaPoint& point)
{
    m_logic.AddPickedPoint(point);
}

void CDlgVemoOrientation::SyncWithPoints()
{
    m_logic.SyncWithPoints();
}
