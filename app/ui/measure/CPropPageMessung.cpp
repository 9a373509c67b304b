/*
 * Builds a property page's controls and turns instrument data packets into points. A packet
 * message reaches OnDataPacket, which has the evaluator take one queued measurement and passes the
 * resulting point to HandleMeasuredPoint; points from the forward intersection window enter at
 * that last step. The evaluator's Fields are the shared state: DoDataExchange moves the text
 * fields in both directions, and ReadFields adds the radio buttons, check boxes and planes.
 * m_evaluating and m_fieldsRefused decide whether a packet is evaluated now, counted for later or
 * left in the instrument's queue. Controls exist only after OnInitDialog, so methods that can run
 * earlier test for null.
 */
#include "app/ui/measure/CPropPageMessung.h"
#include "app/ui/sheet/KaHeightBounds.h"

#include "app/ui/instrument/CDlgTheodolitMessage.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/measure/CDlgVws.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/CStaticEx.h"
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaMainWindow.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ui/CSipListComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kDroppedWidth = 100;
// Shared by the full exchange, the check while typing and SetReflectorHeight, so the height is
// read and written in one form everywhere.
const wchar_t* const kReflectorHeightFormat = L"%.3f m";
// The codes run from 0 to 7. The same number bounds the index taken from the settings.
constexpr int kCodeCount = 8;
constexpr double kMaxErrorLimit = 1000.0;

QString MessungText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageMeasurement, control)));
}

template <class W>
W* NameWidget(W* widget, int id)
{
    // The object name is the id in decimal, such as "1185" for IdReflectorHeight. GetControl finds
    // widgets by this name, so a control created without NameWidget cannot be looked up.
    widget->setObjectName(QString::number(id));
    return widget;
}

// A label whose mnemonic moves the focus to buddy.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Sets up only what works without controls. The message window exists from here on, so
// GetReceiverHandle has a handle to give before the page is first shown.
CPropPageMessung::CPropPageMessung()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageMeasurement, kCtrlCaption))))
    , m_evaluator(nullptr, nullptr)
    , m_help(2)
{
    // The callback holds a bare this, so the window must not outlive the page; the destructor
    // destroys it.
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam) {
        return OnWindowMessage(message, wParam, lParam);
    });
    // The evaluator reaches the user interface, the project and the CAD side only through these
    // hooks. Those that capture this are stored in a member of the page and go with it.
    MeasurementEvaluator::Hooks& hooks = m_evaluator.GetHooks();
    hooks.readControls = [this] { return ReadFields(); };
    hooks.showFields = [this] { UpdateData(false); };
    hooks.addToProject = [](const KaPoint& point) -> unsigned {
        CKaVemoApp* app = GetKaVemoApp();
        // Without an application object nothing is added and the point keeps the id it came with.
        return app ? app->AddReceivedPoint(point) : point.GetId();
    };
    hooks.sendToCad = [](const KaPoint& point) {
        CKaVemoIpc* ipc = GetKaVemoIpc();
        return ipc && ipc->SendMessageW(point);
    };
    hooks.tell = [](const std::wstring& line) { CDlgTheodolitMessage::ShowMessage(line); };
    hooks.forward = [this](const KaTheodolitMeasurement& measurement) {
        if (m_intersection)
            m_intersection->AddMeasurement(measurement);
    };
    hooks.askKeepFarPoint = [this](const std::wstring& text) { return AskKeepFarPoint(text); };
}

CPropPageMessung::~CPropPageMessung()
{
    // The intersection window goes first because its result link points back at this page. After
    // OnDestroy the pointer is already empty and the reset does nothing.
    m_intersection.reset();
    // Ends the observation of the plane list, which could otherwise notify a page that no longer
    // exists.
    RemoveFromNotifyParent();
    kaplat::Windows::Destroy(m_window);
}

