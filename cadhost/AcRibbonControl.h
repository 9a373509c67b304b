#pragma once
// The ribbon: its tabs, and look-up of tabs and items by id.

#include "cadhost/AcRibbonTab.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"

class CADHOST_API AcRibbonControl {
public:
    // Refuses a tab whose id is empty or taken (eDuplicateKey).
    Acad::ErrorStatus addTab(std::unique_ptr<AcRibbonTab> tab);
    AcRibbonTab* findTab(const std::wstring& id) const;
    // The item with that id in any panel of any tab, or null.
    AcRibbonItem* findItem(const std::wstring& id) const;
    const std::vector<std::unique_ptr<AcRibbonTab>>& tabs() const { return m_tabs; }
    // A text picture of the ribbon, one line per tab, panel and item.
    std::wstring describe() const;

private:
    std::vector<std::unique_ptr<AcRibbonTab>> m_tabs;
};
