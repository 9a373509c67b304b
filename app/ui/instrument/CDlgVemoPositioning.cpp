/*
 * Builds and tracks the single remote-control window around a joystick pad. ShowDialog returns the
 * window that exists or makes one through KaSingleWindow; FindDialog and CloseDialog go through
 * the same holder, so all three speak of one window. The constructor only sets up the contents,
 * while showing and placing are left to ShowDialog.
 */
#include "app/ui/instrument/CDlgVemoPositioning.h"
#include "app/ui/instrument/CJoystickCtrl.h"
#include "app/ui/text/KaVemoStrings.h"

#include "langres/CResourceDll.h"
#include "uikit/KaMainWindow.h"
#include "uikit/KaSingleWindow.h"

#include <QLabel>
#include <QVBoxLayout>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace dlg_vemo_positioning {
namespace {

using Instance = KaSingleWindow<CDlgVemoPositioning>;

} // namespace
} // namespace dlg_vemo_positioning

CDlgVemoPositioning::CDlgVemoPositioning(KaTheodolit* instrument, QWidget* parent)
    : QDialog(parent), m_joystick(new CJoystickCtrl(instrument, this))
{
    setModal(false);
    setWindowTitle(QString::fromStdWString(KaVemoString(DialogTextId(kDlgRemoteControl, kCtrlCaption))));
    auto* help = new QLabel(QString::fromStdWString(KaVemoString(DialogTextId(kDlgRemoteControl, kCtrlRemoteHelpText))), this);
    help->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    m_joystick->setMinimumSize(200, 200);
    layout->addWidget(m_joystick, 1);
    layout->addWidget(help);
}

CDlgVemoPositioning::~CDlgVemoPositioning() = default;

CDlgVemoPositioning* CDlgVemoPositioning::ShowDialog(KaTheodolit* instrument)
{
    // A window that exists is returned as it is: the instrument passed in is then not used, and
    // the pad keeps the one from the first call.
    if (CDlgVemoPositioning* window = dlg_vemo_positioning::Instance::Find())
        return window;
    return dlg_vemo_positioning::Instance::Get([instrument] {
        const CResourceDll languageTexts;
        QWidget* main = KaMainWindow::Get();
        auto* window = new CDlgVemoPositioning(instrument, main);
        window->adjustSize();
        window->show();
        // Without a main window the dialog has no parent and is not moved. With the main frame's
        // left edge at x = 400 and a dialog frame 300 wide, it goes to x = 100.
        if (main) {
            // Placed once shown, when the frame's size is known: its right edge at the main window's left edge.
            const QRect frame = window->frameGeometry();
            const QRect mainFrame = main->frameGeometry();
            window->move(mainFrame.left() - frame.width(), mainFrame.top());
        }
        return window;
    });
}

CDlgVemoPositioning* CDlgVemoPositioning::FindDialog()
{
    return dlg_vemo_positioning::Instance::Find();
}

void CDlgVemoPositioning::CloseDialog()
{
    dlg_vemo_positioning::Instance::Close();
}
