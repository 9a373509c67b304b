#pragma once
// Exchange of a window's values with its controls, in one direction per run: towards the controls, or from
// them with validation. A value that cannot be read or lies out of range shows a message, puts the focus on
// its control and fails the run; the values read before stay taken, the rest are left as they were.

#include "uikit/UiKitExport.h"

#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

class UIKIT_API KaDataExchange {
public:
    explicit KaDataExchange(bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}

    // True: from the controls into the values; false: the values into the controls.
    const bool m_bSaveAndValidate;

    bool Failed() const { return m_failed; }
    // Marks the run as failed and puts the focus on the control last exchanged; later exchanges do nothing.
    void Fail();
    // The control of the last exchange, which a validation of its value refers to.
    void PrepareControl(QWidget* control) { m_lastControl = control; }

private:
    bool m_failed = false;
    QWidget* m_lastControl = nullptr;
};

// A double shown with a printf format such as "%.3f m". Reading takes the number at the start of the text
// (a decimal comma is read as a point) and ignores what follows it; with writeBack the value is shown again
// in the format once it was read.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, double& value, const wchar_t* format, bool writeBack);
// An integer shown with a printf format such as "%d min"; read as the double form.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value, const wchar_t* format, bool writeBack);
// Plain numbers and texts.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value);
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, unsigned& value);
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, std::wstring& value);
// A check box or radio button: 0 clear, 1 checked.
UIKIT_API void DDX_Check(KaDataExchange& dx, QAbstractButton* button, int& value);
// The index of the selected entry, -1 for none.
UIKIT_API void DDX_CBIndex(KaDataExchange& dx, QComboBox* combo, int& index);
// While reading: a value outside [min, max] fails the run with a message naming the range.
UIKIT_API void DDV_MinMaxDouble(KaDataExchange& dx, double value, double min, double max);
UIKIT_API void DDV_MinMaxInt(KaDataExchange& dx, int value, int min, int max);
