#include "uikit/KaDialogsAbove.h"

#include "uikit/KaMainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

KaDialogsAbove::KaDialogsAbove(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

KaDialogsAbove::~KaDialogsAbove()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void KaDialogsAbove::Place(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    bool above = false;
    for (const QWidget* other : QApplication::topLevelWidgets())
        above = above
                || (other != window && other->isVisible() && other->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    if (!above)
        return;
    KaMainWindow::SetStaysOnTop(window, true);
    window->raise();
    window->activateWindow();
}

bool KaDialogsAbove::eventFilter(QObject* watched, QEvent* event)
{
    // Show comes before the window is mapped, so that it is mapped above.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) {
            Place(widget);
        } else if (widget->isWindow() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // A window kept above that opens over a running dialog: the dialog comes back above it once shown.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != widget)
                QTimer::singleShot(0, modal, [modal] { Place(modal); });
        }
    }
    return QObject::eventFilter(watched, event);
}
