/*
 * Looks up dialog texts by template and control, and shows message boxes: the overload taking an
 * id fetches its text and forwards to the other, which converts it to a narrow string for the
 * platform layer.
 */
#include "app/ui/text/KaVemoStationStrings.h"

#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"

std::wstring KaVemoDialogText(std::uint32_t dialogTemplate, std::uint32_t control)
{
    return KaVemoString(DialogTextId(dialogTemplate, control));
}

int KaVemoMessageBox(std::uint32_t id, unsigned type)
{
    return KaVemoMessageBox(KaVemoString(id), type);
}

int KaVemoMessageBox(const std::wstring& text, unsigned type)
{
    return kaplat::MessageBox::Show(wstring2string(text), "", type);
}
