/*
 * Finds the vertex inputs a GLSL source declares by splitting it into tokens, without a full
 * parser. ReadGlslVertexInputs pulls tokens one by one, gathers those at file scope into a
 * statement, and at a semicolon gives a statement holding the word in to ReadInput. Inside braces
 * only the depth is tracked. Tokens are views into the source, which must outlive the scan;
 * accepted names are copied into the inputs, which come out sorted by location.
 */
#include "Platform/Gpu/GpuShaderSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vel
{
namespace
{
struct InputType
{
    std::string_view mName;
    uint32_t mSize;
    bool mInteger;
};

// The whole set of accepted types; a mat4 or a double finds no match here and makes ReadInput
// fail.
constexpr InputType kInputTypes[] = {
    {"float", 4, false}, {"vec2", 8, false},  {"vec3", 12, false},  {"vec4", 16, false},
    {"int", 4, true},    {"ivec2", 8, true},  {"ivec3", 12, true},  {"ivec4", 16, true},
    {"uint", 4, true},   {"uvec2", 8, true},  {"uvec3", 12, true},  {"uvec4", 16, true},
};

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Words (identifiers and numbers) and single punctuation characters, without comments and
// preprocessor lines.
class Tokens
{
public:
    explicit Tokens(std::string_view source) : mSource(source) {}

    // Gives the next token, or false at the end of the source. A run of word characters is one
    // token and other characters stand alone: "in vec3 a;" gives in, vec3, a and the semicolon.
    bool Next(std::string_view& token)
    {
        SkipSpaceAndComments();
        if (mPosition >= mSource.size())
            return false;
        const size_t start = mPosition;
        if (IsWordCharacter(mSource[mPosition]))
        {
            while (mPosition < mSource.size() && IsWordCharacter(mSource[mPosition]))
                ++mPosition;
        }
        else
        {
            ++mPosition;
        }
        token = mSource.substr(start, mPosition - start);
        return true;
    }

private:
    void SkipSpaceAndComments()
    {
        while (mPosition < mSource.size())
        {
            const char c = mSource[mPosition];
            if (c == '\n')
            {
                mLineStart = true;
                ++mPosition;
            }
            else if (std::isspace(static_cast<unsigned char>(c)) != 0)
            {
                ++mPosition;
            }
            else if (c == '#' && mLineStart)
            {
                // A # starts a directive only as the first thing on its line apart from blanks and
                // comments, which mLineStart tracks across calls.
                SkipPast("\n");
            }
            else if (mSource.compare(mPosition, 2, "//") == 0)
            {
                SkipPast("\n");
            }
            else if (mSource.compare(mPosition, 2, "/*") == 0)
            {
                mPosition += 2;
                SkipPast("*/");
            }
            else
            {
                mLineStart = false;
                return;
            }
        }
    }

    // Leaves the position after `end` (a line break stays to be seen as one).
    void SkipPast(std::string_view end)
    {
        // With no end found, as in an unclosed comment or a last line without a break, the rest of
        // the source is skipped.
        const size_t found = mSource.find(end, mPosition);
        if (found == std::string_view::npos)
            mPosition = mSource.size();
        else
            mPosition = end == "\n" ? found : found + end.size();
    }

    std::string_view mSource;
    size_t mPosition = 0;
    bool mLineStart = true;
};

std::string Join(const std::vector<std::string_view>& tokens)
{
    std::string text;
    for (std::string_view token : tokens)
    {
        if (!text.empty())
            text += ' ';
        text += token;
    }
    return text;
}

// One statement that names `in`: layout ( location = N ) in TYPE NAME.
bool ReadInput(const std::vector<std::string_view>& statement, GpuVertexInput& input)
{
    // Exactly nine tokens: layout ( location = 0 ) in vec3 position. A qualifier such as flat, a
    // second name or an array suffix changes the count and is refused.
    if (statement.size() != 9 || statement[0] != "layout" || statement[1] != "(" || statement[2] != "location" ||
        statement[3] != "=" || statement[5] != ")" || statement[6] != "in")
        return false;
    uint32_t location = 0;
    const std::string_view number = statement[4];
    const auto [end, result] = std::from_chars(number.data(), number.data() + number.size(), location);
    // The whole token must be a decimal number: 0x1 parses as 0 and stops at the x, so end falls
    // short and the input is refused.
    if (result != std::errc() || end != number.data() + number.size())
        return false;
    const auto type = std::find_if(std::begin(kInputTypes), std::end(kInputTypes),
                                   [&statement](const InputType& t) { return t.mName == statement[7]; });
    if (type == std::end(kInputTypes) || statement[8].empty() || !IsWordCharacter(statement[8][0]) ||
        std::isdigit(static_cast<unsigned char>(statement[8][0])) != 0)
        return false;
    input.mName = std::string(statement[8]);
    input.mSize = type->mSize;
    input.mLocation = location;
    input.mInteger = type->mInteger;
    return true;
}
}  // namespace

bool ReadGlslVertexInputs(std::string_view source, std::vector<GpuVertexInput>& inputs, std::string& error)
{
    inputs.clear();
    Tokens tokens(source);
    std::vector<std::string_view> statement;
    int depth = 0;
    std::string_view token;
    while (tokens.Next(token))
    {
        if (token == "{")
        {
            // The statement before a file-scope brace is judged here, because it is cleared before
            // a semicolon could hand it to ReadInput.
            if (depth == 0 && std::find(statement.begin(), statement.end(), "in") != statement.end())
            {
                error = "input block " + Join(statement);
                return false;
            }
            ++depth;
            statement.clear();
        }
        else if (token == "}")
        {
            // Clamped at 0: from -1 the next opening brace would only bring the depth back to 0,
            // and its contents would be read as file scope.
            depth = std::max(depth - 1, 0);
            statement.clear();
        }
        else if (depth > 0)
        {
            continue;
        }
        else if (token == ";")
        {
            if (std::find(statement.begin(), statement.end(), "in") != statement.end())
            {
                GpuVertexInput input;
                if (!ReadInput(statement, input))
                {
                    error = Join(statement);
                    return false;
                }
                inputs.push_back(std::move(input));
            }
            statement.clear();
        }
        else
        {
            statement.push_back(token);
        }
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const GpuVertexInput& a, const GpuVertexInput& b) { return a.mLocation < b.mLocation; });
    // After the sort equal locations are neighbours, so one pass finds a clash.
    for (size_t i = 1; i < inputs.size(); ++i)
    {
        if (inputs[i].mLocation == inputs[i - 1].mLocation)
        {
            error = "location " + std::to_string(inputs[i].mLocation) + " taken by " + inputs[i - 1].mName +
                    " and " + inputs[i].mName;
            return false;
        }
    }
    return true;
}

}  // namespace vel
