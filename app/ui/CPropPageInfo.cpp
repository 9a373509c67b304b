/*
 * Gives the info page its caption from the program's texts.
 */
#include "app/ui/CPropPageInfo.h"
#include "app/ui/KaVemoStrings.h"

CPropPageInfo::CPropPageInfo()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageInfo, kCtrlCaption))))
{
}
