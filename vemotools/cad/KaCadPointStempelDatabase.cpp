#include "vemotools/cad/KaCadPointStempelDatabase.h"

#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

using kaplat::Registry;

std::string StampKey(std::size_t index)
{
    return std::string(KaCadPointStempelDatabase::kRegistryKey) + "\\Stamp" + std::to_string(index + 1);
}

std::string ElementKey(const std::string& stampKey, std::size_t index)
{
    return stampKey + "\\Element" + std::to_string(index + 1);
}

// A number kept as text; unchanged when the value is missing or not wholly a number.
void ReadNumber(const std::string& key, const char* name, double& number)
{
    const std::optional<std::string> text = Registry::GetText(key, name);
    if (!text)
        return;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [next, error] = std::from_chars(text->data(), end, value);
    if (error == std::errc() && next == end)
        number = value;
}

bool WriteNumber(const std::string& key, const char* name, double number)
{
    return Registry::SetText(key, name, StringPrintfC("%.17g", number));
}

bool KeyExists(const std::string& key)
{
    return Registry::ReadKey(key).has_value();
}

} // namespace

const KaCadPointStempel* KaCadPointStempelDatabase::GetCurrentStempel() const
{
    const int index = GetCurrentStempelIndex();
    return index < 0 ? nullptr : &m_stamps[static_cast<std::size_t>(index)];
}

int KaCadPointStempelDatabase::GetCurrentStempelIndex() const
{
    return m_current >= 0 && static_cast<std::size_t>(m_current) < m_stamps.size() ? m_current : -1;
}

bool KaCadPointStempelDatabase::SetSelStempel(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_stamps.size())
        return false;
    m_current = index;
    return true;
}

void KaCadPointStempelDatabase::AddStempel(const KaCadPointStempel& stamp)
{
    m_stamps.push_back(stamp);
    if (m_current < 0)
        m_current = 0;
}

bool KaCadPointStempelDatabase::LoadFromRegistry()
{
    m_active = false;
    m_stamps.clear();
    m_current = -1;
    if (!KeyExists(kRegistryKey))
        return false;

    for (std::size_t s = 0; KeyExists(StampKey(s)); ++s) {
        const std::string stampKey = StampKey(s);
        KaCadPointStempel stamp;
        stamp.name = string2wstring(Registry::GetText(stampKey, "Name").value_or(""));
        for (std::size_t e = 0; KeyExists(ElementKey(stampKey, e)); ++e) {
            const std::string key = ElementKey(stampKey, e);
            KaCadPointStempelElement element;
            element.sequence.ReadFromRegistry(key, "Tokens");
            element.layer = string2wstring(Registry::GetText(key, "Layer").value_or(""));
            ReadNumber(key, "Height", element.textHeight);
            ReadNumber(key, "OffsetX", element.offsetX);
            ReadNumber(key, "OffsetY", element.offsetY);
            ReadNumber(key, "OffsetZ", element.offsetZ);
            stamp.elements.push_back(std::move(element));
        }
        m_stamps.push_back(std::move(stamp));
    }
    m_active = Registry::GetNumber(kRegistryKey, "Active").value_or(0) != 0;
    const std::uint32_t current = Registry::GetNumber(kRegistryKey, "Current").value_or(0);
    m_current = m_stamps.empty() ? -1 : current < m_stamps.size() ? static_cast<int>(current) : 0;
    return true;
}

bool KaCadPointStempelDatabase::SaveToRegistry() const
{
    Registry::DeleteKey(kRegistryKey);
    bool written = Registry::SetNumber(kRegistryKey, "Active", m_active ? 1 : 0);
    written = Registry::SetNumber(kRegistryKey, "Current", static_cast<std::uint32_t>(std::max(m_current, 0))) && written;
    for (std::size_t s = 0; s < m_stamps.size(); ++s) {
        const std::string stampKey = StampKey(s);
        written = Registry::SetText(stampKey, "Name", wstring2string(m_stamps[s].name)) && written;
        for (std::size_t e = 0; e < m_stamps[s].elements.size(); ++e) {
            const KaCadPointStempelElement& element = m_stamps[s].elements[e];
            const std::string key = ElementKey(stampKey, e);
            written = element.sequence.SaveToRegistry(key, "Tokens") && written;
            written = Registry::SetText(key, "Layer", wstring2string(element.layer)) && written;
            written = WriteNumber(key, "Height", element.textHeight) && written;
            written = WriteNumber(key, "OffsetX", element.offsetX) && written;
            written = WriteNumber(key, "OffsetY", element.offsetY) && written;
            written = WriteNumber(key, "OffsetZ", element.offsetZ) && written;
        }
    }
    return written;
}
