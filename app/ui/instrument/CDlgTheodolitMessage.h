#pragma once
// The window "Theodolit Fehler- und Statusmeldungen" that collects the error and status texts the instrument
// driver reports, one line per report with the time it arrived, oldest first. There is at most one; it stays
// open on top of the other windows until the user closes it, and the next report opens a new, empty one.
// User-interface thread only.

#include <QDialog>

#include <ctime>
#include <string>

class QListWidget;

class CDlgTheodolitMessage : public QDialog {
public:
    // Plays the exclamation sound and appends "%H:%M:%S : " and the text, opening the window when needed.
    static void ShowMessage(const std::wstring& text);
    // The window, made (with the main window as parent) and shown on first use.
    static CDlgTheodolitMessage* GetInstance();
    // The window if it exists, else null.
    static CDlgTheodolitMessage* FindInstance();
    static void CloseInstance();

    // The line for a text reported at the given local time.
    static std::wstring FormatLine(const std::tm& time, const std::wstring& text);

    QListWidget* List() const { return m_list; }

private:
    explicit CDlgTheodolitMessage(QWidget* parent);
    ~CDlgTheodolitMessage() override;

    QListWidget* m_list;
};
