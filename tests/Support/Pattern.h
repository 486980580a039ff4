#pragma once
// A regular expression of the ECMAScript grammar, compiled once, for the tests that read a program's
// output line by line. The standard expression machinery stays inside Pattern.cpp: its templates
// are instantiated and compiled there once, not again in each test file that matches a line.
//
// A pattern that does not compile fails the running test (a non-fatal failure naming the pattern
// and the error) and then matches nothing, so the test goes on and fails where it checks the match
// instead of crashing on the exception.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel::test
{

class Pattern
{
public:
    explicit Pattern(const std::string& expression);
    ~Pattern();
    Pattern(Pattern&& other) noexcept;
    Pattern& operator=(Pattern&& other) noexcept;
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // False when the expression did not compile; Error() then says why.
    bool Valid() const { return mCompiled != nullptr; }
    const std::string& Error() const { return mError; }

    // True when the whole of `text` matches.
    bool Matches(std::string_view text) const;
    // The groups of a match of the whole of `text`: group 0 is the whole text, then one entry per
    // capture group (empty for a group that took no part). Empty when `text` does not match.
    std::vector<std::string> Match(std::string_view text) const;
    // The groups of the first match anywhere in `text`, as Match() gives them: group 0 is the
    // matched part. Empty when nothing in `text` matches.
    std::vector<std::string> Search(std::string_view text) const;
    // True when some part of `text` matches.
    bool Finds(std::string_view text) const { return !Search(text).empty(); }

private:
    struct Compiled;
    std::unique_ptr<Compiled> mCompiled;
    std::string mError;
};

}  // namespace vel::test