void CPropPageMessung::SetTheodolit(KaTheodolit* instrument)
{
    // The page and the evaluator each keep the pointer, so both must be set together. OnInitDialog
    // registers the receiver and hands the pointer to the intersection window once, so the
    // instrument has to be set before the page is first shown.
    m_instrument = instrument;
    m_evaluator.SetTheodolit(instrument);
}

CDlgVws* CPropPageMessung::GetIntersectionWindow() const
{
    return m_intersection.get();
}

QWidget* CPropPageMessung::GetControl(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

bool CPropPageMessung::OnInitDialog()
{
    // Set before the controls exist, which is why DoDataExchange also tests a control pointer.
    m_initialized = true;
    KaVemoAppSettings* settings = GetProject() ? GetProject()->GetSettings() : nullptr;
    m_evaluator.SetSettings(settings);

    auto* layout = new QVBoxLayout(this);
    auto* modeGroup = new QGroupBox(MessungText(kCtrlMeasureModeGroup), this);
    auto* modeGrid = new QGridLayout(modeGroup);
    m_modePolar = NameWidget(new QRadioButton(MessungText(kCtrlMeasurePolar), modeGroup), IdModePolar);
    m_reflectorHeight = NameWidget(new QLineEdit(modeGroup), IdReflectorHeight);
    m_longitudinalOffset = NameWidget(new QLineEdit(modeGroup), IdLongitudinalOffset);
    modeGrid->addWidget(m_modePolar, 0, 0);
    modeGrid->addWidget(Label(MessungText(kCtrlMeasureReflectorLabel), m_reflectorHeight, modeGroup), 0, 1);
    modeGrid->addWidget(m_reflectorHeight, 0, 2);
    modeGrid->addWidget(Label(MessungText(kCtrlMeasureLongOffsetLabel), m_longitudinalOffset, modeGroup), 1, 1);
    modeGrid->addWidget(m_longitudinalOffset, 1, 2);
    m_modePlane = NameWidget(new QRadioButton(MessungText(kCtrlMeasurePlane), modeGroup), IdModePlane);
    m_intersectionPlane = NameWidget(new CSipListComboBox(modeGroup), IdIntersectionPlane);
    m_intersection2D = NameWidget(new QCheckBox(MessungText(kCtrlMeasurePlane2D), modeGroup), IdIntersection2D);
    modeGrid->addWidget(m_modePlane, 2, 0);
    modeGrid->addWidget(m_intersectionPlane, 2, 1, 1, 2);
    modeGrid->addWidget(m_intersection2D, 3, 1, 1, 2);
    m_modeForward = NameWidget(new QRadioButton(MessungText(kCtrlMeasureForward), modeGroup), IdModeForward);
    modeGrid->addWidget(m_modeForward, 4, 0);
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* radio : {m_modePolar, m_modePlane, m_modeForward})
        modes->addButton(radio);
    layout->addWidget(modeGroup);

    auto* projectionGroup = new QGroupBox(MessungText(kCtrlMeasureProjectionGroup), this);
    auto* projectionGrid = new QGridLayout(projectionGroup);
    m_projection = NameWidget(new QCheckBox(MessungText(kCtrlMeasureProjection), projectionGroup), IdProjection);
    m_projectionPlane = NameWidget(new CSipListComboBox(projectionGroup), IdProjectionPlane);
    m_projection2D = NameWidget(new QCheckBox(MessungText(kCtrlMeasureProjection2D), projectionGroup), IdProjection2D);
    m_maxErrorCheck = NameWidget(new QCheckBox(MessungText(kCtrlMeasureMaxError), projectionGroup), IdMaxErrorCheck);
    m_maxError = NameWidget(new QLineEdit(projectionGroup), IdMaxError);
    projectionGrid->addWidget(m_projection, 0, 0);
    projectionGrid->addWidget(m_projectionPlane, 0, 1);
    projectionGrid->addWidget(m_projection2D, 1, 1);
    projectionGrid->addWidget(m_maxErrorCheck, 2, 0);
    projectionGrid->addWidget(m_maxError, 2, 1);
    layout->addWidget(projectionGroup);

    auto* lower = new QHBoxLayout;
    auto* shiftGroup = new QGroupBox(MessungText(kCtrlMeasureShiftGroup), this);
    auto* shiftGrid = new QGridLayout(shiftGroup);
    const std::uint32_t shiftLabels[] = {kCtrlMeasureShiftX, kCtrlMeasureShiftY, kCtrlMeasureShiftZ};
    // Paired by index with shiftLabels and m_offset. The ids do not rise with the axes (1055,
    // 1057, 1056 for X, Y, Z), so they cannot be computed from i.
    const int shiftIds[] = {IdOffsetX, IdOffsetY, IdOffsetZ};
    for (int i = 0; i < 3; ++i) {
        m_offset[i] = NameWidget(new QLineEdit(shiftGroup), shiftIds[i]);
        shiftGrid->addWidget(Label(MessungText(shiftLabels[i]), m_offset[i], shiftGroup), i, 0);
        shiftGrid->addWidget(m_offset[i], i, 1);
    }
    lower->addWidget(shiftGroup);
    auto* numberGroup = new QGroupBox(MessungText(kCtrlMeasureNumberGroup), this);
    auto* numberGrid = new QGridLayout(numberGroup);
    m_manualId = NameWidget(new QCheckBox(MessungText(kCtrlMeasureManualId), numberGroup), IdManualId);
    m_pointId = NameWidget(new QLineEdit(numberGroup), IdPointId);
    m_code = NameWidget(new QComboBox(numberGroup), IdCode);
    numberGrid->addWidget(m_manualId, 0, 0);
    numberGrid->addWidget(m_pointId, 0, 1);
    numberGrid->addWidget(Label(MessungText(kCtrlMeasureCodeLabel), m_code, numberGroup), 1, 0);
    numberGrid->addWidget(m_code, 1, 1);
    lower->addWidget(numberGroup);
    layout->addLayout(lower);

    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(new QLabel(MessungText(kCtrlMeasureStationLabel), this));
    m_station = NameWidget(new CStaticEx(this), IdStation);
    m_station->SetBold(true);
    stationRow->addWidget(m_station, 1);
    layout->addLayout(stationRow);
    auto* waitingRow = new QHBoxLayout;
    m_waitingNote = NameWidget(new CStaticEx(this), IdWaitingNote);
    m_waitingNote->SetTextColor(kNoStationColor);
    m_waitingNote->setWordWrap(true);
    auto* discard = new QPushButton(QString::fromStdWString(KaVemoString(kStrDiscardWaiting)), this);
    discard->setAutoDefault(false); // Return never drops measurements
    m_discardWaiting = NameWidget(discard, IdDiscardWaiting);
    waitingRow->addWidget(m_waitingNote, 1);
    waitingRow->addWidget(m_discardWaiting);
    layout->addLayout(waitingRow);
    layout->addStretch(1);

    // Qt emits clicked for user clicks but not for setChecked. The handlers therefore do not run
    // again when code changes a box, and code such as SetProjectionPlane must call the matching
    // handler itself.
    connect(m_modePolar, &QRadioButton::clicked, this, [this] { SetMode(MeasurementEvaluator::ModePolar); });
    connect(m_modePlane, &QRadioButton::clicked, this, [this] { SetMode(MeasurementEvaluator::ModePlane); });
    connect(m_modeForward, &QRadioButton::clicked, this, [this] { SetMode(MeasurementEvaluator::ModeForward); });
    connect(m_projection, &QCheckBox::clicked, this, [this] { OnProjectionCheck(); });
    connect(m_manualId, &QCheckBox::clicked, this, [this] { m_pointId->setEnabled(m_manualId->isChecked()); });
    connect(m_projection2D, &QCheckBox::clicked, this, [this] { OnProjection2DCheck(); });
    connect(m_intersection2D, &QCheckBox::clicked, this, [this] { OnIntersection2DCheck(); });
    connect(m_maxErrorCheck, &QCheckBox::clicked, this, [this] { UpdateMaxErrorControls(); });
    // textEdited is emitted for typing and not for setText, so a height set by the program is not
    // sent back to the plug-in as if the user had entered it.
    connect(m_reflectorHeight, &QLineEdit::textEdited, this, [this] { OnReflectorHeightEdited(); });
    for (QLineEdit* edit : {m_reflectorHeight, m_longitudinalOffset, m_maxError, m_offset[0], m_offset[1], m_offset[2],
                            m_pointId})
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnFieldDone(); });
    connect(m_discardWaiting, &QAbstractButton::clicked, this, [this] { OnDiscardWaiting(); });

    // The forward intersection window lives hidden beside the sheet until its mode is chosen.
    m_intersection = std::make_unique<CDlgVws>(GetSheet(), m_instrument);
    // Created before SetMode below, which shows or hides this window to suit the mode.
    m_intersection->CreateWindow();
    m_intersection->SetResultLink(Link(this, &CPropPageMessung::OnIntersectionPoint));

    // The page takes the measurements for good; other measuring windows borrow them while they are active.
    if (m_instrument)
        m_instrument->SetReceiver(m_window);
    SetMode(MeasurementEvaluator::ModePolar);

    // Stored values go into the fields first, and UpdateData(false) further down copies them to
    // the controls. Without a project the fields keep the evaluator's own defaults.
    MeasurementEvaluator::Fields& fields = m_evaluator.GetFields();
    if (settings) {
        fields.manualId = settings->manualId;
        fields.nextId = settings->pointId;
        m_codeIndex = static_cast<int>(settings->pointCode);
        fields.offsetX = settings->offsetX;
        fields.offsetY = settings->offsetY;
        fields.offsetZ = settings->offsetZ;
        fields.maxError = settings->maxErrorProj;
    }
    m_manualId->setChecked(fields.manualId);
    m_pointId->setEnabled(fields.manualId);
    // Items are added in the order of their flags, so the index in the combo box is the flags
    // value itself and can be stored as pointCode unchanged.
    for (int flags = 0; flags < kCodeCount; ++flags)
        m_code->addItem(QString::fromLatin1(KaPoint::GetControlCodeAsXYZ(flags)));
    // A stored code outside the list falls back to the first entry: 9, for example, becomes 0.
    if (m_codeIndex < 0 || m_codeIndex >= kCodeCount)
        m_codeIndex = 0;

    KaPlaneList* planes = GetProject() ? GetProject()->GetPlaneList() : nullptr;
    SetNotifyParent(planes);
    for (CSipListComboBox* combo : {m_intersectionPlane, m_projectionPlane}) {
        combo->SetList(planes);
        combo->SetDroppedWidth(kDroppedWidth);
    }
    // The order matters: OnPlanesChanged may uncheck the projection when there are no planes, and
    // OnProjectionCheck then sets the dependent boxes and the maximum error field from the final
    // state.
    OnPlanesChanged();
    OnProjectionCheck();
    UpdateData(false);
    ShowStation();
    ShowWaiting();
    return true;
}

