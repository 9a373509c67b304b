/*
 * Turns pointer positions into motion rates and search, lock and move commands. Mouse and keys
 * share PointerEvent, which stores the position, then tries the search field, the lock field and
 * the lock state before it treats the point as motion. Layout must have run first, since fields
 * and rates depend on the size.
 */
#include "app/ui/instrument/KaJoystickModel.h"

#include <algorithm>

void KaJoystickModel::Layout(int width, int height)
{
    m_width = width;
    m_height = height;
    if (!m_centred) {
        m_x = width / 2;
        m_y = height / 2;
        m_centred = true;
    }
    // The fields overlap by one column: at a width of 200 the search field ends at 101 and the
    // lock field starts at 100.
    m_search = {0, height - FieldHeight, width / 2 + 1, height};
    m_lock = {m_search.right - 1, height - FieldHeight, width, height};
}

double KaJoystickModel::Rate(int position, int size)
{
    if (size <= 0)
        return 0;
    // Squaring makes the rate fine near the middle: with size 200, position 150 gives 0.5 and so
    // 0.25, position 50 gives -0.25.
    const double rate = std::clamp((position - size / 2.0) / size * 2, -1.0, 1.0);
    return rate < 0 ? -rate * rate : rate * rate;
}

void KaJoystickModel::PointerEvent(int x, int y, bool pressed, bool released)
{
    m_x = x;
    m_y = y;
    if (m_search.Contains(x, y)) {
        if (!m_moving && pressed) {
            // Makes the matching release do nothing; otherwise letting go on the open pad would
            // send a stop right after the search began.
            m_searchPressed = true;
            if (m_commands.search)
                m_commands.search();
        }
        return;
    }
    if (m_lock.Contains(x, y)) {
        if (pressed) {
            m_locked = !m_locked;
            if (m_commands.lock)
                m_commands.lock(m_locked);
        }
        return;
    }
    if (m_locked)
        return;
    // Clamped into the pad, right and bottom edge included, so that the edges give the full rate.
    m_rateX = Rate(std::clamp(x, 0, m_width), m_width);
    m_rateY = Rate(std::clamp(y, 0, m_height), m_height);
    if (released) {
        m_moving = false;
        if (m_commands.move)
            m_commands.move(0, 0);
        return;
    }
    // Without a press the pointer moves but nothing is sent, so arrow keys can set a direction
    // before Ctrl starts the motion.
    if (!m_moving && !pressed)
        return;
    if (m_commands.move)
        m_commands.move(m_rateX, m_rateY);
    m_moving = true;
}

void KaJoystickModel::Press(int x, int y)
{
    PointerEvent(x, y, true, false);
}

void KaJoystickModel::Move(int x, int y)
{
    PointerEvent(x, y, false, false);
}

void KaJoystickModel::Release(int x, int y)
{
    if (m_searchPressed) {
        m_searchPressed = false;
        return;
    }
    PointerEvent(x, y, false, true);
}

void KaJoystickModel::CtrlDown()
{
    PointerEvent(m_x, m_y, true, false);
}

void KaJoystickModel::CtrlUp()
{
    if (m_searchPressed) {
        m_searchPressed = false;
        return;
    }
    // Cleared here because PointerEvent returns early over a field or while locked.
    m_moving = false;
    PointerEvent(m_x, m_y, false, true);
}

void KaJoystickModel::Arrow(int dx, int dy)
{
    PointerEvent(m_x + dx, m_y + dy, false, false);
}

void KaJoystickModel::Shift()
{
    m_centred = false;
    PointerEvent(m_x, m_y, false, false);
    PointerEvent(m_x, m_y - 1, false, false);
}
