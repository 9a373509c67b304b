/*
 * Builds a form whose properties read and write the dialog state held by the base class, then runs
 * it modally in the current session. Each setter checks its text and returns false to refuse it;
 * numbers are parsed independently of the locale. The label properties act on the selected
 * element, so "element" has to be set before "tokens", "height" or "layer" when another label is
 * meant.
 */
#include "cadplugin/AcDbDlgCadPunktnummerBridge.h"

#include "cadhost/Form.h"
#include "cadhost/Session.h"
#include "core/util/KaNumberText.h"

#include <charconv>
#include <system_error>
#include <string>

namespace {

// The whole text as a number, '.' as decimal point whatever the locale; false for anything else.
template <class T>
bool ParseNumber(const std::wstring& text, T& number)
{
    std::string narrow;
    for (wchar_t c : text) {
        // Without this test the cast to char could turn a foreign character into a digit: U+0131
        // would be cut to 0x31, which is "1".
        if (static_cast<unsigned long>(c) > 0x7f)
            return false;
        narrow += static_cast<char>(c);
    }
    const char* last = narrow.data() + narrow.size();
    const auto [ptr, ec] = std::from_chars(narrow.data(), last, number);
    // Text left over after the number is refused, so "12a" fails although 12 was parsed.
    return !narrow.empty() && ec == std::errc() && ptr == last;
}

} // namespace

bool AcDbDlgCadPunktnummerBridge::RunModal()
{
    cadhost::Session* session = cadhost::Session::Current();
    if (!session)
        return false;
    cadhost::Form form(L"punktnummer");
    form.AddProperty(
        L"active", [this] { return std::wstring(Edited().IsActive() ? L"1" : L"0"); },
        [this](const std::wstring& text) {
            if (text != L"0" && text != L"1")
                return false;
            SetActive(text == L"1");
            return true;
        });
    form.AddProperty(
        L"stamp", [this] { return std::to_wstring(Edited().GetCurrentStempelIndex()); },
        [this](const std::wstring& text) {
            long index = 0;
            // The range is checked on the long, before the cast to int could change the value.
            return ParseNumber(text, index) && index >= 0 && index <= 1000 && SelectStempel(static_cast<int>(index));
        });
    form.AddProperty(
        L"element", [this] { return std::to_wstring(SelectedElementIndex()); },
        [this](const std::wstring& text) {
            long index = 0;
            // A negative index is refused first, as -1 would become a huge std::size_t.
            return ParseNumber(text, index) && index >= 0 && SelectElement(static_cast<std::size_t>(index));
        });
    form.AddProperty(
        L"tokens",
        [this] { return SelectedElement() ? SelectedElement()->GetAsTokenText() : std::wstring(); },
        [this](const std::wstring& text) { return SetTokenText(text); });
    form.AddProperty(
        L"height",
        [this] { return SelectedElement() ? StringPrintfShown(L"%g", SelectedElement()->textHeight) : std::wstring(); },
        [this](const std::wstring& text) {
            double height = 0;
            return ParseNumber(text, height) && SetTextHeight(height);
        });
    form.AddProperty(
        L"layer", [this] { return SelectedElement() ? SelectedElement()->layer : std::wstring(); },
        [this](const std::wstring& text) { return SetLayer(text); });
    // The form and its callbacks, which capture this, live on the stack and are needed only while
    // this call runs.
    return session->RunFormModal(form);
}
