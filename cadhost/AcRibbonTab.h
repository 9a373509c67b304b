/*
 * Owns its panels in the order they were added, and through them their sources and items.
 * AcRibbonControl finds a tab by its id and refuses an empty or taken one only in addTab, so the
 * id has to be set before that.
 */
#pragma once
// A tab of the ribbon with its panels.

#include "cadhost/AcRibbonPanel.h"

#include <algorithm>

class AcRibbonTab {
public:
    const std::wstring& id() const { return m_id; }
    void setId(const std::wstring& id) { m_id = id; }
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& title() const { return m_title; }
    void setTitle(const std::wstring& title) { m_title = title; }
    AcRibbonPanel* addPanel(std::unique_ptr<AcRibbonPanel> panel)
    {
        m_panels.push_back(std::move(panel));
        return m_panels.back().get();
    }
    const std::vector<std::unique_ptr<AcRibbonPanel>>& panels() const { return m_panels; }
    // Deletes that panel of this tab; false when the tab does not hold it.
    bool removePanel(const AcRibbonPanel* panel)
    {
        const auto found =
            std::find_if(m_panels.begin(), m_panels.end(), [&](const auto& held) { return held.get() == panel; });
        if (found == m_panels.end())
            return false;
        // Erasing destroys the panel with its source and items, so pointers to any of them end
        // here; the later panels keep their order.
        m_panels.erase(found);
        return true;
    }

private:
    std::wstring m_id;
    std::wstring m_name;
    std::wstring m_title;
    std::vector<std::unique_ptr<AcRibbonPanel>> m_panels;
};
