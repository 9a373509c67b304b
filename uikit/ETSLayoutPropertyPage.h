#pragma once
// Base of the pages of a property sheet. A page's controls are built when the page is shown for the first
// time (OnInitDialog), not when the object is made; the sheet then asks it on every change of tab whether it
// may become active (OnSetActive) and whether it may be left (OnKillActive, by default: its values can be
// read from its controls). When the sheet ends, every page that was built hears OnDestroy.
//
// Pages belong to the user-interface thread. The sheet does not own them: a sheet keeps its pages as members.

#include "uikit/KaDataExchange.h"
#include "uikit/UiKitExport.h"

#include <QString>
#include <QWidget>

class ETSLayoutPropertySheet;

class UIKIT_API ETSLayoutPropertyPage : public QWidget {
public:
    // The caption is the page's tab title.
    explicit ETSLayoutPropertyPage(const QString& caption);
    ~ETSLayoutPropertyPage() override;

    const QString& GetCaption() const { return m_caption; }
    // True once OnInitDialog ran (the page's window exists), until OnDestroy.
    bool IsCreated() const { return m_created; }
    // The sheet the page was added to, null before.
    ETSLayoutPropertySheet* GetSheet() const { return m_sheet; }
    bool IsActive() const;

    // Runs DoDataExchange in the direction given; false when reading failed (the message was shown and the
    // control has the focus).
    bool UpdateData(bool saveAndValidate = true);

    // Builds the page's controls; the default transfers the values to them. Returns true.
    virtual bool OnInitDialog();
    // The page is about to become the active one; false keeps the page that is active.
    virtual bool OnSetActive();
    // The page is about to be left (another tab, or the sheet's OK); false keeps it active. The default
    // reads the values from the controls.
    virtual bool OnKillActive();
    // The sheet ends; the page's window goes.
    virtual void OnDestroy();

protected:
    virtual void DoDataExchange(KaDataExchange& dx);

private:
    friend class ETSLayoutPropertySheet;
    void Create();
    void Destroy();

    QString m_caption;
    ETSLayoutPropertySheet* m_sheet = nullptr;
    bool m_created = false;
};
