/*
 * Lays out the help entries and paints them as a framed panel. paint measures the room, layOut
 * chooses one or two columns, and placeEntries then runs twice with the same layout: first only to
 * learn the panel's size, then to draw. Measuring and drawing both break text with nextPiece, so
 * the lines counted are the lines drawn; a change to the wrapping has to stay in that one
 * function.
 */
#include "studio/HelpPanel.h"

#include "studio/OverlayPalette.h"
#include "studio/StudioHelp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color backing{12, 14, 20, 255};
constexpr Color frameColor = overlayPalette::accent;
constexpr Color titleColor = overlayPalette::highlight;
constexpr Color keyColor = overlayPalette::accent;
constexpr Color actionColor = overlayPalette::text;
constexpr Color dim = overlayPalette::dimText;
constexpr int margin = 12;   // between the window's edge and the panel
constexpr int padding = 12;  // inside the panel
constexpr int columnGap = 3 * MonoFont::advance;
constexpr std::string_view title = "Keys and mouse  (F1, ?, H or Esc closes this)";
constexpr std::string_view cut = "... more in a larger window";

struct Layout {
    int columns;         // of entries side by side
    int keyColumns;      // characters for the keys
    int actionColumns;   // characters for what they do
    int linesPerColumn;  // the room in each column
};

int keyColumnWidth()
{
    std::size_t widest = 0;
    for (const StudioHelpEntry& entry : studioHelp())
        widest = std::max(widest, std::strlen(entry.keys));
    // The two extra characters separate the longest keys from their action.
    return static_cast<int>(widest) + 2;
}

// The next piece of `text` that fits `columns` characters, broken at a space where one is near.
std::size_t nextPiece(std::string_view text, int columns)
{
    // At least one character is taken from a non-empty text, or the loops in linesOf and
    // drawWrapped would never end.
    std::size_t take = std::min(text.size(), static_cast<std::size_t>(std::max(columns, 1)));
    if (take < text.size()) {
        // The search includes the character just after the piece: "abcde fgh" at 5 columns breaks
        // after the space, taking 6 characters of which the last is blank. A space in the first
        // half is ignored and the word is cut, which avoids very short lines.
        const std::size_t space = text.rfind(' ', take);
        if (space != std::string_view::npos && space > take / 2)
            take = space + 1;
    }
    return take;
}

// The lines an entry takes when its action wraps at `actionColumns` characters.
int linesOf(const StudioHelpEntry& entry, int actionColumns)
{
    int lines = 0;
    for (std::string_view text = entry.action; !text.empty(); ++lines)
        text.remove_prefix(nextPiece(text, actionColumns));
    // An entry without action text still needs a line for its keys.
    return std::max(lines, 1);
}

int linesNeeded(int actionColumns)
{
    int lines = 0;
    for (const StudioHelpEntry& entry : studioHelp())
        lines += linesOf(entry, actionColumns);
    return lines;
}

Layout layOut(int innerWidth, int innerHeight)
{
    const int keys = keyColumnWidth();
    const int linesFree = std::max(1, innerHeight / MonoFont::lineHeight - 2);  // the title and a gap
    Layout layout{1, keys, std::max(8, innerWidth / MonoFont::advance - keys), linesFree};
    // Action characters per column when the width, less the gap, is halved. Two columns are used
    // only if one is too short and each still leaves 24 characters for the action; a negative
    // result fails that test too.
    const int halfColumns = (innerWidth - columnGap) / 2 / MonoFont::advance - keys;
    if (linesNeeded(layout.actionColumns) > linesFree && halfColumns >= 24)
        layout = {2, keys, halfColumns, linesFree};
    return layout;
}

// Draws `text` from (x, y) in lines of `columns` characters, as linesOf counts them.
int drawWrapped(OverlayCanvas& canvas, int x, int y, std::string_view text, Color color, int columns)
{
    int lines = 0;
    while (!text.empty()) {
        const std::size_t take = nextPiece(text, columns);
        canvas.drawText(x, y + lines * MonoFont::lineHeight, text.substr(0, take), color);
        text.remove_prefix(take);
        ++lines;
    }
    return std::max(lines, 1);
}

}  // namespace

