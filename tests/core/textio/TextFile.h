#pragma once
// A text file with the given content in a fresh temporary folder, removed with the folder.

#include "tests/support/ScopedTempFolder.h"

#include <fstream>
#include <string>

class TextFile {
public:
    explicit TextFile(const std::string& content, const std::string& name = "test.txt")
        : m_path(m_folder.Path(name))
    {
        std::ofstream(m_path, std::ios::binary) << content;
    }

    const std::string& Path() const { return m_path; }
    std::wstring WidePath() const { return string2wstring(m_path); }
    const ScopedTempFolder& Folder() const { return m_folder; }

private:
    ScopedTempFolder m_folder;
    std::string m_path;
};
