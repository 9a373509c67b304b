#pragma once
// The measuring dialog of a door or window command, shown beside the command while it runs (the host's form
// "door" or "window"): it edits the dimensions, the placement mode, the hinge side, the label and its layer, and
// drives the command through its controller (actions "measure", "width", "bottom", "top", "end").
// The command owns what the dialog edits; the dialog only borrows it between SetController and DestroyWindow.
// Host's thread only.

#include "cadhost/Form.h"
#include "cadplugin/KaComboBox.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <string>

class AcUiMeasureOpeningBase;

class CDlgMeasureOpening {
public:
    // modeValue: the registry value (KaArchToolRegistry) that keeps the placement mode from one run to the next;
    // withJambOutline: the window's dialog, which also edits A, B and C.
    CDlgMeasureOpening(const std::wstring& formName, std::string modeValue, bool withJambOutline);
    virtual ~CDlgMeasureOpening();
    CDlgMeasureOpening(const CDlgMeasureOpening&) = delete;
    CDlgMeasureOpening& operator=(const CDlgMeasureOpening&) = delete;

    // Binds the dialog to a running command, which gets the placement mode chosen last, and shows it.
    void SetController(AcUiMeasureOpeningBase* controller);
    // The fields the dialog edits (metres); null leaves a field out.
    void EditWidth(double* width) { m_width = width; }
    void EditTop(double* top) { m_top = top; }
    void EditBottom(double* bottom) { m_bottom = bottom; }
    void EditA(double* a) { m_a = a; }
    void EditB(double* b) { m_b = b; }
    void EditC(double* c) { m_c = c; }
    // The label sequence the dialog edits (tokens and on/off).
    void SetStempelSequenz(KaCadPointTextTokenSequenz* sequence) { m_sequence = sequence; }
    // With take set, copies the dialog's sequence into target.
    void GetStempelSequenz(KaCadPointTextTokenSequenz* target, bool take) const;

    // The form shows the fields as they are; these keep the dialog's interface.
    void UpdateData(int /*save*/) {}
    void OnChangeEditTop() {}
    void EnableControls() {}

    KaComboBox* GetLayerCombobox() { return &m_layers; }
    bool IsDlg() const { return m_shown; }
    // Hides the dialog and forgets the command and its fields.
    void DestroyWindow();

private:
    void AddLength(const wchar_t* name, double** field, bool positive);
    // An action that runs command on the bound command.
    void AddAction(const wchar_t* name, void (*command)(AcUiMeasureOpeningBase&));

    cadhost::Form m_form;
    AcUiMeasureOpeningBase* m_controller = nullptr;
    double* m_width = nullptr;
    double* m_top = nullptr;
    double* m_bottom = nullptr;
    double* m_a = nullptr;
    double* m_b = nullptr;
    double* m_c = nullptr;
    KaCadPointTextTokenSequenz* m_sequence = nullptr;
    KaComboBox m_layers;
    std::string m_modeValue;
    bool m_shown = false;
};
