/*
 * Captions the measurement page, notes its initialisation and takes over reflector heights.
 */
#include "app/ui/CPropPageMessung.h"
#include "app/ui/KaVemoStrings.h"

CPropPageMessung::CPropPageMessung()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageMeasurement, kCtrlCaption))))
{
}

bool CPropPageMessung::OnInitDialog()
{
    m_initialized = true;
    return ETSLayoutPropertyPage::OnInitDialog();
}

void CPropPageMessung::SetReflectorHeight(double metres)
{
    // Taken from the controls first, so that showing the fields again does not undo pending
    // entries.
    UpdateData(true);
    m_reflectorHeight = metres;
    UpdateData(false);
}