// Runs for showing, for reading and for the silent check in OnFieldDone. Each range check follows
// the exchange of its own value, so it judges what was just read.
void CPropPageMessung::DoDataExchange(KaDataExchange& dx)
{
    if (!m_initialized || !m_reflectorHeight)
        return;
    MeasurementEvaluator::Fields& fields = m_evaluator.GetFields();
    DDX_Text(dx, m_reflectorHeight, fields.reflectorHeight, kReflectorHeightFormat, true);
    DDV_MinMaxDouble(dx, fields.reflectorHeight, KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax,
                     KaHeightBounds::kUnit);
    DDX_Text(dx, m_longitudinalOffset, fields.longitudinalOffset, L"%.4f m", true);
    DDX_Text(dx, m_maxError, fields.maxError, L"%f m", true);
    DDV_MinMaxDouble(dx, fields.maxError, 0.0, kMaxErrorLimit);
    DDX_Text(dx, m_offset[0], fields.offsetX, L"%f m", true);
    DDX_Text(dx, m_offset[1], fields.offsetY, L"%f m", true);
    DDX_Text(dx, m_offset[2], fields.offsetZ, L"%f m", true);
    DDX_Text(dx, m_pointId, fields.nextId);
    DDX_CBIndex(dx, m_code, m_codeIndex);
    // The check box is exchanged as an int, so the flag passes through a local and is copied back
    // afterwards, whichever the direction.
    int manual = fields.manualId ? 1 : 0;
    DDX_Check(dx, m_manualId, manual);
    fields.manualId = manual != 0;
}

