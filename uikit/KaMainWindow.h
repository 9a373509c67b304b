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
};
