#pragma once
// The command scripts of the sample tools: one command a line, its words split at white space and
// the rest of the line after the first word kept whole (for "lua CODE" and the like); '#' lines and
// empty lines are skipped. Header only: tools/Common holds no program of its own.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

// Each command as its words and the text after its first word; false when the file cannot be read.
inline bool ReadScriptCommands(const std::string& path,
                               std::vector<std::pair<std::vector<std::string>, std::string>>& commands)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string text; std::getline(in, text);)
    {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream stream(text);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            continue;
        const size_t first = text.find(words[0]) + words[0].size();
        commands.emplace_back(words, first < text.size() ? text.substr(first + 1) : std::string());
    }
    return true;
}

}  // namespace vel
