/*
 * Collects the station's name, position and instrument height and puts them into the wizard's
 * state when the page is left by Next or Finish. The position is typed in or filled by the IPC
 * link, which is held only while the page is current. The mode in the state decides whether the
 * page is marked final and whether the user may choose activation. A blank name blocks the button
 * beforehand; the other values are checked in StoreStation.
 */
#include "app/ui/wizard/CPropPageWizStpDefine.h"
#include "app/ui/sheet/KaHeightBounds.h"

#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPoint.h"
#include "uikit/KaDataExchange.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wiz_stp_define {
namespace {

// Coordinates and heights, metres.
const wchar_t* const kFormat = L"%.3f m";

} // namespace
} // namespace wiz_stp_define

CPropPageWizStpDefine::CPropPageWizStpDefine(CDlgStpWizard* wizard)
    : CPropPageWizStpBase(wizard, KaStpWizardState::PageDefine)
    , m_name(Named(new QLineEdit(QStringLiteral("1"), this), IdName))
    , m_position{Named(new QLineEdit(this), IdX), Named(new QLineEdit(this), IdY), Named(new QLineEdit(this), IdZ)}
    , m_height(Named(new QLineEdit(this), IdInstrumentHeight))
    , m_activate(Named(new QCheckBox(Text(IdActivate), this), IdActivate))
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text(IdName), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    const std::uint32_t labels[] = {kStrX, kStrY, kStrZ};
    // X, Y and Z take grid rows 1 to 3, between the name in row 0 and the instrument height in row
    // 4.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromStdWString(KaVemoString(labels[i])) + ":", this), i + 1, 0);
        grid->addWidget(m_position[i], i + 1, 1);
    }
    grid->addWidget(new QLabel(Text(IdInstrumentHeight), this), 4, 0);
    grid->addWidget(m_height, 4, 1);
    Body()->addLayout(grid);
    Body()->addWidget(m_activate);
    Body()->addStretch(1);
    // An exchange built with false writes values into the fields, here 0.000 m; one built with
    // true reads them back.
    KaDataExchange dx(false);
    double zero = 0;
    for (QLineEdit* edit : m_position)
        DDX_Text(dx, edit, zero, wiz_stp_define::kFormat, false);
    DDX_Text(dx, m_height, zero, wiz_stp_define::kFormat, false);
    // QWizard asks isComplete again only on this signal, so without it the button would not follow
    // the name.
    connect(m_name, &QLineEdit::textChanged, this, [this] { emit completeChanged(); });
}

CPropPageWizStpDefine::~CPropPageWizStpDefine()
{
    // The link calls into this page and must not outlive it.
    m_coordLink.Release();
}

bool CPropPageWizStpDefine::isComplete() const
{
    return !m_name->text().trimmed().isEmpty();
}

void CPropPageWizStpDefine::OnSetActive()
{
    // The held test keeps a repeated activation from taking the link twice.
    if (CKaVemoIpc* ipc = Wizard()->GetIpc(); ipc && !m_coordLink.IsHeld())
        m_coordLink = TakeRcvCoordLink(*ipc, Link(this, &CPropPageWizStpDefine::OnReceivedCoord));
    const bool knownPoint = Wizard()->State().mode == KaStpWizardState::ModeKnownPoint;
    // With a known point the user decides, starting from an unticked box. In the other modes the
    // box is ticked and locked. Each visit sets it anew, because the mode may have changed on the
    // first page.
    m_activate->setEnabled(knownPoint);
    m_activate->setChecked(!knownPoint);
    // Has to be cleared as well as set, since the same page object serves every mode.
    setFinalPage(knownPoint);
    emit completeChanged();
}

void CPropPageWizStpDefine::OnKillActive()
{
    m_coordLink.Release();
}

std::int32_t CPropPageWizStpDefine::OnReceivedCoord(void*)
{
    CKaVemoIpc* ipc = Wizard()->GetIpc();
    const KaPoint* point = ipc ? ipc->GetReceivedCoord() : nullptr;
    // Without an endpoint or a point the fields keep their contents.
    if (!point)
        return 0;
    // The point passes through the text fields, so StoreStation later reads what is displayed: an
    // x of 12.34567 appears as 12.346 m and is stored with three decimals.
    KaDataExchange dx(false);
    double values[3] = {point->x, point->y, point->z};
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, m_position[i], values[i], wiz_stp_define::kFormat, false);
    return 1;
}

bool CPropPageWizStpDefine::StoreStation()
{
    // Reads into locals and tests Failed once after all fields, so bad input leaves the station in
    // the state untouched.
    KaDataExchange dx(true);
    std::wstring name;
    double position[3] = {};
    double height = 0;
    DDX_Text(dx, m_name, name);
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, m_position[i], position[i], wiz_stp_define::kFormat, false);
    DDX_Text(dx, m_height, height, wiz_stp_define::kFormat, false);
    // The range check needs the height just read, so it has to follow that exchange.
    DDV_MinMaxDouble(dx, height, KaHeightBounds::kInstrumentMin, KaHeightBounds::kInstrumentMax, KaHeightBounds::kUnit);
    if (dx.Failed())
        return false;
    Wizard()->State().SetStation(CVemoStandpunkt(name, position[0], position[1], position[2], height));
    return true;
}

bool CPropPageWizStpDefine::OnWizardNext()
{
    return StoreStation();
}

bool CPropPageWizStpDefine::OnWizardFinish()
{
    if (!StoreStation())
        return false;
    // Written only on Finish; leaving by Next does not touch the state's activate value.
    Wizard()->State().activate = m_activate->isChecked();
    return true;
}
