#pragma once
// A check box that switches the controls inside a group box on and off with its state.

#include "uikit/UiKitExport.h"

#include <QCheckBox>

class QGroupBox;

class UIKIT_API CGroupCheck : public QCheckBox {
public:
    explicit CGroupCheck(QWidget* parent = nullptr);

    // The group whose controls follow the check box; they follow at once.
    void SetGroupbox(QGroupBox* group);
    void SetCheck(bool checked);

private:
    void Apply();

    QGroupBox* m_group = nullptr;
};
