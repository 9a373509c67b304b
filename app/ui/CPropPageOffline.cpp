/*
 * Gives the offline page its caption from the program's texts.
 */
#include "app/ui/CPropPageOffline.h"
#include "app/ui/KaVemoStrings.h"

CPropPageOffline::CPropPageOffline()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageOffline, kCtrlCaption))))
{
}
