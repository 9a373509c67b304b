/*
 * Supplies the window's prompts, dialog and dimension fields to the measuring inherited from the
 * base class, which reaches them through the overrides.
 */
#include "cadplugin/AcUiMeasureWindow.h"

#include "cadplugin/CDlgMeasureOpening.h"
#include "cadplugin/CDlgMeasureWindowSingleton.h"
#include "cadplugin/KaVemoPluginStrings.h"

CDlgMeasureOpening& CDlgMeasureWindowSingleton::Dialog()
{
    // Built on the first call and returned again by later ones, so the pointers bound for one
    // command have to be cleared with DestroyWindow before the next.
    static CDlgMeasureOpening dialog(L"window", "WindowMode", true);
    return dialog;
}

int AcUiMeasureWindow::Run()
{
    return RunMeasuring({kStrPromptWindow, kStrPromptParapet, kStrPromptWindowHeight});
}

CDlgMeasureOpening& AcUiMeasureWindow::Dialog() { return CDlgMeasureWindowSingleton::Dialog(); }

void AcUiMeasureWindow::EditFields(CDlgMeasureOpening& dialog)
{
    // The dialog keeps these addresses, not copies, so this object must outlive the binding.
    dialog.EditWidth(&m_window.width);
    dialog.EditTop(&m_window.top);
    dialog.EditBottom(&m_window.bottom);
    dialog.EditA(&m_window.a);
    dialog.EditB(&m_window.b);
    dialog.EditC(&m_window.c);
}
