#pragma once
// The remote-control pad: draws the state of its KaJoystickModel and feeds it with the mouse and the Ctrl,
// Shift and arrow keys; its commands drive the instrument (relative motion, target search, target lock). A
// double-click starts the target search.

#include "app/ui/instrument/KaJoystickModel.h"

#include <QWidget>

class KaTheodolit;

class CJoystickCtrl : public QWidget {
public:
    static constexpr int ControlId = 1047;

    // The instrument is not owned; null sends nothing.
    explicit CJoystickCtrl(KaTheodolit* instrument, QWidget* parent = nullptr);

    const KaJoystickModel& Model() const { return m_model; }

    // The texts drawn in the target search field and the target lock field, in the program's language.
    QString SearchFieldText() const;
    QString LockFieldText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KaTheodolit* m_instrument;
    KaJoystickModel m_model;
};
