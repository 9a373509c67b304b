/*
 * Cuts text that arrives in pieces into lines. A line that lies within one piece is handed out as
 * a view into it, without a copy; one that spans pieces is put together in m_carry. Both views
 * last only until the next call, which may clear the carry or fetch a new piece.
 */
#include "core/pointcloud/KaTextLines.h"

#include <cstring>

namespace {

std::string_view WithoutCr(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

bool KaTextLines::Next(std::string_view& line)
{
    // The carry is cleared only now because the caller's last line may still point into it.
    if (m_carryHandedOut) {
        m_carry.clear();
        m_carryHandedOut = false;
    }
    for (;;) {
        if (!m_piece.empty()) {
            const void* lf = std::memchr(m_piece.data(), '\n', m_piece.size());
            if (lf) {
                const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - m_piece.data());
                m_consumed += length + 1;
                if (m_carry.empty()) {
                    line = WithoutCr(m_piece.substr(0, length));
                } else {
                    // The CR is removed after joining, so a CR and LF that fall into different
                    // pieces still count as one line end.
                    m_carry.append(m_piece.data(), length);
                    m_carryHandedOut = true;
                    line = WithoutCr(m_carry);
                }
                m_piece.remove_prefix(length + 1);
                return true;
            }
            // The rest must be copied before m_source is called, since that call ends the life of
            // the piece.
            m_consumed += m_piece.size();
            m_carry.append(m_piece);
            m_piece = {};
        }
        if (m_end) {
            // Text that ends in LF leaves nothing here and so yields no extra empty line.
            if (m_carry.empty())
                return false;
            m_carryHandedOut = true;
            line = WithoutCr(m_carry);
            return true;
        }
        m_piece = m_source();
        if (m_piece.empty())
            m_end = true;
    }
}
