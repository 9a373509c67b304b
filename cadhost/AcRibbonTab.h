#pragma once
// A tab of the ribbon with its panels.

#include "cadhost/AcRibbonPanel.h"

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

private:
    std::wstring m_id;
    std::wstring m_name;
    std::wstring m_title;
    std::vector<std::unique_ptr<AcRibbonPanel>> m_panels;
};
