#pragma once
// Exchange of a window's values with its controls, in one direction per run: towards the controls, or from
// them. Taking the values validates them: a value that cannot be read or lies out of range shows a message,
// puts the focus on its control and fails the run; the values read before stay taken, the rest are left as
// they were. Reading while the user types shows nothing and writes nothing back: a field that cannot be read
// (yet) keeps its value, and the other fields are read all the same.
//
// Numbers are read as the user's locale (the default QLocale) writes them, see KaTypedNumber; they are shown
// with a decimal point. A field is never rewritten under the cursor: while a number field has the keyboard
// focus, a text that reads as its value stays as typed; the field shows the formatted value when it loses the
// focus (or Return is pressed), if its text is a number then. User-interface thread only.

#include "uikit/UiKitExport.h"

#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

class UIKIT_API KaDataExchange {
public:
    enum class Way {
        ToControls,  // the values into the controls
        Take,        // from the controls, with validation and messages
        WhileTyping, // from the controls as the user types: no message, nothing written back
    };

    // true: Way::Take; false: Way::ToControls.
    explicit KaDataExchange(bool saveAndValidate) : KaDataExchange(saveAndValidate ? Way::Take : Way::ToControls) {}
    explicit KaDataExchange(Way way) : m_bSaveAndValidate(way != Way::ToControls), m_way(way) {}

    // True: from the controls into the values; false: the values into the controls.
    const bool m_bSaveAndValidate;
    bool IsWhileTyping() const { return m_way == Way::WhileTyping; }

    bool Failed() const { return m_failed; }
    // Marks the run as failed. Taking values: puts the focus on the control last exchanged, and later
    // exchanges do nothing. While typing: nothing more.
    void Fail();
    // True when an exchange is to do nothing: after a failure, unless reading while typing.
    bool Stopped() const { return m_failed && m_way != Way::WhileTyping; }
    // The control of the last exchange, which a validation of its value refers to.
    void PrepareControl(QWidget* control) { m_lastControl = control; }

private:
    const Way m_way;
    bool m_failed = false;
    QWidget* m_lastControl = nullptr;
};

// A double shown with a printf format such as "%.3f m". Read when the whole text is a number, optionally
// followed by the format's unit (by "m" when the format names none); with writeBack the value is shown again
// in the format once it was taken.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, double& value, const wchar_t* format, bool writeBack);
// An integer shown with a printf format such as "%d min"; read as the double form, whole numbers only.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value, const wchar_t* format, bool writeBack);
// Plain numbers and texts.
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value);
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, unsigned& value);
UIKIT_API void DDX_Text(KaDataExchange& dx, QLineEdit* edit, std::wstring& value);
// A check box or radio button: 0 clear, 1 checked.
UIKIT_API void DDX_Check(KaDataExchange& dx, QAbstractButton* button, int& value);
// The index of the selected entry, -1 for none.
UIKIT_API void DDX_CBIndex(KaDataExchange& dx, QComboBox* combo, int& index);
// While reading: a value outside [min, max] fails the run, when taking values with a message naming the range
// (and its unit, when one is given).
UIKIT_API void DDV_MinMaxDouble(KaDataExchange& dx, double value, double min, double max,
                                const wchar_t* unit = nullptr);
UIKIT_API void DDV_MinMaxInt(KaDataExchange& dx, int value, int min, int max);
