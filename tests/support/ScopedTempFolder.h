#pragma once
// A fresh folder in the temporary folder for one test, removed with everything in it afterwards.

#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScopedTempFolder {
public:
    ScopedTempFolder()
    {
        std::string pattern = kaplat::TempFolder::Path() + "kaso-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~ScopedTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::wstring WidePath(const std::string& name) const { return string2wstring(Path(name)); }

private:
    std::string m_path;
};
