#pragma once
// What a driver's settings dialog does, without its widgets: the tree of items bound to the driver's
// settings, the editor of the selected item, OK and Reset. Only OK changes the settings: Cancel leaves them
// as they were, also after Reset.

#include "drivers/common/CDlgPropertyValueItemGroup.h"
#include "drivers/common/PropertyDialogTemplate.h"

#include <memory>
#include <string>

class CDriverSettings;

class CDlgPropertyValueModel {
public:
    // No items until BuildItems; editors come from the host.
    CDlgPropertyValueModel(CDriverSettings& settings, PropertyDialogTemplate dialogTemplate,
                           CDlgPropertyValueEditorHost& host);
    ~CDlgPropertyValueModel();
    CDlgPropertyValueModel(const CDlgPropertyValueModel&) = delete;
    CDlgPropertyValueModel& operator=(const CDlgPropertyValueModel&) = delete;

    const PropertyDialogTemplate& Template() const { return m_template; }
    const std::wstring& Title() const { return m_template.title; }
    const CDlgPropertyValueItem::Children& Groups() const { return m_groups; }
    // The item selected last, whose editor may be open; null before the first selection.
    CDlgPropertyValueItem* CurrentItem() const { return m_current; }

    // Appends a top-level group and takes it over.
    void AddGroup(std::unique_ptr<CDlgPropertyValueItemGroup> group);
    // The driver's groups and items, holding the settings' values (their defaults after Reset).
    void BuildItems();

    // Before the tree's selection moves to next (null: a node without an item). Closes the current
    // item's editor and opens next's. False, after telling the user why, when the open editor holds no
    // value of its item: the selection stays on it.
    bool OnSelChangingTree(CDlgPropertyValueItem* next);
    // Closes the open editor and writes every item into the settings, which decode their texts again.
    // False, after telling the user why, when the open editor holds no value: the dialog stays open.
    bool OnOK();
    // Replaces the items by new ones holding the defaults; an open editor goes without its text. The
    // settings take the defaults only at OK.
    void OnReset();

private:
    std::unique_ptr<CDlgPropertyValueItem> MakeItem(const PropertyItemTemplate& item);
    bool CloseEditor();

    CDriverSettings& m_settings;
    PropertyDialogTemplate m_template;
    CDlgPropertyValueEditorHost& m_host;
    CDlgPropertyValueItem::Children m_groups;
    CDlgPropertyValueItem* m_current = nullptr;
    char m_endOfText = '\0'; // the record terminator the dialog shows
    bool m_hasEndOfText = false;
    bool m_reset = false;
};
