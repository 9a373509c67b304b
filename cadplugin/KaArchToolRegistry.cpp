/*
 * Keeps numbers and label sequences as registry texts. Reading goes through one strict parser that
 * touches its target only on full success, so callers put their default into the variable first.
 */
#include "cadplugin/KaArchToolRegistry.h"

#include "core/util/KaNumberText.h"
#include "platform/Registry.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace {

using kaplat::Registry;

template <class T>
void ReadWhole(const std::string& key, const char* name, T& number)
{
    const std::optional<std::string> text = Registry::GetText(key, name);
    if (!text || text->empty())
        return;
    T value{};
    const char* end = text->data() + text->size();
    // from_chars ignores the locale and stops at the first character that does not fit. Comparing
    // next with end therefore refuses "12abc", and "3.5" for an int, instead of taking the leading
    // 12 or 3.
    const auto [next, error] = std::from_chars(text->data(), end, value);
    if (error == std::errc() && next == end)
        number = value;
}

} // namespace

void KaArchToolRegistry::ReadNumber(const char* name, double& number) { ReadWhole(kKey, name, number); }

void KaArchToolRegistry::ReadInteger(const char* name, int& number) { ReadWhole(kKey, name, number); }

bool KaArchToolRegistry::WriteNumber(const char* name, double number)
{
    // "%g" keeps six significant digits: 1234.567 is stored as 1234.57.
    return Registry::SetText(kKey, name, StringPrintfC("%g", number));
}

bool KaArchToolRegistry::WriteInteger(const char* name, int number)
{
    return Registry::SetText(kKey, name, StringPrintfC("%d", number));
}

void KaArchToolRegistry::ReadLabel(const std::string& key, KaCadPointTextTokenSequenz& sequence)
{
    sequence.ReadFromRegistry(key, kTokensValue);
    // The present flag is the default, so a missing value changes nothing. A stored number other
    // than 0 switches the label on.
    int on = sequence.IsOn() ? 1 : 0;
    ReadWhole(key, kOnValue, on);
    sequence.SetOn(on != 0);
}

bool KaArchToolRegistry::SaveLabel(const std::string& key, const KaCadPointTextTokenSequenz& sequence)
{
    const bool tokens = sequence.SaveToRegistry(key, kTokensValue);
    // The flag is written before tokens is tested, so it is saved even when the token text could
    // not be.
    return Registry::SetText(key, kOnValue, sequence.IsOn() ? "1" : "0") && tokens;
}
