#pragma once
// One item of the ribbon model: a button (runs its macro as a command), a toggle button (flips its check
// state), a combo list (entries are items, one current), a text box, a separator, a row break, or a row
// panel that holds items. Changing an item by program fires no reactor event.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

#include <memory>
#include <string>
#include <vector>

class CADHOST_API AcRibbonItem {
public:
    enum Kind { kButton, kToggleButton, kCombo, kTextBox, kSeparator, kRowBreak, kRowPanel };

    explicit AcRibbonItem(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    const std::wstring& id() const { return m_id; }
    void setId(const std::wstring& id) { m_id = id; }
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& text() const { return m_text; }
    void setText(const std::wstring& text) { m_text = text; }
    const std::wstring& toolTip() const { return m_toolTip; }
    void setToolTip(const std::wstring& toolTip) { m_toolTip = toolTip; }
    // Path of the image file, as given.
    const std::wstring& image() const { return m_image; }
    void setImage(const std::wstring& image) { m_image = image; }
    // The size style of the item (0 large with text below, 2 small with text beside, ...), as given.
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    // The command text a button runs.
    const std::wstring& macro() const { return m_macro; }
    void setMacro(const std::wstring& macro) { m_macro = macro; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The value of a text box.
    const std::wstring& value() const { return m_value; }
    void setValue(const std::wstring& value) { m_value = value; }

    // Entries of a combo list or items of a row panel; the item takes ownership.
    AcRibbonItem* addChild(std::unique_ptr<AcRibbonItem> child);
    void removeChildren() { m_children.clear(); m_current = -1; }
    const std::vector<std::unique_ptr<AcRibbonItem>>& children() const { return m_children; }
    // Index of the current entry of a combo list, -1 for none.
    int current() const { return m_current; }
    void setCurrent(int index) { m_current = index; }

    // This item or a descendant with that id, or null.
    AcRibbonItem* find(const std::wstring& id);

private:
    Kind m_kind;
    std::wstring m_id;
    std::wstring m_name;
    std::wstring m_text;
    std::wstring m_toolTip;
    std::wstring m_image;
    std::wstring m_macro;
    std::wstring m_value;
    int m_style = 0;
    int m_current = -1;
    bool m_checked = false;
    bool m_enabled = true;
    std::vector<std::unique_ptr<AcRibbonItem>> m_children;
};
