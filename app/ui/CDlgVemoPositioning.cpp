/*
 * Shows the remote-control pad for an instrument in a modeless window of which there is at most
 * one. A file-local pointer holds that window: ShowDialog sets it, FindDialog reads it, and it is
 * cleared whether the user closes the window, CloseDialog deletes it or its parent takes it down.
 */
#include "app/ui/CDlgVemoPositioning.h"
#include "app/ui/CJoystickCtrl.h"
#include "app/ui/KaVemoStrings.h"

#include "langres/CResourceDll.h"
#include "uikit/KaMainWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

CDlgVemoPositioning*& Instance()
{
    // Handed out by reference, so callers assign through it as well as read it.
    static CDlgVemoPositioning* instance = nullptr;
    return instance;
}

} // namespace

CDlgVemoPositioning::CDlgVemoPositioning(KaTheodolit* instrument, QWidget* parent)
    : QDialog(parent), m_joystick(new CJoystickCtrl(instrument, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the user, it is no longer the window; it deletes itself afterwards.
    connect(this, &QDialog::finished, this, [this] {
        if (Instance() == this)
            Instance() = nullptr;
    });
    setModal(false);
    setWindowTitle(QString::fromStdWString(KaVemoString(DialogTextId(kDlgRemoteControl, kCtrlCaption))));
    auto* help = new QLabel(QString::fromStdWString(KaVemoString(DialogTextId(kDlgRemoteControl, kCtrlRemoteHelpText))), this);
    help->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    m_joystick->setMinimumSize(200, 200);
    layout->addWidget(m_joystick, 1);
    layout->addWidget(help);
}

CDlgVemoPositioning::~CDlgVemoPositioning()
{
    // Covers deletion without finished(), such as by the parent; the comparison spares the entry
    // of a newer window.
    if (Instance() == this)
        Instance() = nullptr;
}

CDlgVemoPositioning* CDlgVemoPositioning::ShowDialog(KaTheodolit* instrument)
{
    // An open window is returned as it is; the instrument passed in counts only when a new one is
    // made.
    if (Instance())
        return Instance();
    const CResourceDll languageTexts;
    QWidget* main = KaMainWindow::Get();
    Instance() = new CDlgVemoPositioning(instrument, main);
    Instance()->adjustSize();
    Instance()->show();
    if (main) {
        // Placed once shown, when the frame's size is known: its right edge at the main window's left edge.
        const QRect frame = Instance()->frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        // With the main window at x = 800 and a frame 300 wide, the window goes to x = 500.
        Instance()->move(mainFrame.left() - frame.width(), mainFrame.top());
    }
    return Instance();
}

CDlgVemoPositioning* CDlgVemoPositioning::FindDialog()
{
    return Instance();
}

void CDlgVemoPositioning::CloseDialog()
{
    if (CDlgVemoPositioning* window = Instance()) {
        // Cleared before the delete, so that nothing running during destruction finds a
        // half-destroyed window.
        Instance() = nullptr;
        delete window;
    }
}
