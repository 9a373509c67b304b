#pragma once
// The list of a project's stations: name, X, Y, Z and instrument height per row; the rows follow the
// station list's notifications. The Delete key (delete mode 2) removes and frees stations. User-interface
// thread only.

#include "core/objects/KaObserver.h"
#include "uikit/CListCtrlEx.h"

class CVemoStandpunkt;
class CVemoStandpunktList;

class CStandpunktListCtrl : public CListCtrlEx, public KaObserver {
public:
    explicit CStandpunktListCtrl(QWidget* parent = nullptr);
    ~CStandpunktListCtrl() override;

    // Attaches the list (not owned; null: no rows) and follows its changes.
    void SetStationList(CVemoStandpunktList* list);
    CVemoStandpunktList* GetStationList() const { return m_list; }
    // The length unit (eKaUnit) named in the column titles.
    void SetLengthUnit(int unit) { m_unit = unit; }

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
    CVemoStandpunktList* m_list = nullptr;
    int m_unit = 3;
};