bool CPropPageMessung::ReadFields()
{
    // The result covers the exchanged fields only. Mode, planes and check boxes are taken even
    // when a text field was refused, so a caller must test the return value before using the
    // fields.
    const bool read = UpdateData(true);
    MeasurementEvaluator::Fields& fields = m_evaluator.GetFields();
    fields.mode = SelectedMode();
    fields.intersectionPlane = GetIntersectionPlane();
    fields.intersection2D = m_intersection2D && m_intersection2D->isChecked();
    fields.projectionPlane = GetProjectionPlane();
    fields.projection2D = m_projection2D && m_projection2D->isChecked();
    fields.maxErrorCheck = m_maxErrorCheck && m_maxErrorCheck->isChecked();
    fields.code = m_code ? m_code->currentText().toStdString() : std::string(" N ");
    return read;
}

int CPropPageMessung::SelectedMode() const
{
    if (m_modePolar && m_modePolar->isChecked())
        return MeasurementEvaluator::ModePolar;
    if (m_modePlane && m_modePlane->isChecked())
        return MeasurementEvaluator::ModePlane;
    if (m_modeForward && m_modeForward->isChecked())
        return MeasurementEvaluator::ModeForward;
    // Reached when no mode button is checked, as before the controls are created.
    return -1;
}

