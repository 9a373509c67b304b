/*
 * The reading thread fills the result members, then closes the pipe's writing end to signal the
 * end. Take joins the thread before it touches those members, so they need no lock.
 */
#include "cadhost/kavcad/BackgroundDxfRead.h"

#include "cadhost/DxfReader.h"
#include "core/util/KaTextCodec.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>

BackgroundDxfRead::BackgroundDxfRead(std::string path) : m_path(std::move(path))
{
    if (::pipe2(m_done, O_CLOEXEC) != 0)
        m_done[0] = m_done[1] = -1;
    m_thread = std::thread([this] {
        try {
            m_database = cadhost::DxfReader::Read(m_path, &m_error, nullptr, &m_warning);
        } catch (const std::exception& e) {
            m_database.reset();
            m_error = L"cannot read " + string2wstring(m_path) + L": " + string2wstring(e.what());
        }
        // Closing the writing end makes the reading end readable (end of file).
        if (m_done[1] >= 0)
            ::close(m_done[1]);
    });
}

BackgroundDxfRead::~BackgroundDxfRead()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_done[0] >= 0)
        ::close(m_done[0]);
}

std::unique_ptr<AcDbDatabase> BackgroundDxfRead::Take(std::wstring& error, std::wstring& warning)
{
    if (m_thread.joinable())
        m_thread.join();
    error = m_error;
    warning = m_warning;
    // Moves the drawing out, so a second call returns null.
    return std::move(m_database);
}
