/*
 * Passes the host's ribbon events on to the builder inside KaHostGuard; an item event with a null
 * item is dropped.
 */
#include "cadplugin/KaRibbonReactor.h"

#include "cadplugin/KaHostGuard.h"
#include "cadplugin/KaRibbonBuilder.h"

void KaRibbonReactor::onItemExecuted(AcRibbonItem* item)
{
    if (item)
        KaHostGuard([&] { m_builder.OnItemExecuted(*item); });
}

void KaRibbonReactor::onTextBoxChanged(AcRibbonItem* /*textBox*/, const std::wstring& text)
{
    KaHostGuard([&] { m_builder.OnTextBoxChanged(text); });
}