KaPlane* CPropPageMessung::GetProjectionPlane() const
{
    // The check box and its plane list are created together, so one null test covers both.
    if (!m_projection || !m_projection->isChecked())
        return nullptr;
    return m_projectionPlane->GetSelectedPlane();
}

void CPropPageMessung::SetProjectionPlane(KaPlane* plane)
{
    if (!m_projection)
        return;
    // The box ends up checked only if the list accepted the plane. Null, or a plane the list
    // cannot select, switches the projection off.
    m_projection->setChecked(plane && m_projectionPlane->SelectPlane(plane));
    OnProjectionCheck();
}

KaPlane* CPropPageMessung::GetIntersectionPlane() const
{
    if (!m_modePlane || !m_modePlane->isChecked())
        return nullptr;
    return m_intersectionPlane->GetSelectedPlane();
}

void CPropPageMessung::SetMode(int mode)
{
    // Stored even before the controls exist, but OnInitDialog later starts in polar mode whatever
    // was set here.
    m_evaluator.GetFields().mode = mode;
    if (!m_modePolar)
        return;
    // In an exclusive button group Qt ignores setChecked(false) on the button that is checked; it
    // is released when another one is checked. Changing from plane to polar thus takes effect at
    // the polar line, and a mode matching none of the three would leave the old button checked.
    m_modePlane->setChecked(mode == MeasurementEvaluator::ModePlane);
    m_intersectionPlane->setEnabled(mode == MeasurementEvaluator::ModePlane);
    m_intersection2D->setEnabled(mode == MeasurementEvaluator::ModePlane);
    m_modePolar->setChecked(mode == MeasurementEvaluator::ModePolar);
    m_reflectorHeight->setEnabled(mode == MeasurementEvaluator::ModePolar);
    m_longitudinalOffset->setEnabled(mode == MeasurementEvaluator::ModePolar);
    m_modeForward->setChecked(mode == MeasurementEvaluator::ModeForward);
    ShowIntersectionWindow(IsActive());
}

