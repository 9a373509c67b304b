/*
 * Runs a dialog whose controls are built once, on the first of CreateWindow, DoModal or showEvent.
 * Qt's accept and reject are routed to OnOK and OnCancel, so derived classes have one place for
 * each way of ending.
 */
#include "uikit/ETSLayoutDialog.h"

ETSLayoutDialog::ETSLayoutDialog(QWidget* parent) : QDialog(parent)
{
    setSizeGripEnabled(true);
}

ETSLayoutDialog::~ETSLayoutDialog() = default;

void ETSLayoutDialog::CreateWindow()
{
    if (m_initialized)
        return;
    // Set before the call, so that showing the window from within OnInitDialog does not build it
    // again.
    m_initialized = true;
    OnInitDialog();
}

int ETSLayoutDialog::DoModal()
{
    CreateWindow();
    return exec() == IdOk ? IdOk : IdCancel;
}

bool ETSLayoutDialog::UpdateData(bool saveAndValidate)
{
    KaDataExchange dx(saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool ETSLayoutDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void ETSLayoutDialog::DoDataExchange(KaDataExchange&) {}

void ETSLayoutDialog::OnOK()
{
    if (UpdateData(true))
        done(IdOk);
}

void ETSLayoutDialog::OnCancel()
{
    done(IdCancel);
}

void ETSLayoutDialog::accept()
{
    OnOK();
}

void ETSLayoutDialog::reject()
{
    OnCancel();
}

void ETSLayoutDialog::showEvent(QShowEvent* event)
{
    CreateWindow();
    QDialog::showEvent(event);
}
