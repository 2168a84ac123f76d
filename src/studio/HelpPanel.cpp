#include "studio/HelpPanel.h"

#include "studio/StudioHelp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color backing{12, 14, 20, 255};
constexpr Color frameColor{110, 210, 255, 255};
constexpr Color titleColor{255, 215, 70, 255};
constexpr Color keyColor{110, 210, 255, 255};
constexpr Color actionColor{235, 235, 235, 255};
constexpr Color dim{165, 165, 165, 255};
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
    return static_cast<int>(widest) + 2;
}

// The next piece of `text` that fits `columns` characters, broken at a space where one is near.
std::size_t nextPiece(std::string_view text, int columns)
{
    std::size_t take = std::min(text.size(), static_cast<std::size_t>(std::max(columns, 1)));
    if (take < text.size()) {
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

int HelpPanel::paint(OverlayCanvas& canvas, int bottom)
{
    const int left = margin;
    const int top = margin;
    const int width = canvas.width() - 2 * margin;
    const int height = bottom - margin - top;
    if (width <= 2 * padding || height <= 2 * padding + MonoFont::lineHeight)
        return 0;
    canvas.fillRect(left, top, width, height, backing);
    for (const auto& [x, y, w, h] : {std::array{left, top, width, 1}, std::array{left, top + height - 1, width, 1},
                                     std::array{left, top, 1, height}, std::array{left + width - 1, top, 1, height}})
        canvas.fillRect(x, y, w, h, frameColor);
    const int innerLeft = left + padding;
    const int innerTop = top + padding;
    const int innerRight = left + width - padding;
    canvas.drawText(innerLeft, innerTop, title, titleColor, innerRight);
    const Layout layout = layOut(width - 2 * padding, height - 2 * padding);
    const int columnWidth = (layout.keyColumns + layout.actionColumns) * MonoFont::advance + columnGap;
    const int entriesTop = innerTop + 2 * MonoFont::lineHeight;
    int column = 0;
    int line = 0;
    int shown = 0;
    for (const StudioHelpEntry& entry : studioHelp()) {
        const int needed = linesOf(entry, layout.actionColumns);
        if (line + needed > layout.linesPerColumn) {
            if (++column == layout.columns) {
                // The last column's last line gives way to a line that says what is left out.
                const int lastX = innerLeft + (layout.columns - 1) * columnWidth;
                const int lastLine = entriesTop + (layout.linesPerColumn - 1) * MonoFont::lineHeight;
                canvas.fillRect(lastX, lastLine, innerRight - lastX, MonoFont::lineHeight, backing);
                canvas.drawText(lastX, lastLine, cut, dim, innerRight);
                return shown - (line == layout.linesPerColumn ? 1 : 0);
            }
            line = 0;
        }
        const int x = innerLeft + column * columnWidth;
        const int y = entriesTop + line * MonoFont::lineHeight;
        canvas.drawText(x, y, entry.keys, keyColor, innerRight);
        line += drawWrapped(canvas, x + layout.keyColumns * MonoFont::advance, y, entry.action, actionColor,
                            layout.actionColumns);
        ++shown;
    }
    return shown;
}
