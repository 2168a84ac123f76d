/*
 * Needs no connection of its own here, so the constructor has nothing to check; paintBlack does
 * the only work, and skips it if no drawing context can be had.
 */
#include "app/platform/DisplayCheck.h"

#include <windows.h>

// Windows always has a desktop to open the window on.
struct DisplayCheck::Connection {};

DisplayCheck::DisplayCheck() = default;

DisplayCheck::~DisplayCheck() = default;

void DisplayCheck::paintBlack(sf::WindowHandle window, sf::Vector2u size)
{
    HDC context = GetDC(window);
    if (context == nullptr)
        return;
    const RECT whole{0, 0, static_cast<LONG>(size.x), static_cast<LONG>(size.y)};
    // A stock brush belongs to the system and is not deleted.
    FillRect(context, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, context);
}
