#pragma once
// The program's main window, which modeless windows take as their parent and place themselves by; null until
// the program names one.

#include "uikit/UiKitExport.h"

class QWidget;

class UIKIT_API KaMainWindow {
public:
    static QWidget* Get();
    // Returns the window it replaced.
    static QWidget* Set(QWidget* window);
    // Keeps window above the other windows or not. Unlike QWidget::setWindowFlag the window is not hidden
    // on the way, so a modal dialog that runs goes on running.
    static void SetStaysOnTop(QWidget* window, bool on);
};
