/*
 * Rewrites a shader compiler's or linker's log so that each line kept starts with the file's path.
 * Both public overloads end in diagnostics(), which tries two patterns on a log line and hands the
 * captured numbers to addExcerpt(); a null source pointer switches the excerpts off. The gutter
 * addExcerpt() writes is what isSourceExcerpt() looks for, so the two must change together.
 */
#include "studio/ShaderDiagnostics.h"

#include <charconv>
#include <cstdio>
#include <regex>
#include <sstream>

namespace {

constexpr int tabWidth = 4;

// Line `number` (from 1) of `source`, without its line break; empty past the end.
std::string_view sourceLine(std::string_view source, int number)
{
    std::size_t start = 0;
    for (int line = 1; line < number; ++line) {
        start = source.find('\n', start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    // On a last line without a break find() gives npos; npos - start is still at least what is
    // left, so substr() stops at the end of the text.
    std::string_view line = source.substr(start, source.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// `line` with its tabs made spaces; `column` (from 1) becomes the column it is shown at.
std::string expandTabs(std::string_view line, int& column)
{
    std::string shown;
    // Stays 0 when the column lies past the line's end; the caret then goes just after the last
    // character.
    int shownColumn = 0;
    for (std::size_t index = 0; index < line.size(); ++index) {
        if (static_cast<int>(index) + 1 == column)
            shownColumn = static_cast<int>(shown.size()) + 1;
        // The width comes from what is already shown, not from the index: in "a\tb" the tab adds
        // three spaces, so column 3 becomes column 5.
        if (line[index] == '\t')
            shown.append(static_cast<std::size_t>(tabWidth - static_cast<int>(shown.size()) % tabWidth), ' ');
        else
            shown.push_back(line[index]);
    }
    column = shownColumn > 0 ? shownColumn : static_cast<int>(shown.size()) + 1;
    return shown;
}

// A line or column number of the log; 0 when it is none.
int logNumber(const std::ssub_match& digits)
{
    int number = 0;
    const std::string text = digits.str();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits too large for an int also give 0, which addExcerpt() takes as no line or no caret.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

void addExcerpt(std::vector<std::string>& lines, std::string_view source, int number, int column)
{
    if (number <= 0)
        return;
    const std::string_view line = sourceLine(source, number);
    // A blank line and a number past the end of the source both stop here, so the message stands
    // without an excerpt.
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return;
    char gutter[24];
    std::snprintf(gutter, sizeof gutter, "%5d | ", number);
    int shownColumn = column;
    lines.push_back(gutter + expandTabs(line, shownColumn));
    if (column > 0)
        lines.push_back("      | " + std::string(static_cast<std::size_t>(shownColumn - 1), ' ') + "^");
}

std::vector<std::string> diagnostics(const std::string& path, const std::string& log, const std::string_view* source)
{
    // "0:51(2): error: x" yields 51, 2 and "error: x". The colon after the first number keeps this
    // pattern and the next from matching the same line.
    static const std::regex mesa(R"(^\s*\d+:(\d+)\((\d+)\):\s*(.*)$)");
    static const std::regex other(R"(^\s*\d+\((\d+)\)\s*:\s*(.*)$)");
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::smatch match;
        if (std::regex_match(line, match, mesa)) {
            lines.push_back(path + ":" + match[1].str() + ":" + match[2].str() + ": " + match[3].str());
            if (source != nullptr)
                addExcerpt(lines, *source, logNumber(match[1]), logNumber(match[2]));
        } else if (std::regex_match(line, match, other)) {
            lines.push_back(path + ":" + match[1].str() + ": " + match[2].str());
            if (source != nullptr)
                addExcerpt(lines, *source, logNumber(match[1]), 0);
        } else {
            lines.push_back(path + ": " + line);
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log)
{
    return diagnostics(path, log, nullptr);
}

std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log, std::string_view source)
{
    return diagnostics(path, log, &source);
}

bool isSourceExcerpt(std::string_view line)
{
    // The length is tested first because substr() throws when its start lies past the end.
    if (line.size() < sourceGutterWidth || line.substr(5, 3) != " | ")
        return false;
    return line.substr(0, 5).find_first_not_of(" 0123456789") == std::string_view::npos;
}
