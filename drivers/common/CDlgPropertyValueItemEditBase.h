#pragma once
// A tree item whose value is edited as one line of text in an editor beside the tree.

#include "drivers/common/CDlgPropertyValueItem.h"

class CDlgPropertyValueItemEditBase : public CDlgPropertyValueItem {
public:
    using CDlgPropertyValueItem::CDlgPropertyValueItem;

    // Creates the editor and shows the value in it; true at once when the editor is open already.
    bool ShowEditor(CDlgPropertyValueEditorHost& host) override;
    // Takes the editor's text as the value and closes the editor.
    HideResult HideEditor(std::wstring& why) override;

protected:
    // Shows the value in the editor (save false) or takes the editor's text as the value (save true);
    // false, with the reason, when the text is no value of the item.
    virtual bool ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why) = 0;
    // The most characters the editor takes; 0 for no limit.
    virtual std::size_t MaxLength() const { return 0; }

private:
    std::unique_ptr<CDlgPropertyValueEditor> m_editor;
};
