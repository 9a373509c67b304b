#pragma once
// Restores the current directory on leaving the scope.

#include <filesystem>
#include <system_error>

class ScopedCurrentPath {
public:
    ScopedCurrentPath() : m_saved(std::filesystem::current_path()) {}
    ~ScopedCurrentPath()
    {
        std::error_code ec;
        std::filesystem::current_path(m_saved, ec);
    }
    ScopedCurrentPath(const ScopedCurrentPath&) = delete;
    ScopedCurrentPath& operator=(const ScopedCurrentPath&) = delete;

private:
    std::filesystem::path m_saved;
};
