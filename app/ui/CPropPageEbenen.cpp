/*
 * Gives the planes page its caption from the program's texts.
 */
#include "app/ui/CPropPageEbenen.h"
#include "app/ui/KaVemoStrings.h"

CPropPageEbenen::CPropPageEbenen()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPagePlanes, kCtrlCaption))))
{
}
