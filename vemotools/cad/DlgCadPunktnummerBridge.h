#pragma once
// The point-number dialog: whether drawn points get labels, which stamp labels them, and the labels of that
// stamp (token sequence, text height, layer from the drawing's layers). It edits a copy of the stamp database
// that Go writes back only when the user confirms; a derived class shows the dialog (RunModal).

#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointStempelDatabase.h"

#include <cstddef>
#include <string>
#include <vector>

class VEMOTOOLS_API DlgCadPunktnummerBridge {
public:
    DlgCadPunktnummerBridge() = default;
    virtual ~DlgCadPunktnummerBridge();
    DlgCadPunktnummerBridge(const DlgCadPunktnummerBridge&) = delete;
    DlgCadPunktnummerBridge& operator=(const DlgCadPunktnummerBridge&) = delete;

    // Shows the dialog for database; true, database replaced by the edited one, when the user confirmed. A database without stamps is offered one, "Punktnummer", labelling with "{NR}".
    bool Go(KaCadPointStempelDatabase& database, const std::vector<std::wstring>& layerNames);

    // The edits the dialog offers; each is false, nothing changed, for a value out of range.
    void SetActive(bool active) { m_edited.SetActive(active); }
    bool SelectStempel(int index);
    // Label index (from 0) of the current stamp that the label edits below change.
    bool SelectElement(std::size_t index);
    bool SetTokenText(const std::wstring& tokenText);
    // Text height in drawing units, not negative; 0 takes the drawing's.
    bool SetTextHeight(double height);
    // One of the drawing's layers.
    bool SetLayer(const std::wstring& layer);

    const KaCadPointStempelDatabase& Edited() const { return m_edited; }
    std::size_t SelectedElementIndex() const { return m_element; }
    // The selected label, null when the current stamp has none.
    const KaCadPointStempelElement* SelectedElement() const;
    const std::vector<std::wstring>& LayerNames() const { return m_layers; }

protected:
    // Lets the user edit; true for OK.
    virtual bool RunModal() = 0;

private:
    KaCadPointStempelElement* Element();

    KaCadPointStempelDatabase m_edited;
    std::vector<std::wstring> m_layers;
    std::size_t m_element = 0;
};
