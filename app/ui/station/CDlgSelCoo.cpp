/*
 * Builds a window with a point table above a 3D view, both fed from the same point list, which
 * belongs to the caller. SetCoordList has to be called before the window is built, since
 * OnInitDialog hands the points on once.
 */
#include "app/ui/station/CDlgSelCoo.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/points/KaPointList.h"
#include "uikit/GlCoordPainterSettings.h"
#include "vemotools/ui/CCooOpenGLCtrl.h"
#include "vemotools/ui/CCoordListCtrl.h"

#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int kMetres = 3;
// Columns: number, the "active" mark, x, y, z.
constexpr int kColumns[] = {1, 115, 10, 11, 12, 0};

} // namespace

CDlgSelCoo::CDlgSelCoo(QWidget* parent) : ETSLayoutDialog(parent), CWinPosSize("CDlgSelCoo")
{
    setWindowTitle(QString::fromStdWString(KaVemoString(DialogTextId(kDlgSelCoo, kCtrlCaption))));
    setSizeGripEnabled(true);
}

CDlgSelCoo::~CDlgSelCoo() = default;

bool CDlgSelCoo::OnInitDialog()
{
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("1");
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    m_list = new CCoordListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_view = new CCooOpenGLCtrl(this);
    m_view->setObjectName(QString::number(IdView));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_list);
    split->addWidget(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ok, 0, Qt::AlignLeft);
    layout->addWidget(split, 1);
    resize(520, 560);
    // Comes after resize, so that a remembered position replaces the default size of 520 by 560.
    LoadWinPos(this);

    // The marks lie in the points themselves, so clearing them changes the caller's list for good.
    // It happens before table and view get the points, so neither starts with old marks.
    if (m_points) {
        for (KaPoint* point = m_points->First(); point; point = point->Next())
            point->ClearFlag(5);
    }
    m_list->SetCoordList(m_points, true);
    m_list->SetFormat(kColumns);
    for (int code : {10, 11, 12, 16})
        m_list->SetUnitFormat(code, kMetres, kMetres);
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);
    m_list->EnableInplaceEdit(0);
    m_view->GetPainter().SetCooList(m_points);
    m_view->OpenGlCtrlInit();
    m_view->GetPainter().SetDisplaySettings(GlCoordPainterSettings{});
    return ETSLayoutDialog::OnInitDialog();
}

// In Qt both accept and reject end in done, so the position is saved whichever of them closes the
// window.
void CDlgSelCoo::done(int result)
{
    SaveWinPos(this);
    ETSLayoutDialog::done(result);
}
