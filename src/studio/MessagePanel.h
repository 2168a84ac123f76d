#pragma once

#include "studio/OverlayCanvas.h"

#include <string>
#include <vector>

struct OverlayContent;

// The panel across the top of the window that says what fails: the shaders' compiler messages
// (each with its source line and a caret under the column), then what is wrong with the song,
// each under its heading. Long messages wrap at the window's width; a source line too long for
// it is shifted left so that its caret stays in view. The panel is opaque, so that no bright
// picture shows through; it takes at most half the window and says when lines are left out.
class MessagePanel {
public:
    // Lays the lines out for `content` in a canvas `width` x `height`.
    void compose(const OverlayContent& content, int width, int height);
    bool empty() const { return lines.empty(); }
    // The lines as laid out.
    std::vector<std::string> text() const;
    // Paints the panel from the canvas's top; returns its bottom edge (0 when empty).
    int paint(OverlayCanvas& canvas) const;

private:
    struct Line {
        std::string text;
        OverlayCanvas::Color color;
    };
    void addWrapped(const std::string& text, OverlayCanvas::Color color, std::size_t columns);
    void addExcerpt(const std::vector<std::string>& errors, std::size_t& index, std::size_t columns);

    std::vector<Line> lines;
};
