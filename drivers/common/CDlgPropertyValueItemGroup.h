#pragma once
// A group node of the settings tree: owns its child items in the order they were added and has no editor.

#include "drivers/common/CDlgPropertyValueItem.h"

class CDlgPropertyValueItemGroup : public CDlgPropertyValueItem {
public:
    using CDlgPropertyValueItem::CDlgPropertyValueItem;

    // Appends the child; returns the group, so that additions can be chained.
    CDlgPropertyValueItemGroup& Add(std::unique_ptr<CDlgPropertyValueItem> child);

    bool ShowEditor(CDlgPropertyValueEditorHost&) override { return false; }
    HideResult HideEditor(std::wstring&) override { return HideResult::NoEditor; }
    // Commits every child in order.
    void Commit() override;
    const Children* GetChildren() const override { return &m_children; }

private:
    Children m_children;
};
