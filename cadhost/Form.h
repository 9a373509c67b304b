#pragma once
// A headless dialog: named properties read and written as text, and named actions. A plug-in registers its
// dialogs as forms; the FORM command and tests use them as a user would use the dialog.

#include "cadhost/CadhostExport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cadhost {

class CADHOST_API Form {
public:
    using Getter = std::function<std::wstring()>;
    // False refuses the value (the property keeps its value).
    using Setter = std::function<bool(const std::wstring&)>;

    explicit Form(std::wstring name) : m_name(std::move(name)) {}

    const std::wstring& Name() const { return m_name; }
    void AddProperty(const std::wstring& name, Getter get, Setter set);
    void AddAction(const std::wstring& name, std::function<void()> action);

    // False for an unknown property (names compare without case).
    bool Get(const std::wstring& property, std::wstring& value) const;
    bool Set(const std::wstring& property, const std::wstring& value);
    bool Run(const std::wstring& action);
    // "name: value" lines of the properties, then "[action/action]".
    std::wstring Describe() const;

private:
    struct Property {
        std::wstring name;
        Getter get;
        Setter set;
    };
    std::wstring m_name;
    std::vector<Property> m_properties;
    std::vector<std::pair<std::wstring, std::function<void()>>> m_actions;
};

} // namespace cadhost
