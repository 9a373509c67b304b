#pragma once
// Sets an environment variable for one test and restores it afterwards; TZ changes reach localtime_r.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = ::getenv(name))
            m_saved = old;
        ::setenv(name, value, 1);
        ::tzset();
    }
    ~ScopedEnvironment()
    {
        if (m_saved)
            ::setenv(m_name.c_str(), m_saved->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
        ::tzset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};
