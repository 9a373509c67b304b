/*
 * Gives the project page its caption from the program's texts.
 */
#include "app/ui/CPropPageProjekt.h"
#include "app/ui/KaVemoStrings.h"

CPropPageProjekt::CPropPageProjekt()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageProject, kCtrlCaption))))
{
}
