/*
 * Keeps the captions of a panel together with the list of items it owns; AcRibbonControl walks
 * that list for look-up and for its text picture.
 */
#pragma once
// What a ribbon panel shows: id, title, name and its items (row panels, separators) in order.

#include "cadhost/AcRibbonItem.h"

class AcRibbonPanelSource {
public:
    const std::wstring& id() const { return m_id; }
    void setId(const std::wstring& id) { m_id = id; }
    const std::wstring& title() const { return m_title; }
    void setTitle(const std::wstring& title) { m_title = title; }
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    AcRibbonItem* addItem(std::unique_ptr<AcRibbonItem> item)
    {
        m_items.push_back(std::move(item));
        // The pointer is borrowed and lasts as long as the source, which offers no way to remove
        // an item.
        return m_items.back().get();
    }
    const std::vector<std::unique_ptr<AcRibbonItem>>& items() const { return m_items; }

private:
    std::wstring m_id;
    std::wstring m_title;
    std::wstring m_name;
    std::vector<std::unique_ptr<AcRibbonItem>> m_items;
};
