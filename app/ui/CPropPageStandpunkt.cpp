/*
 * Gives the station page its caption, looked up when it is constructed.
 */
#include "app/ui/CPropPageStandpunkt.h"
#include "app/ui/KaVemoStrings.h"

CPropPageStandpunkt::CPropPageStandpunkt()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageStation, kCtrlCaption))))
{
}
