/*
 * Lets the user pick the x-axis method and ask for a height reference point, and writes both into
 * the wizard's state on Next. The constructor fills the height fields from that state; afterwards
 * data flows only from the fields to the state. The mode is stored last, once the fields could be
 * read, and it steers the pages that follow.
 */
#include "app/ui/wizard/CPropPageWizStpLocalSys.h"

#include "app/ui/wizard/CDlgStpWizard.h"
#include "uikit/KaDataExchange.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wiz_stp_local_sys {
namespace {

// Coordinates and heights, metres.
const wchar_t* const kFormat = L"%.3f m";

} // namespace
} // namespace wiz_stp_local_sys

CPropPageWizStpLocalSys::CPropPageWizStpLocalSys(CDlgStpWizard* wizard)
    : CPropPageWizStpBase(wizard, KaStpWizardState::PageLocalSys)
    , m_free(Named(new QRadioButton(Text(IdFree), this), IdFree))
    , m_originAtStation(Named(new QRadioButton(Text(IdOriginAtStation), this), IdOriginAtStation))
    , m_heightReference(Named(new QCheckBox(Text(IdHeightReference), this), IdHeightReference))
    , m_height(Named(new QLineEdit(this), IdReferenceHeight))
{
    // The two buttons share a parent and so exclude each other; one is checked from the start.
    m_free->setChecked(true);
    Body()->addWidget(m_free);
    Body()->addWidget(m_originAtStation);
    Body()->addSpacing(12);
    Body()->addWidget(m_heightReference);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(IdReferenceHeight), this));
    row->addWidget(m_height);
    row->addStretch(1);
    Body()->addLayout(row);
    Body()->addStretch(1);
    const KaStpWizardState& state = wizard->State();
    m_heightReference->setChecked(state.heightReferenceWanted != 0);
    KaDataExchange dx(false);
    double height = state.referenceHeight;
    DDX_Text(dx, m_height, height, wiz_stp_local_sys::kFormat, false);
    // textEdited reports only the user's typing, so the height filled in above does not tick the
    // box, while a typed height does.
    connect(m_height, &QLineEdit::textEdited, this, [this] { m_heightReference->setChecked(true); });
}

void CPropPageWizStpLocalSys::OnSetActive()
{
    // Reached when the user comes back to this page; a No then closes the whole wizard.
    if (!Wizard()->ConfirmNewLocalSystem())
        Wizard()->reject();
}

bool CPropPageWizStpLocalSys::ReadFields()
{
    KaStpWizardState& state = Wizard()->State();
    KaDataExchange dx(true);
    // The wish goes through a local and reaches the state only if the height was readable.
    int wanted = 0;
    DDX_Check(dx, m_heightReference, wanted);
    DDX_Text(dx, m_height, state.referenceHeight, wiz_stp_local_sys::kFormat, false);
    if (dx.Failed())
        return false;
    state.heightReferenceWanted = wanted;
    return true;
}

bool CPropPageWizStpLocalSys::OnWizardNext()
{
    if (!ReadFields())
        return false;
    // QWizard asks for the next page after validation, so the mode set here already decides where
    // Next leads.
    Wizard()->State().mode =
        m_originAtStation->isChecked() ? KaStpWizardState::ModeOriginAtStation : KaStpWizardState::ModeFreeXAxis;
    return true;
}
