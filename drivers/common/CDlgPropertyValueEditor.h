#pragma once
// The one-line editor that the settings dialog shows beside its tree for the selected item, and the dialog
// side that makes it.

#include <cstddef>
#include <memory>
#include <string>

class CDlgPropertyValueEditor {
public:
    // Closes the editor.
    virtual ~CDlgPropertyValueEditor() = default;

    virtual std::wstring Text() const = 0;
    virtual void SetText(const std::wstring& text) = 0;
    // Puts the input focus into the editor with its text selected.
    virtual void Focus() = 0;
};

class CDlgPropertyValueEditorHost {
public:
    virtual ~CDlgPropertyValueEditorHost() = default;

    // An empty editor in the editor's place beside the tree, taking at most maxLength characters (0: no
    // limit); null when none can be made.
    virtual std::unique_ptr<CDlgPropertyValueEditor> CreateEditor(std::size_t maxLength) = 0;
};
