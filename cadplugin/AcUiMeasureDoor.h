#pragma once
// The door command's measuring: a door cut into its wall and drawn with leaf, swing and label.

#include "cadplugin/AcDbDrawDoor.h"
#include "cadplugin/AcUiMeasureOpening.h"

class AcUiMeasureDoor : public AcUiMeasureOpening {
public:
    // Measures doors until the user ends; KaVemoDone.
    int Run();

    const KaCadPointTextTokenSequenz& StempelSequenz() const override { return m_door.label; }
    bool DrawModeLeft() const override { return m_door.hingedLeft != 0; }
    void SetDrawModeLeft(bool left) override { m_door.hingedLeft = left ? 1 : 0; }

    const AcDbDrawDoor& Door() const { return m_door; }

protected:
    CDlgMeasureOpening& Dialog() override;
    void EditFields(CDlgMeasureOpening& dialog) override;
    AcDbDrawArchSymbol& Symbol() override { return m_door; }
    KaCadPointTextTokenSequenz& Label() override { return m_door.label; }
    double& Width() override { return m_door.width; }
    double& Bottom() override { return m_door.bottom; }
    double& Top() override { return m_door.top; }
    void ReadSettings() override { m_door.ReadSettings(); }
    bool SaveSettings() const override { return m_door.SaveSettings(); }

private:
    AcDbDrawDoor m_door;
};
