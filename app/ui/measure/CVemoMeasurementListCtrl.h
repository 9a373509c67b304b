#pragma once
// A list of instrument measurements, one row each: point number, angles in gon, slope distance, point
// codes, heights and the instrument's error number. It follows the list's changes; it owns neither the list
// nor the measurements. User-interface thread only.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "core/objects/KaObserver.h"
#include "core/objects/TKaListHeader.h"
#include "uikit/CListCtrlEx.h"

class CVemoMeasurementListCtrl : public CListCtrlEx, public KaObserver {
public:
    using MeasurementList = TKaListHeader<KaTheodolitMeasurement>;

    explicit CVemoMeasurementListCtrl(QWidget* parent = nullptr);
    ~CVemoMeasurementListCtrl() override;

    // Shows the list (null: none) and follows its changes.
    void SetMeasurementList(MeasurementList* list);
    MeasurementList* GetMeasurementList() const { return m_list; }

protected:
    void* GetFirstItem() override;
    void* GetNextItem(void* item) override;
    bool GetColumnInfo(int column, ColumnInfo& info) override;
    std::wstring GetItemText(void* item, int column) override;
    bool DeleteItem(void* item) override;
    bool IsColumnSortable(int column) override;
    // By point number; 0 for the other columns.
    int CompareItems(void* a, void* b, int column) override;
    // Changed, added and removed measurements change their rows; an event without one rebuilds the list.
    void Notify(KaNotifyEvent* event) override;

private:
    MeasurementList* m_list = nullptr;
};
