#pragma once
// The modeless window "Fernsteuerung": the remote-control pad and a help text. There is at most one; it opens
// beside the main window, its right edge at the main window's left edge. User-interface thread only.

#include <QDialog>

class CJoystickCtrl;
class KaTheodolit;

class CDlgVemoPositioning : public QDialog {
public:
    // The window, made and shown on the first call; later calls return the same one.
    static CDlgVemoPositioning* ShowDialog(KaTheodolit* instrument);
    // The window if it exists, else null.
    static CDlgVemoPositioning* FindDialog();
    static void CloseDialog();

    CJoystickCtrl* Joystick() const { return m_joystick; }

private:
    CDlgVemoPositioning(KaTheodolit* instrument, QWidget* parent);
    ~CDlgVemoPositioning() override;

    CJoystickCtrl* m_joystick;
};
