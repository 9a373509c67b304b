/*
 * Guides the staking out of points: a selected target is passed to m_logic, the values towards it
 * are shown, and a later measurement is compared with it. Targets come from the project, from
 * AddPoint or from the coordinate Link, and all of them land in m_stakeOut, which the list and the
 * 3D view share. Selecting a row leads through OnSelectionChanged to SetTarget; a data packet
 * leads through OnWindowMessage to OnDataPacket. OnSetActive takes the receiver and the Link, and
 * OnKillActive returns them. m_busy holds these paths back while the list is being refilled.
 */
#include "app/ui/points/CPropPageAbsteckung.h"
#include "app/ui/sheet/KaHeightBounds.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ui/CCooOpenGLCtrl.h"
#include "vemotools/ui/CCoordListCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kStakeOutColumns[] = {1, 2, 5, 10, 11, 12, 13, 14, 15, 0};
constexpr int kStakeOutUnitMetres = 3;
constexpr int kStakeOutUnitMillimetres = 1;
// Flag bits of the point marked in the 3D view.
constexpr int kFlagMarked = 1 | 2;

QString AbsteckungText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageStakeOut, control)));
}

} // namespace

CPropPageAbsteckung::CPropPageAbsteckung()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageStakeOut, kCtrlCaption))))
{
    // The window exists from construction on, so TakeReceiver has a handle to give as soon as the
    // page becomes active.
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam) {
        return OnWindowMessage(message, wParam, lParam);
    });
}

CPropPageAbsteckung::~CPropPageAbsteckung()
{
    // The order matters: the instrument must stop posting to m_window before it is destroyed, and
    // the list control, a child widget that outlives the members, must drop m_stakeOut before that
    // list goes.
    RestoreReceiver();
    if (m_list)
        m_list->SetCoordList(nullptr, false);
    kaplat::Windows::Destroy(m_window);
}

void CPropPageAbsteckung::SetTheodolit(KaTheodolit* instrument)
{
    m_instrument = instrument;
    // The logic keeps its own pointer to the instrument, so both have to change together.
    m_logic.SetTheodolit(instrument);
}

void CPropPageAbsteckung::AddPoint(const KaPoint& point)
{
    m_stakeOut.Add(point);
}

QWidget* CPropPageAbsteckung::GetControl(int id) const
{
    // Controls carry their id as object name. An unknown id, or a call before OnInitDialog, gives
    // null.
    return findChild<QWidget*>(QString::number(id));
}

bool CPropPageAbsteckung::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_stack = new QStackedLayout;
    m_view = new CCooOpenGLCtrl(this);
    m_view->setObjectName(QString::number(IdView));
    m_list = new CCoordListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_view);
    layout->addLayout(m_stack, 1);

    const int ids[] = {IdHz, IdV, IdDistance, IdDx, IdDy, IdDz, IdReflectorHeight, IdLongitudinalOffset};
    const std::uint32_t labels[] = {kCtrlStakeHz, kCtrlStakeV,  kCtrlStakeDistance,  kCtrlStakeDx,
                                    kCtrlStakeDy, kCtrlStakeDz, kCtrlStakeReflector, kCtrlStakeLongOffset};
    auto* values = new QHBoxLayout;
    auto* computed = new QGroupBox(AbsteckungText(kCtrlStakeComputedGroup), this);
    auto* computedGrid = new QGridLayout(computed);
    auto* given = new QGroupBox(AbsteckungText(kCtrlStakeGivenGroup), this);
    auto* givenGrid = new QGridLayout(given);
    // The first six fields are computed and read-only, in two blocks of three rows; the last two
    // are entries. Index 4 gives row 1 and column 2 for the label, 3 for the field; index 6 starts
    // the other group at row 0, column 0. DoDataExchange uses the same indices, so the order of
    // ids and labels must stay in step with it.
    for (int i = 0; i < 8; ++i) {
        QGroupBox* group = i < 6 ? computed : given;
        QGridLayout* grid = i < 6 ? computedGrid : givenGrid;
        m_fields[i] = new QLineEdit(group);
        m_fields[i]->setObjectName(QString::number(ids[i]));
        m_fields[i]->setReadOnly(i < 6);
        const int row = i < 6 ? i % 3 : i - 6;
        const int column = i < 6 ? (i / 3) * 2 : 0;
        auto* label = new QLabel(AbsteckungText(labels[i]), group);
        label->setBuddy(m_fields[i]);
        grid->addWidget(label, row, column);
        grid->addWidget(m_fields[i], row, column + 1);
    }
    values->addWidget(computed, 2);
    values->addWidget(given, 1);
    layout->addLayout(values);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(AbsteckungText(kCtrlViewLabel), this));
    m_showList = new QRadioButton(AbsteckungText(kCtrlViewList), this);
    m_showList->setObjectName(QString::number(IdShowList));
    m_showGraphic = new QRadioButton(AbsteckungText(kCtrlViewGraphic), this);
    m_showGraphic->setObjectName(QString::number(IdShowGraphic));
    auto* take = new QPushButton(AbsteckungText(kCtrlStakeTakePoints), this);
    take->setObjectName(QString::number(IdTakeControlPoints));
    // Keeps Enter, pressed in one of the edit fields, from clicking this button and refilling the
    // list.
    take->setAutoDefault(false);
    bottom->addWidget(m_showList);
    bottom->addWidget(m_showGraphic);
    bottom->addStretch(1);
    bottom->addWidget(take);
    layout->addLayout(bottom);

    const int unit = kStakeOutUnitMetres;
    m_list->SetCoordList(&m_stakeOut, true);
    m_list->SetFormat(kStakeOutColumns);
    for (int column : {10, 11, 12})
        m_list->SetUnitFormat(column, unit, kStakeOutUnitMetres);
    for (int column : {13, 14, 15})
        m_list->SetUnitFormat(column, unit, kStakeOutUnitMillimetres);
    m_list->EnableInplaceEdit(1);
    m_list->SetDeleteMode(2);
    m_list->DoInitialUpdate();
    m_list->SetSingleSelection(true);
    m_view->OpenGlCtrlInit();
    m_view->GetPainter().SetCooList(&m_stakeOut);
    m_view->GetPainter().CalcBoundingBoxCenterAndObjectSizes();
    m_view->SetPointClickLink(Link(this, &CPropPageAbsteckung::OnPointClicked));
    m_showList->setChecked(true);
    // setChecked emits no clicked signal, so the first view has to be chosen by hand.
    ShowGraphic(false);

    connect(m_showList, &QRadioButton::clicked, this, [this] { ShowGraphic(false); });
    connect(m_showGraphic, &QRadioButton::clicked, this, [this] { ShowGraphic(true); });
    connect(take, &QPushButton::clicked, this, [this] { OnTakeControlPoints(); });
    // A Qt view gets a new selection model when its model is set, so this connection has to follow
    // the list's set-up.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
    return ETSLayoutPropertyPage::OnInitDialog();
}

