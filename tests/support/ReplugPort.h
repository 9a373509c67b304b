#pragma once
// A serial device that goes away and comes back under the same name, as a USB adapter does under
// /dev/serial/by-id: a link in a folder of its own to the slave side of a pseudo-terminal. Unplugging hangs the
// line up and removes it; plugging in makes a new line behind the same name.

#include "tests/support/PtyPair.h"

#include <memory>
#include <string>

namespace testsupport {

class ReplugPort {
public:
    ReplugPort(); // plugged in; Ok() tells whether that worked
    ~ReplugPort();
    ReplugPort(const ReplugPort&) = delete;
    ReplugPort& operator=(const ReplugPort&) = delete;

    bool Ok() const { return m_line && m_line->Ok(); }
    // The name the program opens; it stays the same across unplugging and plugging in.
    const std::string& Path() const { return m_path; }

    // A new line behind the name; false when none can be had.
    bool Plug();
    // The instrument's end hangs up and the name leads nowhere.
    void Unplug();
    // The instrument's end of the line; only while plugged in.
    PtyPair& Line() { return *m_line; }

private:
    std::string m_folder;
    std::string m_path;
    std::unique_ptr<PtyPair> m_line;
};

} // namespace testsupport
