/*
 * Hands a sound alias to the installed player, or rings the desktop's bell when there is none.
 */
#include "uikit/KaSystemSound.h"

#include "platform/Hook.h"

#include <QApplication>

namespace {

kaplat::Hook<KaSystemSound::Player>& PlayerHook()
{
    static kaplat::Hook<KaSystemSound::Player> hook;
    return hook;
}

} // namespace

void KaSystemSound::Play(const std::string& alias)
{
    // The bell needs a QApplication; under a plain QCoreApplication, or none, nothing sounds.
    if (const Player player = PlayerHook().Get())
        player(alias);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

KaSystemSound::Player KaSystemSound::SetPlayer(Player player)
{
    return PlayerHook().Set(std::move(player));
}
