#pragma once
// Switches the whole process (setlocale, every category) to a locale for one test and restores the
// previous one afterwards, as a program with a user interface does at start-up.

#include <clocale>
#include <string>

class ScopedProcessLocale {
public:
    explicit ScopedProcessLocale(const char* name) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

    // False when the locale is not installed (tools/setup.sh installs de_DE.UTF-8).
    bool IsActive() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};
