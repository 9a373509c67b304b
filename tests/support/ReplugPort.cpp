#include "ReplugPort.h"

#include "platform/TempFolder.h"

#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

namespace testsupport {

ReplugPort::ReplugPort()
{
    std::string pattern = kaplat::TempFolder::Path() + "kaso-port-XXXXXX";
    if (::mkdtemp(pattern.data())) {
        m_folder = pattern;
        m_path = m_folder + "/usb-Instrument-if00-port0";
        Plug();
    }
}

ReplugPort::~ReplugPort()
{
    Unplug();
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
}

bool ReplugPort::Plug()
{
    Unplug();
    if (m_folder.empty())
        return false;
    auto line = std::make_unique<PtyPair>();
    if (!line->Ok())
        return false;
    // Made aside and renamed, so the name never leads to a half-made link.
    const std::string aside = m_path + ".new";
    ::unlink(aside.c_str());
    if (::symlink(line->SlavePath().c_str(), aside.c_str()) != 0 || std::rename(aside.c_str(), m_path.c_str()) != 0)
        return false;
    m_line = std::move(line);
    return true;
}

void ReplugPort::Unplug()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    if (m_line)
        m_line->CloseMaster();
    m_line.reset();
}

} // namespace testsupport