void CPropPageMessung::ShowIntersectionWindow(bool pageShown)
{
    if (!m_intersection)
        return;
    // The caller says whether the page is shown: OnSetActive and OnKillActive know the state they
    // lead to, while SetMode asks IsActive().
    if (pageShown && m_evaluator.GetFields().mode == MeasurementEvaluator::ModeForward) {
        m_intersection->show();
        m_intersection->raise();
    } else {
        m_intersection->hide();
    }
}

bool CPropPageMessung::AskKeepFarPoint(const std::wstring& text)
{
    QWidget* main = KaMainWindow::Get() ? KaMainWindow::Get() : window();
    KaMainWindow::SetStaysOnTop(main, true);
    const bool keep = MeasurementEvaluator::AskKeepFarPointBox(text);
    const KaVemoAppSettings* settings = GetProject() ? GetProject()->GetSettings() : nullptr;
    // Goes back to the user's setting instead of simply switching off, so a main window meant to
    // stay on top still does. Without settings it is switched off.
    KaMainWindow::SetStaysOnTop(main, settings && settings->alwaysOnTop);
    // The main window was held in front during the question, so a visible intersection window is
    // brought forward again.
    if (m_intersection && m_intersection->isVisible())
        m_intersection->raise();
    return keep;
}

void CPropPageMessung::OnProjectionCheck()
{
    const bool on = m_projection->isChecked();
    m_projection2D->setEnabled(on);
    m_projectionPlane->setEnabled(on);
    // ReadFields takes the 2D box without looking at the projection box, so switching the
    // projection off has to clear it too.
    if (!on)
        m_projection2D->setChecked(false);
    UpdateMaxErrorControls();
}

void CPropPageMessung::OnProjection2DCheck()
{
    // The two 2D options exclude each other, but only while plane intersection and projection are
    // both in use. Checking this one clears and disables the other; unchecking it enables the
    // other again without restoring its check mark.
    if (!m_modePlane->isChecked())
        return;
    if (m_projection2D->isChecked())
        m_intersection2D->setChecked(false);
    m_intersection2D->setEnabled(!m_projection2D->isChecked());
}

void CPropPageMessung::OnIntersection2DCheck()
{
    if (!m_projection->isChecked())
        return;
    if (m_intersection2D->isChecked())
        m_projection2D->setChecked(false);
    m_projection2D->setEnabled(!m_intersection2D->isChecked());
}

void CPropPageMessung::UpdateMaxErrorControls()
{
    m_maxError->setEnabled(m_projection->isChecked() && m_maxErrorCheck->isChecked());
    m_maxErrorCheck->setEnabled(m_projection->isChecked());
}

void CPropPageMessung::Notify(KaNotifyEvent*)
{
    OnPlanesChanged();
}

void CPropPageMessung::OnPlanesChanged()
{
    if (!m_modePlane)
        return;
    const KaPlaneList* planes = GetProject() ? GetProject()->GetPlaneList() : nullptr;
    // A list without a first plane counts the same as no list.
    const bool present = planes && planes->First();
    m_intersectionPlane->setEnabled(m_modePlane->isChecked() && present);
    m_modePlane->setEnabled(present);
    m_projection->setEnabled(present);
    if (!present)
        m_projection->setChecked(false);
    m_projectionPlane->setEnabled(m_projection->isChecked() && present);
    m_projection2D->setEnabled(m_projection->isChecked() && present);
    // Disabling a checked radio button leaves it checked, so the mode has to be changed explicitly
    // once the last plane is gone.
    if (!present && m_modePlane->isChecked())
        SetMode(MeasurementEvaluator::ModePolar);
}

void CPropPageMessung::OnReflectorHeightEdited()
{
    KaDataExchange dx(KaDataExchange::Way::WhileTyping);
    // A local copy takes the typed text, so an unfinished or out of range entry leaves the
    // evaluator's height as it was and nothing is sent.
    double height = m_evaluator.GetFields().reflectorHeight;
    DDX_Text(dx, m_reflectorHeight, height, kReflectorHeightFormat, true);
    DDV_MinMaxDouble(dx, height, KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax);
    if (dx.Failed())
        return; // no height yet
    m_evaluator.GetFields().reflectorHeight = height;
    if (CKaVemoIpc* ipc = GetKaVemoIpc())
        ipc->SendReflHeight(height);
}

