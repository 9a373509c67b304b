/*
 * Gives the settings page its caption, looked up when it is constructed.
 */
#include "app/ui/CPropPageEinstellungen.h"
#include "app/ui/KaVemoStrings.h"

CPropPageEinstellungen::CPropPageEinstellungen()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageSettings, kCtrlCaption))))
{
}
