#pragma once
// The operating system the program runs on; the Windows platform tests are false here.

#include <string>

class CTestOsVersion {
public:
    virtual ~CTestOsVersion() = default;

    static bool IsWindows95() { return false; }
    static bool IsWindowsNT() { return false; }
    // "Linux 6.1 Build 0" from the kernel release.
    static std::string GetAsString();
};
