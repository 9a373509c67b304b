#include "Beeper.h"
#include "Hook.h"

namespace kaplat {
namespace {

Hook<Beeper::Player>& ThePlayer()
{
    static Hook<Beeper::Player> hook;
    return hook;
}

} // namespace

bool Beeper::Beep(int frequencyHz, int durationMs)
{
    auto player = ThePlayer().Get();
    return player ? player(frequencyHz, durationMs) : false;
}

Beeper::Player Beeper::SetPlayer(Player player)
{
    return ThePlayer().Set(std::move(player));
}

} // namespace kaplat
