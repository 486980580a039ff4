/*
 * Keeps the compiled expression behind a pointer that is null when compiling failed or the object
 * was moved from. Matches, Match and Search test that pointer first, so such a pattern matches
 * nothing. The groups are handed out as copied strings and do not depend on the text afterwards.
 */
#include "Support/Pattern.h"

#include <gtest/gtest.h>

#include <regex>

namespace vel::test
{

struct Pattern::Compiled
{
    std::regex mExpression;
};

namespace
{

// Groups that took no part stay as empty strings, so indices hold: "(a)|(b)" on "b" gives "b", "",
// "b".
std::vector<std::string> Groups(const std::cmatch& match)
{
    std::vector<std::string> groups;
    groups.reserve(match.size());
    for (const std::csub_match& group : match)
        groups.push_back(group.str());
    return groups;
}

}  // namespace

Pattern::Pattern(const std::string& expression)
{
    try
    {
        mCompiled = std::make_unique<Compiled>(Compiled{std::regex(expression, std::regex::ECMAScript)});
    }
    catch (const std::regex_error& error)
    {
        mError = error.what();
        ADD_FAILURE() << "the pattern \"" << expression << "\" does not compile: " << mError;
    }
}

// Defaulted here, where Compiled is complete, because unique_ptr must be able to delete it.
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&& other) noexcept = default;
Pattern& Pattern::operator=(Pattern&& other) noexcept = default;

bool Pattern::Matches(std::string_view text) const
{
    return mCompiled && std::regex_match(text.data(), text.data() + text.size(), mCompiled->mExpression);
}

std::vector<std::string> Pattern::Match(std::string_view text) const
{
    std::cmatch match;
    if (!mCompiled || !std::regex_match(text.data(), text.data() + text.size(), match, mCompiled->mExpression))
        return {};
    return Groups(match);
}

std::vector<std::string> Pattern::Search(std::string_view text) const
{
    std::cmatch match;
    if (!mCompiled || !std::regex_search(text.data(), text.data() + text.size(), match, mCompiled->mExpression))
        return {};
    return Groups(match);
}

}  // namespace vel::test
