/*
 * Stores a window's geometry as four integers whose keys are the name plus a suffix, and restores
 * it only if the whole set is usable.
 */
#include "uikit/CWinPosSize.h"
#include "uikit/KaAppProfile.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

constexpr const char* kSection = "WindowPositions";

} // namespace

bool CWinPosSize::LoadWinPos(QWidget* window) const
{
    const auto x = KaAppProfile::GetInt(kSection, m_name + "_x");
    const auto y = KaAppProfile::GetInt(kSection, m_name + "_y");
    const auto w = KaAppProfile::GetInt(kSection, m_name + "_w");
    const auto h = KaAppProfile::GetInt(kSection, m_name + "_h");
    // A single missing value rejects the set, so saved and current geometry are never mixed.
    if (!window || !x || !y || !w || !h || *w <= 0 || *h <= 0)
        return false;
    const QRect place(*x, *y, *w, *h);
    // Only the centre must lie on a screen: an 800 wide window at x = -300 has its centre near x =
    // 99 and is restored although part of it is cut off.
    if (!QGuiApplication::screenAt(place.center()))
        return false;
    window->setGeometry(place);
    return true;
}

void CWinPosSize::SaveWinPos(const QWidget* window) const
{
    if (!window)
        return;
    const QRect place = window->geometry();
    KaAppProfile::SetInt(kSection, m_name + "_x", place.x());
    KaAppProfile::SetInt(kSection, m_name + "_y", place.y());
    KaAppProfile::SetInt(kSection, m_name + "_w", place.width());
    KaAppProfile::SetInt(kSection, m_name + "_h", place.height());
}
