#pragma once
// The window command's measuring: a window cut into its wall and drawn with its jamb outlines and label.

#include "cadplugin/AcDbDrawWindow.h"
#include "cadplugin/AcUiMeasureOpening.h"

class AcUiMeasureWindow : public AcUiMeasureOpening {
public:
    // Measures windows until the user ends; KaVemoDone.
    int Run();

    const KaCadPointTextTokenSequenz& StempelSequenz() const override { return m_window.label; }

    const AcDbDrawWindow& Window() const { return m_window; }

protected:
    CDlgMeasureOpening& Dialog() override;
    void EditFields(CDlgMeasureOpening& dialog) override;
    AcDbDrawArchSymbol& Symbol() override { return m_window; }
    KaCadPointTextTokenSequenz& Label() override { return m_window.label; }
    double& Width() override { return m_window.width; }
    double& Bottom() override { return m_window.bottom; }
    double& Top() override { return m_window.top; }
    void ReadSettings() override { m_window.ReadSettings(); }
    bool SaveSettings() const override { return m_window.SaveSettings(); }

private:
    AcDbDrawWindow m_window;
};
