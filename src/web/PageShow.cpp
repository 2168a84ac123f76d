/*
 * Keeps the page's one ShowPlayer in an optional, so it can be absent or built anew.
 */
#include "web/PageShow.h"

#include <optional>

namespace {

std::optional<ShowPlayer> player;

}  // namespace

void startPageShow()
{
    player.reset();
    player.emplace();
}

void dropPageShow()
{
    player.reset();
}

bool hasPageShow()
{
    return player.has_value();
}

ShowPlayer& pageShow()
{
    return *player;
}
