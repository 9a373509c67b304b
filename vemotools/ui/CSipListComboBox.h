#pragma once
// A drop-down list of the planes of a KaPlaneList ("number name" each); it follows the list's changes and
// keeps the selected plane while it exists.

#include "core/objects/KaObserver.h"
#include "vemotools/ui/VemoToolsUiExport.h"

#include <QComboBox>

class KaPlane;
class KaPlaneList;

class VEMOTOOLSUI_API CSipListComboBox : public QComboBox, public KaObserver {
public:
    explicit CSipListComboBox(QWidget* parent = nullptr);
    ~CSipListComboBox() override;

    // The list is not owned; null empties the box.
    void SetList(KaPlaneList* list);
    KaPlaneList* GetList() const { return m_list; }
    // Fills the box again from the list.
    void Rebuild();
    // The selected plane, null when none is selected.
    KaPlane* GetSelectedPlane() const;
    // False when the box does not show the plane.
    bool SelectPlane(const KaPlane* plane);
    // The width of the opened list, pixels.
    void SetDroppedWidth(int pixels);

    void Notify(KaNotifyEvent* event) override;

private:
    KaPlaneList* m_list = nullptr;
};
