/*
 * Supplies the default behaviour of a page and the guarded Create and Destroy steps that its sheet
 * drives. m_created pairs the two, so OnDestroy runs only for a page that was built.
 */
#include "uikit/ETSLayoutPropertyPage.h"
#include "uikit/ETSLayoutPropertySheet.h"

ETSLayoutPropertyPage::ETSLayoutPropertyPage(const QString& caption) : m_caption(caption)
{
    hide();
}

ETSLayoutPropertyPage::~ETSLayoutPropertyPage() = default;

bool ETSLayoutPropertyPage::IsActive() const
{
    return m_sheet && m_sheet->GetActivePage() == this;
}

bool ETSLayoutPropertyPage::UpdateData(bool saveAndValidate)
{
    KaDataExchange dx(saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool ETSLayoutPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool ETSLayoutPropertyPage::OnSetActive()
{
    return true;
}

bool ETSLayoutPropertyPage::OnKillActive()
{
    // Values that cannot be read make this false, which keeps the user on the page.
    return UpdateData(true);
}

void ETSLayoutPropertyPage::OnDestroy() {}

void ETSLayoutPropertyPage::DoDataExchange(KaDataExchange&) {}

void ETSLayoutPropertyPage::Create()
{
    if (m_created)
        return;
    m_created = true;
    OnInitDialog();
}

void ETSLayoutPropertyPage::Destroy()
{
    if (!m_created)
        return;
    // The page still counts as created while OnDestroy runs.
    OnDestroy();
    m_created = false;
}
