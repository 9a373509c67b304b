#pragma once
// A list of planes: one row per plane of a KaPlaneList, the columns chosen by codes (1 number, 2 name, 3 the
// normal A, B, C, 4 the distance D in metres). The rows follow the list's notifications; the Delete key
// removes planes from the list (see the delete mode of CListCtrlEx). Number and name sort.

#include "core/objects/KaObserver.h"
#include "uikit/CListCtrlEx.h"
#include "vemotools/ui/VemoToolsUiExport.h"

#include <vector>

class KaPlane;
class KaPlaneList;

class VEMOTOOLSUI_API CSipListCtrl : public CListCtrlEx, public KaObserver {
public:
    enum Code : int { CodeId = 1, CodeName = 2, CodeNormal = 3, CodeDistance = 4 };

    explicit CSipListCtrl(QWidget* parent = nullptr);
    ~CSipListCtrl() override;

    // The list is not owned; the rows follow its changes.
    void SetList(KaPlaneList* list);
    KaPlaneList* GetList() const { return m_list; }
    // The column codes up to the terminating 0.
    void SetFormat(const int* codes);
    // The first selected plane, null when none is selected.
    KaPlane* GetSelPlane() const;

    void Notify(KaNotifyEvent* event) override;

protected:
    void* GetFirstItem() override;
    void* GetNextItem(void* item) override;
    bool GetColumnInfo(int column, ColumnInfo& info) override;
    std::wstring GetItemText(void* item, int column) override;
    bool DeleteItem(void* item) override;
    bool IsColumnSortable(int column) override;
    int CompareItems(void* a, void* b, int column) override;

private:
    int CodeAt(int column) const;

    KaPlaneList* m_list = nullptr;
    std::vector<int> m_codes;
};
