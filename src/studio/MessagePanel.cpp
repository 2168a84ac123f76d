/*
 * Turns error and song messages into coloured lines that fit the window, then draws them from the
 * top. compose() rebuilds `lines` from scratch, sending source excerpts to addExcerpt() and other
 * text to addWrapped(), and cuts the list to the height allowed. paint() and text() only read that
 * list, so compose() has to run again after the content or the window size changes.
 */
#include "studio/MessagePanel.h"

#include "studio/OverlayContent.h"
#include "studio/OverlayPalette.h"
#include "studio/ShaderDiagnostics.h"

#include <algorithm>
#include <string_view>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color backing{0, 0, 0, 255};
constexpr Color heading{255, 110, 100, 255};
constexpr Color message = overlayPalette::text;
constexpr Color source{150, 200, 255, 255};
constexpr Color caret{255, 90, 80, 255};
constexpr Color dim = overlayPalette::dimText;
constexpr int margin = 8;
constexpr const char* continuation = "    ";

bool isCaretLine(const std::string& line)
{
    return isSourceExcerpt(line) && line.find('^') != std::string::npos;
}

}  // namespace

void MessagePanel::addWrapped(const std::string& text, Color color, std::size_t columns)
{
    std::size_t start = 0;
    // The body runs once even for empty text, which gives a blank line. At 12 columns, 30
    // characters split into 12, 8, 8 and 2, as continuation lines lose four columns to the indent.
    do {
        const std::string prefix = start == 0 ? "" : continuation;
        const std::size_t room = columns - prefix.size();
        lines.push_back({prefix + text.substr(start, room), color});
        start += room;
    } while (start < text.size());
}

// A source line (and the caret line under it): never wrapped, as the caret must stay under its
// column; shifted left, behind "...", when the caret would be past the window's edge.
void MessagePanel::addExcerpt(const std::vector<std::string>& errors, std::size_t& index, std::size_t columns)
{
    const std::string& line = errors[index];
    const bool withCaret = index + 1 < errors.size() && isCaretLine(errors[index + 1]);
    std::size_t shift = 0;
    if (withCaret) {
        const std::size_t caretAt = errors[index + 1].find('^');
        // Puts the caret in the middle of the room right of the gutter: with a gutter of 8, 80
        // columns and the caret at 100, the shift is 56 and the caret lands at 44.
        if (caretAt + 2 > columns)
            shift = caretAt - sourceGutterWidth - (columns - sourceGutterWidth) / 2;
    }
    const auto shifted = [&](const std::string& text) {
        if (shift == 0)
            return text.substr(0, columns);
        const std::string rest = text.size() > sourceGutterWidth + shift ? text.substr(sourceGutterWidth + shift) : "";
        // The dots replace three characters rather than push the rest along, so source and caret
        // keep the same columns.
        return (text.substr(0, sourceGutterWidth) + "..." + rest.substr(std::min<std::size_t>(3, rest.size())))
            .substr(0, columns);
    };
    lines.push_back({shifted(line), source});
    if (withCaret) {
        // Moves the caller's loop past the caret line, which is used up here.
        ++index;
        lines.push_back({shifted(errors[index]), caret});
    }
}

void MessagePanel::compose(const OverlayContent& content, int width, int height)
{
    lines.clear();
    // The minimum of 12 leaves room for text after the indent; with none, addWrapped() would not
    // advance.
    const auto columns = static_cast<std::size_t>(std::max(12, (width - 2 * margin) / MonoFont::advance));
    if (!content.errors.empty()) {
        addWrapped(content.errorHeading, heading, columns);
        for (std::size_t index = 0; index < content.errors.size(); ++index) {
            if (isSourceExcerpt(content.errors[index]))
                addExcerpt(content.errors, index, columns);
            else
                addWrapped(content.errors[index], message, columns);
        }
    }
    if (!content.songLines.empty()) {
        addWrapped(content.songHeading, heading, columns);
        for (const std::string& line : content.songLines)
            addWrapped(line, message, columns);
    }
    const auto maxLines = static_cast<std::size_t>(std::max(2, (height / 2) / MonoFont::lineHeight));
    if (lines.size() > maxLines) {
        // Leaves one place for the closing notice; the minimum of 2 above keeps at least one real
        // line.
        lines.resize(maxLines - 1);
        lines.push_back({"... and more in the terminal", dim});
    }
}

int MessagePanel::paint(OverlayCanvas& canvas) const
{
    if (lines.empty())
        return 0;
    const int height = static_cast<int>(lines.size()) * MonoFont::lineHeight + 2 * margin;
    canvas.fillRect(0, 0, canvas.width(), height, backing);
    int y = margin;
    for (const Line& line : lines) {
        // A source excerpt's gutter ("   51 | ") in the source's colour, also above a caret.
        const std::string_view text = line.text;
        const std::size_t gutter = isSourceExcerpt(text) ? sourceGutterWidth : 0;
        const int x = canvas.drawText(margin, y, text.substr(0, gutter), source, canvas.width() - margin);
        canvas.drawText(x, y, text.substr(gutter), line.color, canvas.width() - margin);
        y += MonoFont::lineHeight;
    }
    return height;
}

std::vector<std::string> MessagePanel::text() const
{
    std::vector<std::string> texts;
    for (const Line& line : lines)
        texts.push_back(line.text);
    return texts;
}
