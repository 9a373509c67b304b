#pragma once
// The private folder of a harness process: the inputs are written there as the files the readers open, and
// it holds the registry file, so that no harness reads or changes the user's own. Message boxes are
// answered silently with their first button.

#include "tests/support/ScopedTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzWorkspace {
public:
    // The one workspace of the process, made on first use and removed when the process ends normally.
    static FuzzWorkspace& Get();

    // The path of name in the folder.
    std::string Path(const std::string& name) const { return m_folder.Path(name); }
    std::wstring WidePath(const std::string& name) const { return m_folder.WidePath(name); }
    // Replaces the file name in the folder by the bytes; its path.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    // Removes the file or folder name and everything in it.
    void Remove(const std::string& name) const;

private:
    FuzzWorkspace();

    ScopedTempFolder m_folder;
};
