#pragma once
// A list of points: one row per point of a KaPointList, the columns chosen by point column codes
// (eKaPointRWMask: 1 number, 2 name, 4 flag word, 5 control code, 6 control flags as a number, 10 to 12 x, y, z,
// 13 to 15 dx, dy, dz, 16 the length of dx, dy, dz, 20 colour) and the control's own column 115, a check box
// for the mark "active" (flag bit 4). Lengths are shown converted from the list's unit to the column's
// display unit, with its label in the title. The rows follow the list's notifications while it is observed.
//
// In place, the name and x, y, z can be edited; the Delete key removes points from the list (see the delete
// mode of CListCtrlEx). Every column sorts.

#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointRWMask.h"
#include "uikit/CListCtrlEx.h"
#include "vemotools/ui/VemoToolsUiExport.h"

#include <functional>
#include <vector>

class KaPoint;
class KaPointList;

class VEMOTOOLSUI_API CCoordListCtrlBase : public CListCtrlEx, public KaObserver {
public:
    // The check box column of the mark "active".
    static constexpr int ColumnActive = 115;
    // Flag bit of the mark.
    static constexpr int FlagActive = 4;

    explicit CCoordListCtrlBase(QWidget* parent = nullptr);
    ~CCoordListCtrlBase() override;

    // The list is not owned; with observe the rows follow its changes.
    void SetCoordList(KaPointList* list, bool observe);
    KaPointList* GetCoordList() const { return m_list; }
    // The column codes up to the terminating 0.
    void SetFormat(const int* codes);
    // Values of the column with code are held in unit from and shown in unit to (eKaUnit codes).
    void SetUnitFormat(int code, int from, int to);
    // The first selected point, null when none is selected.
    KaPoint* GetSelCoord() const;
    // Called after the user ticked or unticked a point's mark "active".
    void SetCheckHandler(std::function<void()> handler) { m_checkHandler = std::move(handler); }

    void Notify(KaNotifyEvent* event) override;

protected:
    void* GetFirstItem() override;
    void* GetNextItem(void* item) override;
    bool GetColumnInfo(int column, ColumnInfo& info) override;
    std::wstring GetItemText(void* item, int column) override;
    int DisplayChecked(void* item, int column) override;
    int NotifyCheckboxClicked(void* item, int column) override;
    bool NotifyInplaceEditStart(void* item, int column) override;
    bool InplaceEditEnd(void* item, int column, const std::wstring& text) override;
    bool DeleteItem(void* item) override;
    bool IsColumnSortable(int column) override;
    int CompareItems(void* a, void* b, int column) override;

private:
    struct Column {
        int code = 0;
        int from = 0; // eKaUnit codes; 0 shows the value as it is held
        int to = 0;
    };
    const Column* ColumnAt(int column) const;
    // The value of a numeric column as shown, false for a column without a number.
    bool Value(const KaPoint& point, const Column& column, double& value) const;

    KaPointList* m_list = nullptr;
    std::vector<Column> m_columns;
    std::function<void()> m_checkHandler;
};
