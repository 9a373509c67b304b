/*
 * Lets the user tick points and name a plane, then fits the plane through the ticked points. Each
 * tick runs UpdateResiduals, a trial fit whose results serve the display alone; OnOK fits again
 * and keeps the outcome in m_fit and, in mode 1, in the plane list. The lists come from pure
 * virtual methods, so they are first asked for in OnInitDialog, when the derived object is
 * complete, and not in the constructor.
 */
#include "vemotools/ui/CDlgDefineSip.h"
#include "uikit/KaUiTexts.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "vemotools/KaSipDefinition.h"
#include "vemotools/ui/CCoordListCtrl.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Number, name, the "used" check, x, y, z and the residual.
constexpr int kColumns[] = {1, 2, 115, 10, 11, 12, 16, 0};

} // namespace

CDlgDefineSip::CDlgDefineSip(QWidget* parent, int mode)
    : ETSLayoutDialog(parent)
    , m_mode(mode)
{
}

CDlgDefineSip::~CDlgDefineSip()
{
    // The control is a Qt child and is deleted only later, by the QWidget destructor, so it is
    // detached from the point list here and does not observe it until then.
    if (m_points)
        m_points->SetCoordList(nullptr, false);
}

// Finds a control by the number that OnInitDialog gave it as object name; a control without such a
// name is not found.
QWidget* CDlgDefineSip::GetControl(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

bool CDlgDefineSip::OnInitDialog()
{
    setWindowTitle(QString::fromStdWString(KaVemoToolsTexts::Get(kVtDefineSipCaption)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdWString(KaVemoToolsTexts::Get(kVtDefineSipPoints)), this));
    m_points = new CCoordListCtrl(this);
    m_points->setObjectName(QString::number(IdPoints));
    m_points->SetCoordList(GetPointList(), true);
    m_points->SetFormat(kColumns);
    m_points->SetCheckHandler([this] { UpdateResiduals(); });
    m_points->DoInitialUpdate();
    m_points->OptimizeColumn(-1);
    layout->addWidget(m_points, 1);

    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(IdName));
    auto* label = new QLabel(QString::fromStdWString(KaVemoToolsTexts::Get(kVtDefineSipName)), this);
    label->setBuddy(m_name);
    nameRow->addWidget(label);
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 400);
    return ETSLayoutDialog::OnInitDialog();
}

void CDlgDefineSip::OnOK()
{
    KaPointList* points = GetPointList();
    KaPlaneList* planes = GetPlaneList();
    if (!points || !planes)
        return;
    KaPlaneList scratch;
    // In mode 0 the fit puts its plane into the local scratch list, so the dialog's plane list
    // stays as it was. Both lists must exist in either mode.
    KaPlane* plane = KaSipDefinition::FitActivePoints(*points, m_mode == 1 ? *planes : scratch,
                                                      m_name->text().toStdWString(), m_fit);
    if (!plane) {
        // The main program's texts 67, 68 and 64 for the fit's statuses, in the program's language.
        const KaCalcPlane::eStatus status = m_fit.GetKaPlaneStatus();
        // Too few points and a bad distribution have their own texts; every other status falls to
        // 64.
        const std::uint32_t id = status == KaCalcPlane::TooLessPoints     ? 67
                                 : status == KaCalcPlane::BadPointDistrib ? 68
                                                                           : 64;
        const std::wstring text = KaUiTexts::Get(id, KaSipDefinition::StatusText(status).c_str());
        kaplat::MessageBox::Show(wstring2string(text), "KaVemo", kaplat::MessageBox::IconWarning);
        return;
    }
    // The scratch list ends with this function, so in mode 0 no pointer to its plane is handed
    // out.
    m_newPlane = m_mode == 1 ? plane : nullptr;
    ETSLayoutDialog::OnOK();
}

void CDlgDefineSip::UpdateResiduals()
{
    KaPointList* points = GetPointList();
    if (!points)
        return;
    // Local list and fit, so that ticking a point neither stores a plane nor changes m_fit.
    KaPlaneList scratch;
    KaCalcPlane fit;
    KaSipDefinition::FitActivePoints(*points, scratch, L"", fit);
    // One tick can shift the plane and with it the distances of the other points, so all rows are
    // rebuilt.
    if (m_points)
        m_points->RebuildList(true);
}
