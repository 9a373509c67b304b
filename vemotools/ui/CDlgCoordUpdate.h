#pragma once
// The coordinate-update dialog: lists the conflicts of a merge (stored and received coordinates and their
// difference) and lets the user keep the stored point, take the received one or take their mean, row by
// row or for all. OK applies the decisions (the helper's step 2); Cancel keeps every stored point and changes
// nothing.

#include "uikit/ETSLayoutDialog.h"
#include "vemotools/KaCoordUpdateDecisions.h"
#include "vemotools/ui/VemoToolsUiExport.h"

class KaCooListUpdateHelper;
class QTableWidget;

class VEMOTOOLSUI_API CDlgCoordUpdate : public ETSLayoutDialog {
public:
    // The helper is not owned and must outlive the dialog.
    CDlgCoordUpdate(QWidget* parent, KaCooListUpdateHelper& helper);
    ~CDlgCoordUpdate() override;

    KaCoordUpdateDecisions& Decisions() { return m_decisions; }
    QTableWidget* Table() const { return m_table; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void SetAll(KaCoordUpdateDecisions::Choice choice);

    KaCoordUpdateDecisions m_decisions;
    QTableWidget* m_table = nullptr;
};

// Runs the dialog modally; ETSLayoutDialog::IdOk when the decisions were applied.
VEMOTOOLSUI_API int DoDlgCoordUpdateKaVemo(QWidget* parent, KaCooListUpdateHelper* helper);
