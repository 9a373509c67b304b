#pragma once
// The list of measurement rows of the station dialogs (free stationing, orientation, forward intersection):
// one row per measurement of the attached list, the columns chosen per dialog (see KaFSParameterColumns).
// The rows follow the list's notifications. User-interface thread only.

#include "app/ui/station/KaFSParameterColumns.h"
#include "core/objects/KaObserver.h"
#include "core/objects/TKaListHeader.h"
#include "uikit/CListCtrlEx.h"

class KaVemoMathMeasurement;

class CFSParameterListCtrl : public CListCtrlEx, public KaObserver {
public:
    explicit CFSParameterListCtrl(QWidget* parent = nullptr);
    ~CFSParameterListCtrl() override;

    // Attaches the list (not owned; null: no rows) and follows its changes.
    void SetMeasurementList(TKaListHeader<KaVemoMathMeasurement>* list);
    KaFSParameterColumns& Columns() { return m_columns; }
    // Picks the 2D residual for the error column.
    void Set2D(bool twoD) { m_twoD = twoD; }

    // The row the list keeps as current, else the first row; null without rows.
    KaVemoMathMeasurement* GetCurrentMeasurement() const;
    // Makes the row of the measurement the only selected and current one and shows it.
    void SelectMeasurement(KaVemoMathMeasurement* measurement);
    // The row after the current one in the shown order, the first after the last.
    KaVemoMathMeasurement* GetNextMeasurement() const;

    void Notify(KaNotifyEvent* event) override;

protected:
    void* GetFirstItem() override;
    void* GetNextItem(void* item) override;
    bool GetColumnInfo(int column, ColumnInfo& info) override;
    std::wstring GetItemText(void* item, int column) override;
    int DisplayChecked(void* item, int column) override;
    int NotifyCheckboxClicked(void* item, int column) override;
    bool NotifyInplaceEditStart(void* item, int column) override;
    int InplaceEditFillComboBox(void* item, int column, QStringList& entries) override;
    bool InplaceEditEnd(void* item, int column, const std::wstring& text) override;
    bool DeleteItem(void* item) override;
    bool IsColumnSortable(int column) override;
    int CompareItems(void* a, void* b, int column) override;

private:
    TKaListHeader<KaVemoMathMeasurement>* m_list = nullptr;
    KaFSParameterColumns m_columns;
    bool m_twoD = false;
};
