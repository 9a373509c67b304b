/*
 * Gives the points page its caption from the program's texts.
 */
#include "app/ui/CPropPagePunkte.h"
#include "app/ui/KaVemoStrings.h"

CPropPagePunkte::CPropPagePunkte()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPagePoints, kCtrlCaption))))
{
}
