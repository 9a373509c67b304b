/*
 * Shorthand that looks up a dialog text by template and control.
 */
#include "app/ui/KaVemoStationStrings.h"

std::wstring KaVemoDialogText(std::uint32_t dialogTemplate, std::uint32_t control)
{
    return KaVemoString(DialogTextId(dialogTemplate, control));
}
