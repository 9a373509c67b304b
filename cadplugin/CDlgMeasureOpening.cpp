/*
 * Publishes a host form whose properties and actions reach the running command through borrowed
 * pointers. The constructor registers them once; each callback looks at the pointers only when the
 * host calls it, so one form serves successive commands. SetController and the Edit functions fill
 * the pointers, and DestroyWindow empties them. While its pointer is null, a property reads as
 * empty text and refuses input. The layer is the exception: its text lives in the dialog's own
 * combo box.
 */
#include "cadplugin/CDlgMeasureOpening.h"

#include "cadhost/PointText.h"
#include "cadhost/Session.h"
#include "cadplugin/AcUiMeasureOpeningBase.h"
#include "cadplugin/KaArchToolRegistry.h"

#include <utility>

namespace {

std::wstring Flag(bool on) { return on ? L"1" : L"0"; }

// "0" or "1"; false for anything else.
bool ParseFlag(const std::wstring& text, bool& on)
{
    if (text != L"0" && text != L"1")
        return false;
    on = text == L"1";
    return true;
}

} // namespace

CDlgMeasureOpening::CDlgMeasureOpening(const std::wstring& formName, std::string modeValue, bool withJambOutline)
    : m_form(formName), m_modeValue(std::move(modeValue))
{
    // The address of the member is passed, not its value: the pointer is still null here and is
    // set later by EditWidth and its siblings.
    AddLength(L"width", &m_width, true);
    AddLength(L"top", &m_top, false);
    AddLength(L"bottom", &m_bottom, false);
    if (withJambOutline) {
        AddLength(L"a", &m_a, false);
        AddLength(L"b", &m_b, false);
        AddLength(L"c", &m_c, false);
    }
    m_form.AddProperty(
        L"mode", [this] { return m_controller ? std::to_wstring(m_controller->placementMode) : std::wstring(); },
        [this](const std::wstring& text) {
            // The range is tested before the cast, because a number too large for an int must not
            // be converted. The comparison with the cast value then refuses fractions: 0.5 would
            // be cut to 0 and differs from it.
            double mode = -1;
            if (!m_controller || !cadhost::ParseNumberText(text, mode) || mode < 0 ||
                mode > static_cast<double>(AcUiMeasureOpeningBase::kBothJambs) || mode != static_cast<int>(mode))
                return false;
            m_controller->placementMode = static_cast<std::uint32_t>(mode);
            // Written at once, so that the next SetController finds it. A failed write is ignored;
            // the mode still holds for the running command.
            KaArchToolRegistry::WriteInteger(m_modeValue.c_str(), static_cast<int>(mode));
            return true;
        });
    // A form has either the jamb lengths a, b and c or the hinge side, not both.
    if (!withJambOutline)
        m_form.AddProperty(
            L"left", [this] { return m_controller ? Flag(m_controller->DrawModeLeft()) : std::wstring(); },
            [this](const std::wstring& text) {
                bool left = false;
                if (!m_controller || !ParseFlag(text, left))
                    return false;
                m_controller->SetDrawModeLeft(left);
                return true;
            });
    m_form.AddProperty(
        L"label", [this] { return m_sequence ? Flag(m_sequence->IsOn()) : std::wstring(); },
        [this](const std::wstring& text) {
            bool on = false;
            if (!m_sequence || !ParseFlag(text, on))
                return false;
            m_sequence->SetOn(on);
            return true;
        });
    m_form.AddProperty(
        L"tokens", [this] { return m_sequence ? m_sequence->GetAsTokenText() : std::wstring(); },
        [this](const std::wstring& text) {
            if (!m_sequence)
                return false;
            m_sequence->SetTokenText(text);
            return true;
        });
    m_form.AddProperty(
        L"layer", [this] { return m_layers.GetWindowText(); },
        [this](const std::wstring& text) {
            // Only empty text is refused. A name that matches no entry is accepted too and leaves
            // the combo box without a selection, so readers of the layer must use the text and not
            // the index.
            if (text.empty())
                return false;
            m_layers.SetWindowText(text);
            return true;
        });
    m_form.AddProperty(
        L"step", [this] { return m_controller ? std::to_wstring(m_controller->measuringStep) : std::wstring(); },
        nullptr);
    // The lambdas capture nothing, which lets them convert to the plain function pointer AddAction
    // takes. Some action names, such as "width", are property names as well.
    AddAction(L"measure", [](AcUiMeasureOpeningBase& c) { c.CmdMeasureObject(); });
    AddAction(L"width", [](AcUiMeasureOpeningBase& c) { c.CmdMeasureWidth(); });
    AddAction(L"bottom", [](AcUiMeasureOpeningBase& c) { c.CmdMeasureBottom(); });
    AddAction(L"top", [](AcUiMeasureOpeningBase& c) { c.CmdMeasureTop(); });
    AddAction(L"end", [](AcUiMeasureOpeningBase& c) { c.CmdEnd(); });
}