void CPropPageMessung::SetReflectorHeight(double metres)
{
    double& height = m_evaluator.GetFields().reflectorHeight;
    // Kept even before the page is shown; the field is filled from the evaluator when OnInitDialog
    // updates the controls.
    height = metres;
    if (!m_reflectorHeight)
        return;
    // Only this field: what the user typed into the others stays as it is.
    KaDataExchange dx(false);
    DDX_Text(dx, m_reflectorHeight, height, kReflectorHeightFormat, true);
}

bool CPropPageMessung::OnSetActive()
{
    m_help.SetActive();
    // Station and waiting count may have changed while another page was in front, so both are
    // drawn afresh.
    ShowStation();
    ShowWaiting();
    ShowIntersectionWindow(true);
    return ETSLayoutPropertyPage::OnSetActive();
}

bool CPropPageMessung::OnKillActive()
{
    // The base class can refuse to leave the page; the intersection window then stays as it is.
    if (!ETSLayoutPropertyPage::OnKillActive())
        return false;
    ShowIntersectionWindow(false);
    return true;
}

void CPropPageMessung::ShowStation()
{
    if (!m_station)
        return;
    if (m_instrument && m_instrument->IsOriented()) {
        const CVemoStandpunkt& station = m_instrument->GetStation();
        // The label keeps its last colour, so black must be set again after the warning colour.
        m_station->SetTextColor(0x000000);
        m_station->SetWindowText(StringPrintfShown(KaVemoString(kStrPageStationText).c_str(),
                                                   station.GetName().c_str(), station.GetX(), station.GetY(),
                                                   station.GetZ()));
    } else {
        m_station->SetTextColor(kNoStationColor);
        m_station->SetWindowText(KaVemoString(kStrNoStationActive));
    }
}

void CPropPageMessung::OnDestroy()
{
    if (m_initialized) {
        UpdateData(true);
        // Counterpart of the loading in OnInitDialog; a value added there must be stored here too.
        // Mode, reflector height and chosen planes are not among them.
        if (KaVemoAppSettings* settings = GetProject() ? GetProject()->GetSettings() : nullptr) {
            const MeasurementEvaluator::Fields& fields = m_evaluator.GetFields();
            settings->manualId = fields.manualId;
            settings->offsetX = fields.offsetX;
            settings->offsetY = fields.offsetY;
            settings->offsetZ = fields.offsetZ;
            // A combo box without a selection gives -1, which as an unsigned number would be
            // stored as 4294967295; 0 is stored instead.
            settings->pointCode = static_cast<std::uint32_t>(m_codeIndex < 0 ? 0 : m_codeIndex);
            settings->pointId = fields.nextId;
            settings->maxErrorProj = fields.maxError;
        }
    }
    m_intersection.reset();
    ETSLayoutPropertyPage::OnDestroy();
}

kaplat::LParam CPropPageMessung::OnWindowMessage(std::uint32_t message, kaplat::WParam, kaplat::LParam)
{
    // The message number is asked from the instrument at run time. The message only announces
    // data; the measurement itself waits in the instrument's queue.
    if (m_instrument && message == m_instrument->GetDataPacketMessage())
        OnDataPacket();
    return 0;
}

void CPropPageMessung::OnDataPacket()
{
    // Without an active station the measurement stays queued until there is one; the user hears why.
    if (m_instrument && !m_instrument->IsOriented() && m_instrument->GetMeasurementCount() > 0) {
        CDlgTheodolitMessage::ShowMessage(KaVemoString(kStrWaitsForStation));
        return;
    }
    // A packet that comes while a message box of the evaluation is open is taken after it.
    if (m_evaluating) {
        ++m_deferredPackets;
        return;
    }
    // While the fields are refused, a further measurement joins the waiting ones; their message was shown.
    if (m_fieldsRefused) {
        OnFieldDone();
        return;
    }
    // An open message box still delivers window messages, so packets can arrive inside this call.
    // If two come meanwhile, m_deferredPackets is 2 and the loop evaluates twice more, unless the
    // fields are refused on the way.
    EvaluateOne();
    while (m_deferredPackets > 0 && !m_fieldsRefused) {
        --m_deferredPackets;
        EvaluateOne();
    }
    // After a refusal the remaining measurements are still in the instrument's queue, and
    // OnFieldDone works from that queue's count, so the counter is not needed any more.
    m_deferredPackets = 0;
}

