#pragma once
// The settings dialog of a driver module on Qt Widgets: the tree of the driver's settings, the editor of the
// selected item beside it, and the buttons "Rücksetzen", "Abbrechen" and "OK". What it does lives in
// CDlgPropertyValueModel.

#include "drivers/common/CDlgPropertyValueModel.h"

#include <QDialog>

#include <vector>

class CDriverSettings;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgPropertyValue : public QDialog, private CDlgPropertyValueEditorHost {
public:
    CDlgPropertyValue(CDriverSettings& settings, PropertyDialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~CDlgPropertyValue() override;

    CDlgPropertyValueModel& Model() { return m_model; }

    // OK: closes only when every item took its value.
    void accept() override;

private:
    std::unique_ptr<CDlgPropertyValueEditor> CreateEditor(std::size_t maxLength) override;

    QRect ToPixels(const DialogRect& rect) const;
    void FillTree(const CDlgPropertyValueItem::Children& items, QTreeWidgetItem* parent);
    void OnReset();
    bool OnSelChangingTree(const QModelIndex& next);

    CDlgPropertyValueModel m_model;
    QLabel* m_valueLabel = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    // The item of each tree node, by the index stored in the node.
    std::vector<CDlgPropertyValueItem*> m_nodeItems;
    bool m_filling = false;
};
