/*
 * Runs the free stationing window on top of the measuring base class: it supplies the fields, the
 * column layout and the calls into m_logic, which holds the rows and the result. A change of the
 * rows reaches the base's Notify, which calls OnCompute when the fields read quietly; the button
 * and the 2D box lead there too. OnCompute reads the fields, lets m_logic compute, and writes the
 * result back. OnOK then hands the checked name to m_logic and closes. Heights are members filled
 * by DoDataExchange, so they must be read before a row or a computation uses them.
 */
#include "app/ui/station/CDlgFreieStationierung.h"
#include "app/ui/sheet/KaHeightBounds.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

constexpr std::uint32_t kHintColour = 0x000000; // black: a hint, no failure

QString FsText(std::uint32_t id)
{
    return QString::fromStdWString(KaVemoString(id));
}

// The control ids serve twice: as key of the label's text here and as object name of the field in
// OnInitDialog.
QString DialogText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoDialogText(kDlgFreeStationing, control));
}

} // namespace

CDlgFreieStationierung::CDlgFreieStationierung(QWidget* parent, KaPointList* points, CVemoStandpunktList* stations,
                                               KaTheodolit* instrument, CKaVemoIpc* ipc, int lengthUnit, bool modal)
    : CDlgStationMeasuring(parent, points, instrument, ipc, modal)
    , m_logic(points, stations, instrument)
    , m_stations(stations)
    , m_lengthUnit(lengthUnit)
{
    setWindowTitle(DialogText(0));
}

CDlgFreieStationierung::~CDlgFreieStationierung()
{
    // m_logic, whose rows this dialog observes, is destroyed before the base destructor runs, so
    // detaching there would come too late.
    RemoveFromNotifyParent();
}

bool CDlgFreieStationierung::OnInitDialog()
{
    // Gives a widget its control id as object name, by which GetControl finds it. It returns a
    // plain QWidget, hence the casts at the calls.
    auto named = [this](QWidget* widget, int id) {
        widget->setObjectName(QString::number(id));
        return widget;
    };
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    m_nameEdit = static_cast<QLineEdit*>(named(new QLineEdit(this), IdStationName));
    m_reflectorEdit = static_cast<QLineEdit*>(named(new QLineEdit(this), IdReflectorHeight));
    m_heightEdit = static_cast<QLineEdit*>(named(new QLineEdit(this), IdInstrumentHeight));
    m_2d = static_cast<QCheckBox*>(named(new QCheckBox(DialogText(Id2D), this), Id2D));
    fields->addWidget(new QLabel(DialogText(IdStationName), this), 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(new QLabel(DialogText(IdReflectorHeight), this), 1, 0);
    fields->addWidget(m_reflectorEdit, 1, 1);
    fields->addWidget(new QLabel(DialogText(IdInstrumentHeight), this), 2, 0);
    fields->addWidget(m_heightEdit, 2, 1);
    fields->addWidget(m_2d, 3, 1);
    // The order X, Y, Z, orientation, scale must stay the same as in resultLabels here and in
    // results and formats in DoDataExchange, since they share the index into m_result.
    const int resultIds[] = {IdX, IdY, IdZ, IdOrientation, IdScale};
    const QString resultLabels[] = {FsText(kStrX) + ":", FsText(kStrY) + ":", FsText(kStrZ) + ":", DialogText(IdOrientation),
                                    DialogText(IdScale)};
    for (int i = 0; i < 5; ++i) {
        m_result[i] = static_cast<QLineEdit*>(named(new QLineEdit(this), resultIds[i]));
        m_result[i]->setReadOnly(true);
        fields->addWidget(new QLabel(resultLabels[i], this), i, 2);
        fields->addWidget(m_result[i], i, 3);
    }
    layout->addLayout(fields);

    // Creates m_list and the status line, so it has to come before ApplyColumns and ShowRowsHint.
    // The 2 enables the compute button from two used rows, the same limit OnCompute checks.
    BuildRows(layout, m_logic.Rows(), 2);
    // clicked comes from the user and not from setChecked, so writing the box in DoDataExchange
    // does not start another computation.
    connect(m_2d, &QCheckBox::clicked, this, [this] { On2D(); });
    connect(m_heightEdit, &QLineEdit::editingFinished, this, [this] { UpdateData(true); });

    ApplyColumns();
    m_logic.SyncWithPoints(0);
    ShowRowsHint();
    m_list->SelectLine(0, true);
    m_list->OptimizeColumn(-1);
    // The dialog starts to observe the rows after they were first filled, so that filling them
    // does not run Notify and a computation before the window is set up.
    SetNotifyParent(&m_logic.Rows());
    resize(760, 420);
    return ETSLayoutDialog::OnInitDialog();
}

// The columns depend on m_twoD, so the list is set up again at opening and after each click on the
// 2D box.
void CDlgFreieStationierung::ApplyColumns()
{
    m_list->Columns().SetFreeStationing(m_twoD, m_lengthUnit);
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);
}

