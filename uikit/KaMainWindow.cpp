#include "uikit/KaMainWindow.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& Window()
{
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
