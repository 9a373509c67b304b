/*
 * Passes the check box's state on to the direct children of a group box.
 */
#include "uikit/CGroupCheck.h"

#include <QGroupBox>

CGroupCheck::CGroupCheck(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { Apply(); });
}

void CGroupCheck::SetGroupbox(QGroupBox* group)
{
    m_group = group;
    Apply();
}

void CGroupCheck::SetCheck(bool checked)
{
    setChecked(checked);
    // toggled fires only on a change; this covers an unchanged state too.
    Apply();
}

void CGroupCheck::Apply()
{
    if (!m_group)
        return;
    for (QWidget* child : m_group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The box may lie inside its own group and must stay clickable.
        if (child != this)
            child->setEnabled(isChecked());
    }
}