void CPropPageMessung::EvaluateOne()
{
    // Covers both computing the point and handing it on, since either can open a message box
    // during which further packets or finished fields arrive.
    m_evaluating = true;
    KaPoint point;
    if (EvaluateMeasurement(point))
        HandleMeasuredPoint(point);
    m_evaluating = false;
}

bool CPropPageMessung::EvaluateMeasurement(KaPoint& point)
{
    const bool computed = m_evaluator.EvaluateMeasurement(point);
    // False from the evaluator alone does not tell why there is no point. This flag singles out
    // the case where the measurement stays queued for the fields.
    m_fieldsRefused = m_evaluator.WaitsForFields();
    ShowWaiting();
    return computed;
}

int CPropPageMessung::GetWaitingCount() const
{
    // Measurements queued for lack of a station do not count here, so the note and the discard
    // button appear only for refused fields.
    return m_fieldsRefused && m_instrument ? m_instrument->GetMeasurementCount() : 0;
}

void CPropPageMessung::OnFieldDone()
{
    // A message box takes the focus, which makes a line edit report that editing is finished. The
    // second test stops that from starting another evaluation inside the running one.
    if (!m_fieldsRefused || m_evaluating)
        return;
    // Quietly first: a field still wrong keeps the measurements waiting without its message again.
    const MeasurementEvaluator::Fields taken = m_evaluator.GetFields();
    KaDataExchange quiet(KaDataExchange::Way::WhileTyping);
    // Called directly and not through UpdateData, so that the exchange can be the one that checks
    // without messages.
    DoDataExchange(quiet);
    m_evaluator.GetFields() = taken; // a value out of range is not kept
    if (quiet.Failed()) {
        ShowWaiting();
        return;
    }
    m_fieldsRefused = false;
    // The count is taken once, so the loop makes at most that many passes. With three waiting and
    // the second refused again, it stops after two passes and the rest stay queued.
    for (int left = m_instrument ? m_instrument->GetMeasurementCount() : 0; left > 0 && !m_fieldsRefused; --left)
        EvaluateOne();
    ShowWaiting();
}

void CPropPageMessung::OnDiscardWaiting()
{
    // Drops the queue only when it waits for fields. Clearing the flag afterwards lets the next
    // packet be evaluated normally.
    if (m_instrument && m_fieldsRefused)
        m_instrument->DiscardMeasurements();
    m_fieldsRefused = false;
    ShowWaiting();
}

void CPropPageMessung::ShowWaiting()
{
    if (!m_waitingNote)
        return;
    const int waiting = GetWaitingCount();
    if (waiting > 0)
        m_waitingNote->SetWindowText(StringPrintf(KaVemoString(kStrMeasurementsWaitForField).c_str(), waiting));
    m_waitingNote->setVisible(waiting > 0);
    m_discardWaiting->setVisible(waiting > 0);
}

bool CPropPageMessung::HandleMeasuredPoint(const KaPoint& point)
{
    // Read again here because points from the intersection window arrive without a preceding
    // evaluation, and the fields may have changed since the last reading.
    if (!ReadFields())
        return false; // the message said which field
    return m_evaluator.HandleMeasuredPoint(point);
}

std::int32_t CPropPageMessung::OnIntersectionPoint(void* point)
{
    // The link passes an untyped pointer, so the sender must supply a KaPoint; null is ignored.
    if (point)
        HandleMeasuredPoint(*static_cast<const KaPoint*>(point));
    return 0;
}
