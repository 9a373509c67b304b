/*
 * Looks properties and actions up by name, in the order they were added, and passes the call on to
 * the stored function; property values stay with those functions. When a name was added twice, the
 * first entry answers.
 */
#include "cadhost/Form.h"

#include "cadhost/NameFold.h"

namespace cadhost {

void Form::AddProperty(const std::wstring& name, Getter get, Setter set)
{
    m_properties.push_back(Property{name, std::move(get), std::move(set)});
}

void Form::AddAction(const std::wstring& name, std::function<void()> action)
{
    m_actions.emplace_back(name, std::move(action));
}

bool Form::Get(const std::wstring& property, std::wstring& value) const
{
    for (const Property& p : m_properties)
        if (SameName(p.name, property)) {
            // A property without a getter still counts as known: it reads as empty text and the
            // result is true.
            value = p.get ? p.get() : std::wstring();
            return true;
        }
    return false;
}

bool Form::Set(const std::wstring& property, const std::wstring& value)
{
    // Without a setter the property is read-only, and Set returns false just as for an unknown
    // name or a refused value.
    for (Property& p : m_properties)
        if (SameName(p.name, property))
            return p.set && p.set(value);
    return false;
}

bool Form::Run(const std::wstring& action)
{
    for (auto& [name, run] : m_actions)
        if (SameName(name, action)) {
            // A copy: the action may change the form.
            std::function<void()> call = run;
            call();
            return true;
        }
    return false;
}

std::wstring Form::Describe() const
{
    std::wstring text = m_name + L"\n";
    for (const Property& p : m_properties)
        text += L"  " + p.name + L": " + (p.get ? p.get() : std::wstring()) + L"\n";
    std::wstring actions;
    // The separator goes before the second and later names: OK and Cancel give "OK/Cancel".
    for (const auto& [name, run] : m_actions)
        actions += (actions.empty() ? L"" : L"/") + name;
    return text + L"  [" + actions + L"]\n";
}

} // namespace cadhost
