#pragma once
// The station wizard's page "Eingabe des Standpunktes": the station's name, position and instrument height.
// While it is current, a point picked in the CAD drawing fills the position.

#include "app/ui/wizard/CPropPageWizStpBase.h"

#include <string>

class KaPoint;
class QCheckBox;
class QLineEdit;

class CPropPageWizStpDefine : public CPropPageWizStpBase {
public:
    enum ControlId : int {
        IdActivate = 1008,
        IdInstrumentHeight = 1058,
        IdName = 1062,
        IdX = 1081,
        IdY = 1082,
        IdZ = 1083,
    };

    explicit CPropPageWizStpDefine(CDlgStpWizard* wizard);
    ~CPropPageWizStpDefine() override;

    void OnSetActive() override;
    void OnKillActive() override;
    // Next (or Finish) only with a name that is not blank.
    bool isComplete() const override;
    // The IPC endpoint's Link: a picked point's position.
    std::int32_t OnReceivedCoord(void* argument);

protected:
    bool OnWizardNext() override;
    bool OnWizardFinish() override;

private:
    bool StoreStation();

    QLineEdit* m_name;
    QLineEdit* m_position[3];
    QLineEdit* m_height;
    QCheckBox* m_activate;
    KaCoordLinkToken m_coordLink;
};
