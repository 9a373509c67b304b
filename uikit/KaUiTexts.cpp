/*
 * Finds a text by id, first in the program's lookup and then in the German wording. For this
 * library's own ids the German wording comes from the table below, which GermanTexts also hands
 * out.
 */
#include "uikit/KaUiTexts.h"

#include "platform/Hook.h"

#include <iterator>

namespace {

constexpr KaUiTextEntry kUiKitGerman[] = {
    {kUiDeleteRowsQuestion, L"Sollen die markierten Zeilen gelöscht werden?"},
    {kUiEnterNumber, L"Geben Sie eine Zahl ein."},
    {kUiEnterWholeNumber, L"Geben Sie eine ganze Zahl ein."},
    {kUiEnterNumberBetween, L"Geben Sie eine Zahl zwischen %g und %g ein."},
    {kUiEnterWholeNumberBetween, L"Geben Sie eine ganze Zahl zwischen %d und %d ein."},
    {kUiEnterNumberBetweenUnit, L"Geben Sie eine Zahl zwischen %g und %g %ls ein."},
};

kaplat::Hook<KaUiTexts::Lookup>& LookupHook()
{
    static kaplat::Hook<KaUiTexts::Lookup> hook;
    return hook;
}

} // namespace

KaUiTexts::Lookup KaUiTexts::SetLookup(Lookup lookup)
{
    return LookupHook().Set(std::move(lookup));
}

std::wstring KaUiTexts::Get(std::uint32_t id, const wchar_t* german)
{
    if (const Lookup lookup = LookupHook().Get()) {
        // An empty answer counts as a text the lookup lacks, so the German wording is used.
        std::wstring text = lookup(id);
        if (!text.empty())
            return text;
    }
    // A null german gives an empty string.
    return german ? german : L"";
}

std::wstring KaUiTexts::Get(KaUiKitTextId id)
{
    // An id outside the table gives an empty text without asking the lookup.
    for (const KaUiTextEntry& entry : kUiKitGerman) {
        if (entry.id == id)
            return Get(id, entry.german);
    }
    return {};
}

std::span<const KaUiTextEntry> KaUiTexts::GermanTexts()
{
    return kUiKitGerman;
}
