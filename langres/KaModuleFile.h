#pragma once
// The file of the running program or of the module that holds a function, as a full path.

#include <string>

class KaModuleFile {
public:
    // The program's file; empty when the system does not tell.
    static std::wstring Program();
    // The file of the shared object or program that holds address; empty when none does.
    static std::wstring Of(const void* address);
    // The folder part of a path, with its trailing separator; empty for a bare name.
    static std::wstring Folder(const std::wstring& path);
};
