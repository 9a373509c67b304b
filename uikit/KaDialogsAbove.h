#pragma once
// Keeps questions and dialogs where the user sees them: a modal window that opens while a window kept above
// the others is shown (a message window, a main window "always on top") is kept above as well and comes to
// the front, so that it does not open hidden beneath that window with the keyboard in it; so does a running
// one that such a window opens over. Installed on the QApplication; user-interface thread only.

#include "uikit/UiKitExport.h"

#include <QObject>

class QWidget;

class UIKIT_API KaDialogsAbove : public QObject {
public:
    explicit KaDialogsAbove(QObject* parent = nullptr);
    ~KaDialogsAbove() override;

    // Keeps window above the others and raises it, when another shown window is kept above.
    static void Place(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
