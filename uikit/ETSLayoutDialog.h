#pragma once
// Base of the program's dialogs: the controls are built in OnInitDialog when the window is first shown, and
// the values go to and from them through DoDataExchange. OK reads the values and ends the dialog only when
// they could be read. Belongs to the user-interface thread.

#include "uikit/KaDataExchange.h"
#include "uikit/UiKitExport.h"

#include <QDialog>

class UIKIT_API ETSLayoutDialog : public QDialog {
public:
    enum Result : int { IdOk = 1, IdCancel = 2 };

    explicit ETSLayoutDialog(QWidget* parent = nullptr);
    ~ETSLayoutDialog() override;

    // Builds the window once without showing it.
    void CreateWindow();
    // Builds and runs the dialog modally; IdOk or IdCancel.
    int DoModal();
    bool UpdateData(bool saveAndValidate = true);

protected:
    // Builds the controls; the default transfers the values to them. Returns true.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(KaDataExchange& dx);
    // Reads the values; ends with IdOk when that worked.
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_initialized = false;
};