void CPropPageAbsteckung::DoDataExchange(KaDataExchange& dx)
{
    // Before OnInitDialog there are no fields to exchange with.
    if (!m_fields[0])
        return;
    // The computed values are shown, never read back; the differences in millimetres, as in the list.
    if (!dx.m_bSaveAndValidate) {
        // A copy is rounded for display; the values in m_logic keep their full precision.
        KaPointingValues values = m_logic.GetTargetValues();
        values.hzGon = KaShownGon(values.hzGon, 4);
        DDX_Text(dx, m_fields[0], values.hzGon, L"%.4f [gon]", false);
        DDX_Text(dx, m_fields[1], values.vGon, L"%.4f [gon]", false);
        DDX_Text(dx, m_fields[2], values.distance, L"%.4f [m]", false);
        // The members hold metres: an m_dx of 0.0123 is shown as 12.3 [mm].
        double millimetres[3] = {m_dx * 1000, m_dy * 1000, m_dz * 1000};
        for (int i = 0; i < 3; ++i)
            DDX_Text(dx, m_fields[3 + i], millimetres[i], L"%.1f [mm]", false);
    }
    // These two entries go both ways. The reflector height is held to its bounds, while the
    // longitudinal offset has no range check here.
    DDX_Text(dx, m_fields[6], m_reflectorHeight, L"%.4f [m]", false);
    DDV_MinMaxDouble(dx, m_reflectorHeight, KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax,
                     KaHeightBounds::kUnit);
    DDX_Text(dx, m_fields[7], m_longitudinalOffset, L"%.4f [m]", false);
}

void CPropPageAbsteckung::ShowGraphic(bool graphic)
{
    m_stack->setCurrentWidget(graphic ? static_cast<QWidget*>(m_view) : m_list);
    // Targets may have been added while the list was in front, so the box is computed anew at each
    // switch to the view.
    if (graphic)
        m_view->GetPainter().CalcBoundingBoxCenterAndObjectSizes();
    else
        m_list->OptimizeColumn(-1);
}

void CPropPageAbsteckung::SetTarget(const KaPoint& target)
{
    // When the logic does not accept the target, the fields keep what they show.
    if (m_busy || !m_logic.SetTarget(target))
        return;
    UpdateData(false);
}

