#pragma once
// A property sheet: a resizable dialog with one tab per page and a bottom row of buttons. Pages are built
// when they are first shown and may refuse to be left (see ETSLayoutPropertyPage). A derived sheet puts its
// own controls into the bottom row (CreateControls) and may remove the standard buttons. Every key press for
// the sheet or one of its controls passes PreTranslateMessage first.
//
// The sheet ends with IdOk or IdCancel. OK, Cancel and the window's close box run OnOK, OnCancel and
// OnSysClose, which a derived sheet overrides to ask first. Belongs to the user-interface thread.

#include "uikit/UiKitExport.h"

#include <QDialog>
#include <QString>

#include <vector>

class ETSLayoutPropertyPage;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;

class UIKIT_API ETSLayoutPropertySheet : public QDialog {
public:
    enum Result : int { IdOk = 1, IdCancel = 2 };
    // The standard buttons of the bottom row.
    enum ButtonId : int { ButtonOk = 1, ButtonCancel = 2, ButtonApply = 0x3021 };

    // selectPage: the index of the page shown first.
    ETSLayoutPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~ETSLayoutPropertySheet() override;

    // Appends a tab for the page; the page is not owned and must outlive the sheet's window.
    void AddPage(ETSLayoutPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    ETSLayoutPropertyPage* GetPage(int index) const;
    int GetPageIndex(const ETSLayoutPropertyPage* page) const;
    ETSLayoutPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // Shows the page, building it first if needed; false when the active page refuses to be left or the new
    // one refuses to become active.
    bool SetActivePage(int index);
    bool SetActivePage(ETSLayoutPropertyPage* page);

    // A standard button of the bottom row; null after DestroyButton.
    QPushButton* GetButton(int id) const;
    void DestroyButton(int id);

    // Builds the window once (OnInitDialog) without showing it.
    void CreateWindow();
    // Builds and runs the sheet modally; IdOk or IdCancel.
    int DoModal();
    // Ends the sheet: every page that was built hears OnDestroy, then the modal run returns result.
    void EndDialog(int result);

protected:
    // Builds tabs and bottom row (CreateControls) and shows the first page. Returns true.
    virtual bool OnInitDialog();
    // Fills the left part of the bottom row; the standard buttons stand right of it. The default adds nothing.
    virtual void CreateControls(QHBoxLayout* bottomPane);
    // OK: the active page may be left, then the sheet ends with IdOk.
    virtual void OnOK();
    // Cancel: the sheet ends with IdCancel.
    virtual void OnCancel();
    // The window's close box: true goes on to OnCancel.
    virtual bool OnSysClose();
    // Sees every key press for the sheet and its controls first; true swallows it.
    virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTabChanged(int index);
    void ShowTab(int index);

    QString m_caption;
    int m_selectPage;
    std::vector<ETSLayoutPropertyPage*> m_pages;
    int m_active = -1;
    bool m_initialized = false;
    bool m_filtering = false;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    QHBoxLayout* m_bottomPane;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};