// Serves three ways: writing the members to the fields, reading them with messages, and the quiet
// read of ReadFieldsQuietly, which passes WhileTyping.
void CDlgFreieStationierung::DoDataExchange(KaDataExchange& dx)
{
    DDX_Text(dx, m_nameEdit, m_name);
    DDX_Text(dx, m_reflectorEdit, m_reflectorHeight, L"%.5f [m]", false);
    DDV_MinMaxDouble(dx, m_reflectorHeight, KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax,
                     KaHeightBounds::kUnit);
    DDX_Text(dx, m_heightEdit, m_instrumentHeight, L"%.5f [m]", false);
    // A negative height gets its own message, but only in a real read, when no field before it
    // failed, and between the first OnCompute and a cancel. A height of -0.2 typed before any
    // computation therefore does not bring up this box.
    if (dx.m_bSaveAndValidate && !dx.IsWhileTyping() && m_checkPending && !dx.Failed() && m_instrumentHeight < 0) {
        KaVemoMessageBox(kStrInvalidHeight, kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
        dx.Fail();
    }
    DDV_MinMaxDouble(dx, m_instrumentHeight, KaHeightBounds::kInstrumentMin, KaHeightBounds::kInstrumentMax,
                     KaHeightBounds::kUnit);
    int twoD = m_twoD ? 1 : 0;
    DDX_Check(dx, m_2d, twoD);
    m_twoD = twoD != 0;
    // The results come from m_logic and go one way, to the read-only fields; a read never takes
    // them back. The orientation is prepared for 3 decimals to match its format.
    double results[5] = {m_logic.GetX(), m_logic.GetY(), m_logic.GetZ(), KaShownGon(m_logic.GetOrientationGon(), 3),
                         m_logic.GetScale()};
    const wchar_t* formats[5] = {L"%4.5f [m]", L"%4.5f [m]", L"%4.5f [m]", L"%4.3f [gon]", L"%4.3f"};
    if (!dx.m_bSaveAndValidate) {
        for (int i = 0; i < 5; ++i)
            DDX_Text(dx, m_result[i], results[i], formats[i], false);
    }
}

void CDlgFreieStationierung::OnCompute()
{
    m_checkPending = true;
    if (!UpdateData(true))
        return;
    // With one used row the method ends here, before the instrument or the computation is asked.
    if (KaControlPointRows::UsedCount(m_logic.Rows()) < 2)
        return;
    // Without an instrument, Compute gets this zeroed device description.
    DeviceInfo device{};
    if (m_instrument)
        m_instrument->GetDeviceInfo(device);
    m_list->Set2D(m_twoD);
    const int status = m_logic.Compute(m_instrumentHeight, m_twoD, device);
    // OK opens only for a computed station; any other status disables it again, so a result that
    // has failed since cannot be taken.
    m_ok->setEnabled(status == KaVemoMathFreeStation::kComputed);
    ShowStatus(m_logic.StatusMessage(status), KaFreeStationingLogic::StatusColor(status));
    // Writes the input fields as well as the results. They were read at the start of this method,
    // so no typed input is lost.
    UpdateData(false);
    m_list->OptimizeColumn(-1);
}

void CDlgFreieStationierung::On2D()
{
    // m_twoD must be current before ApplyColumns picks the columns; OnCompute would read the box
    // too late for that.
    m_twoD = m_2d->isChecked();
    ApplyColumns();
    OnCompute();
}

void CDlgFreieStationierung::OnOK()
{
    if (!UpdateData(true))
        return;
    // The check works on a copy, and that same copy names the station, so m_name stays as the
    // field gave it. A refused name keeps the dialog open with the cursor in its field.
    std::wstring name = m_name;
    if (!m_logic.CheckName(name)) {
        KaVemoMessageBox(kStrStationNameInvalid, kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
        m_nameEdit->setFocus();
        return;
    }
    const CKaVemoApp* app = GetKaVemoApp();
    m_logic.TakeStation(name, app ? app->GetLogFilePath() : std::wstring());
    CloseWindow(IdOk);
}

void CDlgFreieStationierung::OnCancel()
{
    // A height field that loses the focus while the dialog closes still triggers a read; with this
    // cleared it brings no message about a negative height.
    m_checkPending = false;
    CloseWindow(IdCancel);
}

bool CDlgFreieStationierung::ReadFieldsForMeasurement()
{
    // Reads with messages, unlike FieldsRead: the user has just measured and must learn why the
    // measurement is refused.
    return UpdateData(true);
}

bool CDlgFreieStationierung::AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record)
{
    // Uses the reflector height that ReadFieldsForMeasurement has just taken from the field.
    return m_logic.AssignMeasurement(row, record, m_reflectorHeight);
}

bool CDlgFreieStationierung::FieldsRead()
{
    return ReadFieldsQuietly();
}

// Keeps both heights, runs the exchange quietly and puts back a height that came out of bounds. If
// 1.5 m was taken last and the field now gives a value outside the limits, m_reflectorHeight is
// 1.5 again. Name and 2D box have no such way back.
bool CDlgFreieStationierung::ReadFieldsQuietly()
{
    const double reflectorHeight = m_reflectorHeight;
    const double instrumentHeight = m_instrumentHeight;
    KaDataExchange quiet(KaDataExchange::Way::WhileTyping);
    DoDataExchange(quiet);
    if (!KaHeightBounds::IsReflectorHeight(m_reflectorHeight))
        m_reflectorHeight = reflectorHeight;
    if (!KaHeightBounds::IsInstrumentHeight(m_instrumentHeight))
        m_instrumentHeight = instrumentHeight;
    return !quiet.Failed();
}

// Clears the line only when it shows the hint itself, so the status of a computation stays.
void CDlgFreieStationierung::ShowRowsHint()
{
    if (m_logic.Rows().IsEmpty())
        ShowStatus(kStrNoControlPointsActive, kHintColour);
    else if (GetStatusText() == KaVemoString(kStrNoControlPointsActive))
        ClearStatus();
}

void CDlgFreieStationierung::OnReceivedCoord(const KaPoint& point)
{
    // A row comes with the height last read; a field being mended says nothing here.
    ReadFieldsQuietly();
    m_logic.AddPickedPoint(point, m_reflectorHeight);
    ShowRowsHint();
}

void CDlgFreieStationierung::SyncWithPoints()
{
    // Point events can come in the middle of typing, so this read must not show a message.
    ReadFieldsQuietly();
    m_logic.SyncWithPoints(m_reflectorHeight);
    ShowRowsHint();
}
