/*
 * Remembers one widget as the main window without owning it, and switches a window's stay-on-top
 * flag.
 */
#include "uikit/KaMainWindow.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Window()
{
    // A QPointer turns null when the widget is destroyed, so Get and Set do not return a dangling
    // window.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* KaMainWindow::Get()
{
    return Window().data();
}

QWidget* KaMainWindow::Set(QWidget* window)
{
    QWidget* previous = Window().data();
    Window() = window;
    return previous;
}

void KaMainWindow::SetStaysOnTop(QWidget* window, bool on)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // This only stores the flags in the widget; a native window that already exists must be told
    // separately through its handle.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}