// The session holds the address of m_form, so the form has to be taken out before the member is
// destroyed.
CDlgMeasureOpening::~CDlgMeasureOpening() { DestroyWindow(); }

void CDlgMeasureOpening::AddAction(const wchar_t* name, void (*command)(AcUiMeasureOpeningBase&))
{
    // Captures the dialog and not the controller, so the action runs on whichever command is bound
    // at that moment and does nothing when none is.
    m_form.AddAction(name, [this, command] {
        if (m_controller)
            command(*m_controller);
    });
}

void CDlgMeasureOpening::AddLength(const wchar_t* name, double** field, bool positive)
{
    // field is the address of a member of this dialog and stays valid as long as the form; *field
    // is the command's number and may be null or change between calls.
    m_form.AddProperty(
        name, [field] { return *field ? cadhost::FormatNumberW(**field) : std::wstring(); },
        [field, positive](const std::wstring& text) {
            double value = 0;
            // Written as !(value > 0) so that a NaN is refused as well as 0 and negatives. Without
            // positive, 0 and -0.5 are accepted, as for a bottom edge.
            if (!*field || !cadhost::ParseNumberText(text, value) || (positive && !(value > 0)))
                return false;
            **field = value;
            return true;
        });
}

void CDlgMeasureOpening::SetController(AcUiMeasureOpeningBase* controller)
{
    // A null controller unbinds the command but still shows the form.
    m_controller = controller;
    if (m_controller) {
        int mode = static_cast<int>(m_controller->placementMode);
        // The command's own mode is the default: ReadInteger leaves it alone when nothing usable
        // is stored, and a stored number outside the known modes is dropped.
        KaArchToolRegistry::ReadInteger(m_modeValue.c_str(), mode);
        if (mode >= 0 && mode <= static_cast<int>(AcUiMeasureOpeningBase::kBothJambs))
            m_controller->placementMode = static_cast<std::uint32_t>(mode);
    }
    cadhost::Session* session = cadhost::Session::Current();
    // The form is added once until DestroyWindow. Without a session m_shown stays false, so a
    // later call tries again.
    if (!m_shown && session) {
        session->AddForm(&m_form);
        m_shown = true;
    }
}

void CDlgMeasureOpening::GetStempelSequenz(KaCadPointTextTokenSequenz* target, bool take) const
{
    if (take && target && m_sequence && target != m_sequence)
        *target = *m_sequence;
}

void CDlgMeasureOpening::DestroyWindow()
{
    if (m_shown)
        if (cadhost::Session* session = cadhost::Session::Current())
            session->RemoveForm(&m_form);
    // The pointers are cleared even when there is no session, since the command's fields may be
    // gone soon after. The layer entries and text are kept.
    m_shown = false;
    m_controller = nullptr;
    m_width = m_top = m_bottom = m_a = m_b = m_c = nullptr;
    m_sequence = nullptr;
}
