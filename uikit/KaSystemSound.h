#pragma once
// System sounds by their alias ("SystemExclamation"), played without waiting. A program or test installs its
// player; the default rings the desktop's bell.

#include "uikit/UiKitExport.h"

#include <functional>
#include <string>

class UIKIT_API KaSystemSound {
public:
    using Player = std::function<void(const std::string& alias)>;

    static void Play(const std::string& alias);
    // Installs a player (an empty one restores the default) and returns the one it replaced.
    static Player SetPlayer(Player player);
};