void CPropPageAbsteckung::OnTakeControlPoints()
{
    if (!GetProject())
        return;
    // Refilling the list can change its selection, and OnSelectionChanged would then send the
    // instrument to targets nobody picked.
    m_busy = true;
    KaStakeOutLogic::TakeControlPoints(*GetProject()->GetPointList(), m_stakeOut);
    m_busy = false;
    if (m_list)
        m_list->OptimizeColumn(-1);
}

KaPoint* CPropPageAbsteckung::GetSelectedTarget() const
{
    return m_list ? m_list->GetSelCoord() : nullptr;
}

void CPropPageAbsteckung::OnSelectionChanged()
{
    // A selection that changes while another tab is active must not turn the instrument.
    if (m_busy || !IsActive())
        return;
    if (const KaPoint* target = GetSelectedTarget())
        SetTarget(*target);
}

std::int32_t CPropPageAbsteckung::OnPointClicked(void* clicked)
{
    // Both flag bits are cleared on every point first, so that at most one stays marked. A null
    // click therefore just removes the mark.
    for (KaPoint* point = m_stakeOut.First(); point; point = point->Next())
        point->ClearFlag(kFlagMarked);
    auto* point = static_cast<KaPoint*>(clicked);
    if (point) {
        point->SetFlag(kFlagMarked);
        // The selection change this causes runs OnSelectionChanged, which makes the clicked point
        // the target.
        m_list->SelectLine(m_list->FindItem(point), true);
    }
    m_view->update();
    return 1;
}

std::int32_t CPropPageAbsteckung::OnReceivedCoord(void*)
{
    if (m_busy || !m_ipc)
        return 0;
    const KaPoint* received = m_ipc->GetReceivedCoord();
    if (!received)
        return 0;
    // The stake-out list gets a point of its own, and its address is what FindItem looks for
    // below.
    KaPoint* copy = m_stakeOut.Add(new KaPoint(*received));
    SetTarget(*received);
    if (m_list) {
        const int row = m_list->FindItem(copy);
        m_list->SelectLine(row, true);
        if (row >= 0)
            m_list->scrollTo(m_list->model()->index(row, 0));
    }
    return 0;
}

void CPropPageAbsteckung::TakeReceiver()
{
    m_receiver.Take(m_instrument, m_window);
}

void CPropPageAbsteckung::RestoreReceiver()
{
    m_receiver.Restore();
}

bool CPropPageAbsteckung::OnSetActive()
{
    TakeReceiver();
    // Without the flag a second activation would save the page's own Link as the previous one, and
    // the former owner would never get its Link back.
    if (m_ipc && !m_coordLinkTaken) {
        m_previousCoordLink = m_ipc->SetRcvCoordLink(Link(this, &CPropPageAbsteckung::OnReceivedCoord));
        m_coordLinkTaken = true;
    }
    // Only an empty list is filled, so targets already gathered survive a change of tabs.
    if (m_stakeOut.Count() == 0)
        OnTakeControlPoints();
    return ETSLayoutPropertyPage::OnSetActive();
}

bool CPropPageAbsteckung::OnKillActive()
{
    RestoreReceiver();
    if (m_ipc && m_coordLinkTaken) {
        m_ipc->SetRcvCoordLink(m_previousCoordLink);
        m_coordLinkTaken = false;
    }
    return ETSLayoutPropertyPage::OnKillActive();
}

void CPropPageAbsteckung::OnDestroy()
{
    RestoreReceiver();
    ETSLayoutPropertyPage::OnDestroy();
}

kaplat::LParam CPropPageAbsteckung::OnWindowMessage(std::uint32_t message, kaplat::WParam, kaplat::LParam)
{
    // The instrument names its own message number, so it can be compared only while there is an
    // instrument.
    if (!m_busy && m_instrument && message == m_instrument->GetDataPacketMessage())
        OnDataPacket();
    return 0;
}

void CPropPageAbsteckung::OnDataPacket()
{
    if (!m_instrument || !m_instrument->IsOriented())
        return; // waits for an oriented station
    // Brings the reflector height and the offset from the fields into the members, which
    // CheckMeasurement takes below.
    if (!UpdateData(true)) {
        // Refused with the field's message; kept, it would count for a later check.
        const std::unique_ptr<KaTheodolitMeasurement> refused(m_instrument->PopMeasurement());
        return;
    }
    KaPoint* target = GetSelectedTarget();
    // The target is null when no row is selected. Any result other than CheckCompared leaves the
    // last differences in place.
    if (m_logic.CheckMeasurement(target, m_reflectorHeight, m_longitudinalOffset) != KaStakeOutLogic::CheckCompared)
        return;
    m_dx = m_logic.GetDx();
    m_dy = m_logic.GetDy();
    m_dz = m_logic.GetDz();
    UpdateData(false);
    // The check gets the target itself, not a copy, so its row is redrawn to show the point as it
    // now stands.
    m_list->RepaintSelectedItems();
}
