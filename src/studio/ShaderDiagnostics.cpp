#include "studio/ShaderDiagnostics.h"

#include <regex>
#include <sstream>

std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log)
{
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
        if (std::regex_match(line, match, mesa))
            lines.push_back(path + ":" + match[1].str() + ":" + match[2].str() + ": " + match[3].str());
        else if (std::regex_match(line, match, other))
            lines.push_back(path + ":" + match[1].str() + ": " + match[2].str());
        else
            lines.push_back(path + ": " + line);
    }
    return lines;
}
