#pragma once
// The host's ribbon palette set: the ribbon, whether it is ready, the host's own tabs, the default tab and
// the ribbon reactors (borrowed; remove one before deleting it).

#include "cadhost/AcRibbonControl.h"
#include "cadhost/AcRibbonReactor.h"
#include "cadhost/CadhostExport.h"

class CADHOST_API AcRibbonPaletteSet {
public:
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    AcRibbonControl* ribbonControl() { return &m_ribbon; }
    // The tab the host opens with, or null (the stand-in has none unless one is named).
    AcRibbonTab* defaultTab() const;
    void setDefaultTabId(const std::wstring& id) { m_defaultTab = id; }

    void addReactor(AcRibbonReactor* reactor);
    void removeReactor(AcRibbonReactor* reactor);
    const std::vector<AcRibbonReactor*>& reactors() const { return m_reactors; }

    // What a user does: click a button or toggle (a button's macro is sent as typed input followed by a
    // blank; a toggle flips its check state), choose entry index of a combo list, or type into a text box.
    // False when there is no such item of that kind.
    bool click(const std::wstring& id);
    bool choose(const std::wstring& comboId, int index);
    bool type(const std::wstring& textBoxId, const std::wstring& text);

private:
    void itemExecuted(AcRibbonItem* item);

    bool m_ready = true;
    AcRibbonControl m_ribbon;
    std::wstring m_defaultTab;
    std::vector<AcRibbonReactor*> m_reactors;
};

// The palette set of the running session; with createWhenMissing false null until it has been created.
CADHOST_API AcRibbonPaletteSet* acedRibbonPaletteSet(bool createWhenMissing = true);