namespace {

// Where each entry goes in `layout`: calls at(entry, column, line) for each that fits; returns
// how many fit, and the lines and columns they take.
struct Placement {
    int shown = 0;
    int columns = 1;
    int lines = 0;
    int widestAction = 0;
    bool cut = false;
};

template <typename At>
Placement placeEntries(const Layout& layout, At&& at)
{
    Placement placement;
    int column = 0;
    int line = 0;
    for (const StudioHelpEntry& entry : studioHelp()) {
        const int needed = linesOf(entry, layout.actionColumns);
        if (line + needed > layout.linesPerColumn) {
            if (column + 1 == layout.columns) {
                placement.cut = true;
                break;
            }
            ++column;
            line = 0;
        }
        at(entry, column, line);
        line += needed;
        ++placement.shown;
        placement.columns = column + 1;
        placement.lines = std::max(placement.lines, line);
        // Capped at the wrapping width, because a longer action continues on further lines.
        placement.widestAction =
            std::max(placement.widestAction, std::min(layout.actionColumns, static_cast<int>(std::strlen(entry.action))));
    }
    if (placement.cut) {
        // The last column's last line says what is left out.
        placement.lines = layout.linesPerColumn;
        // With the column full, the notice covers the last entry's final line, so that entry no
        // longer counts as shown. Otherwise the notice takes a free line.
        if (line == layout.linesPerColumn)
            --placement.shown;
    }
    return placement;
}

}  // namespace

int HelpPanel::paint(OverlayCanvas& canvas, int bottom)
{
    const int roomWidth = canvas.width() - 2 * margin - 2 * padding;
    const int roomHeight = bottom - 2 * margin - 2 * padding;
    // Too small for a title, a gap and some entries: nothing is painted and no entry counts as
    // shown.
    if (roomWidth <= MonoFont::advance || roomHeight <= 3 * MonoFont::lineHeight)
        return 0;
    const Layout layout = layOut(roomWidth, roomHeight);
    // A dry run: the callback draws nothing, and only the totals are used.
    const Placement placement = placeEntries(layout, [](const StudioHelpEntry&, int, int) {});
    // The panel takes the room its lines need, centred over the picture.
    const int columnWidth = (layout.keyColumns + layout.actionColumns) * MonoFont::advance + columnGap;
    // A single column shrinks to its widest action. Two columns keep their full width, less the
    // gap after the last one.
    const int usedWidth = placement.columns == 1
                              ? (layout.keyColumns + placement.widestAction) * MonoFont::advance
                              : placement.columns * columnWidth - columnGap;
    const int width = std::min(roomWidth, std::max(usedWidth, OverlayCanvas::textWidth(title))) + 2 * padding;
    // The two added lines are the title and the blank line below it, the same two that entriesTop
    // skips.
    const int height = (placement.lines + 2) * MonoFont::lineHeight + 2 * padding;
    const int left = (canvas.width() - width) / 2;
    // A panel too tall to centre starts at the margin.
    const int top = std::max(margin, (bottom - height) / 2);
    canvas.fillRect(left, top, width, height, backing);
    // Four rectangles one pixel thick form the border: top, bottom, left and right.
    for (const auto& [x, y, w, h] : {std::array{left, top, width, 1}, std::array{left, top + height - 1, width, 1},
                                     std::array{left, top, 1, height}, std::array{left + width - 1, top, 1, height}})
        canvas.fillRect(x, y, w, h, frameColor);
    const int innerLeft = left + padding;
    const int innerRight = left + width - padding;
    const int entriesTop = top + padding + 2 * MonoFont::lineHeight;
    canvas.drawText(innerLeft, top + padding, title, titleColor, innerRight);
    placeEntries(layout, [&](const StudioHelpEntry& entry, int column, int line) {
        const int x = innerLeft + column * columnWidth;
        const int y = entriesTop + line * MonoFont::lineHeight;
        canvas.drawText(x, y, entry.keys, keyColor, innerRight);
        drawWrapped(canvas, x + layout.keyColumns * MonoFont::advance, y, entry.action, actionColor,
                    layout.actionColumns);
    });
    if (placement.cut) {
        const int lastX = innerLeft + (layout.columns - 1) * columnWidth;
        const int lastLine = entriesTop + (layout.linesPerColumn - 1) * MonoFont::lineHeight;
        // Clears whatever the entries drew on this line, so the notice doesn't overlap their text.
        canvas.fillRect(lastX, lastLine, innerRight - lastX, MonoFont::lineHeight, backing);
        canvas.drawText(lastX, lastLine, cut, dim, innerRight);
    }
    return placement.shown;
}
