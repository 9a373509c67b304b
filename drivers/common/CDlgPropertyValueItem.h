#pragma once
// An item of the settings dialog's tree: a group of items, or one value that an editor beside the tree
// changes.

#include "drivers/common/CDlgPropertyValueEditor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDlgPropertyValueItem {
public:
    using Children = std::vector<std::unique_ptr<CDlgPropertyValueItem>>;

    // How closing an item's editor went: there was none, it closed with its text taken as the value, or
    // it stays open because its text is no value of the item.
    enum class HideResult { NoEditor, Hidden, Refused };

    // The label and the description are the driver's strings of these ids; description id 0 leaves it empty.
    explicit CDlgPropertyValueItem(uint32_t labelId, uint32_t descriptionId = 0);
    virtual ~CDlgPropertyValueItem() = default;
    CDlgPropertyValueItem(const CDlgPropertyValueItem&) = delete;
    CDlgPropertyValueItem& operator=(const CDlgPropertyValueItem&) = delete;

    uint32_t LabelId() const { return m_labelId; }
    const std::wstring& Label() const { return m_label; }
    const std::wstring& Description() const { return m_description; }

    // Opens the item's editor showing its value; false when the item has no editor or none could be made.
    virtual bool ShowEditor(CDlgPropertyValueEditorHost& host) = 0;
    // On Refused the editor keeps its text and the focus, and why says what is wrong.
    virtual HideResult HideEditor(std::wstring& why) = 0;
    // Stores the value into the setting the item is bound to.
    virtual void Commit() = 0;
    virtual const Children* GetChildren() const { return nullptr; }

private:
    uint32_t m_labelId;
    std::wstring m_label;
    std::wstring m_description;
};
