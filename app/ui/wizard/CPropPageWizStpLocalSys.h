#pragma once
// The station wizard's first page "Lokales Koordinatensystem festlegen": the x-axis method (free, or the
// origin at the station) and the wish for a height reference point with its height.

#include "app/ui/wizard/CPropPageWizStpBase.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CPropPageWizStpLocalSys : public CPropPageWizStpBase {
public:
    enum ControlId : int { IdFree = 1098, IdOriginAtStation = 1104, IdHeightReference = 1236, IdReferenceHeight = 1156 };

    explicit CPropPageWizStpLocalSys(CDlgStpWizard* wizard);

    void OnSetActive() override;

protected:
    bool OnWizardNext() override;

private:
    // Reads the fields into the wizard; false when the height cannot be read.
    bool ReadFields();

    QRadioButton* m_free;
    QRadioButton* m_originAtStation;
    QCheckBox* m_heightReference;
    QLineEdit* m_height;
};
