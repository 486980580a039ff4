/*
 * Finds, extracts and replaces pattern matches for Lua scripts by backtracking over UTF-8
 * characters, while subject and pattern stay byte arrays addressed by byte offsets. find and match
 * share FindOrMatch, gsub runs its own loop, and gmatch returns a closure that keeps its search
 * position in upvalues between calls. A pattern search builds a ScriptPatternMatcher on the C++
 * stack and tries start positions from left to right through Match. Captures stay in the matcher
 * until the next Match, so results must be pushed before another try. Errors leave through
 * luaL_error, which does not return, so no local here may depend on a destructor running.
 */
#include "ThirdParty/LuaUtf8/ScriptPattern.h"

#include "ThirdParty/LuaUtf8/ScriptText.h"
#include "ThirdParty/LuaUtf8/ScriptUnicode.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string_view>

namespace vel
{
namespace
{

// Zero cannot stand for failure, because an empty match at the start of the text ends at byte 0.
constexpr size_t kNoMatch = SIZE_MAX;
constexpr int kMaxPatternCaptures = 32;
constexpr int kMaxPatternDepth = 200;
// Both markers are negative, so they cannot collide with the length of a finished capture, which
// may be 0.
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
constexpr char kPatternEscape = '%';
// ')' and ']' are absent, so find treats ")" as plain text while match reads the same pattern as a
// stray close and raises an error.
constexpr const char* kPatternSpecials = "^$*+?.([%-";

// mStart is a byte offset into the subject; mLength is either a byte count or one of the two
// negative markers.
struct PatternCapture
{
    size_t mStart = 0;
    ptrdiff_t mLength = kCaptureUnfinished;
};

// One pattern over one subject, for one library call: Match tries the pattern at one position,
// and the captures of the last successful try are pushed from here.
class ScriptPatternMatcher
{
public:
    // Keeps bare pointers into the two Lua strings, so both must stay reachable from the Lua state
    // while the matcher is in use. The step budget is set here and not in Match: a subject of 1000
    // bytes gets 1048576 + 256000 = 1304576 steps, shared by every start position the call tries.
    ScriptPatternMatcher(lua_State* state, std::string_view subject, std::string_view pattern)
        : mState(state),
          mSubject(subject.data()),
          mSubjectSize(subject.size()),
          mPattern(pattern.data()),
          mPatternSize(pattern.size()),
          mStepsLeft(kPatternStepBase + kPatternStepsPerByte * uint64_t(subject.size()))
    {
    }

    // Where the pattern from byte `patternStart` matches at the character start `start` ends, or
    // kNoMatch.
    size_t Match(size_t start, size_t patternStart)
    {
        // Drops the captures of the previous try, and gives each start position the full nesting
        // depth again.
        mLevel = 0;
        mDepthLeft = kMaxPatternDepth;
        return DoMatch(start, patternStart);
    }

    // Characters of the subject before the character start `offset`, counted on from the offset
    // asked (or seeded) last, so that a walk along the subject counts each character once.
    size_t CharsBefore(size_t offset)
    {
        // Going backwards happens when a position capture is pushed after the end of the match was
        // counted: from offset 10 back to 4, the characters in [4, 10) are subtracted. Offsets
        // must be character starts, or the two directions would not cancel out.
        if (offset < mCountedOffset)
            mCountedChars -= CountScriptChars(mSubject, mSubjectSize, offset, mCountedOffset);
        else
            mCountedChars += CountScriptChars(mSubject, mSubjectSize, mCountedOffset, offset);
        mCountedOffset = offset;
        return mCountedChars;
    }
    // Must come before the first CharsBefore of a search that begins inside the text. Without it
    // the count would still be right, but would walk the text from byte 0 again.
    void SeedCharsBefore(size_t offset, size_t chars)
    {
        mCountedOffset = offset;
        mCountedChars = chars;
    }

    // Pushes the captures of the last match of [start, end); with none, the whole match when
    // `wholeWithoutCaptures`. Returns how many were pushed.
    int PushCaptures(size_t start, size_t end, bool wholeWithoutCaptures)
    {
        const int count = (mLevel == 0 && wholeWithoutCaptures) ? 1 : mLevel;
        // There can be 32 captures, more than the 20 free stack slots Lua guarantees a C function.
        luaL_checkstack(mState, count, "too many captures");
        for (int i = 0; i < count; ++i)
            PushCapture(i, start, end);
        return count;
    }

    // Index 0 falls back to the whole match when the pattern has no captures, which is what makes
    // "%1" in a gsub replacement work with a pattern such as "%a+". Any other index without a
    // capture is an error.
    void PushCapture(int index, size_t start, size_t end)
    {
        if (index >= mLevel)
        {
            if (index != 0)
                luaL_error(mState, "invalid capture index");
            lua_pushlstring(mState, mSubject + start, end - start);
            return;
        }
        const PatternCapture& capture = mCaptures[index];
        // A pattern with a missing ')', such as "(a", can match to its end with the capture still
        // open; the mistake is reported here, when the capture is pushed.
        if (capture.mLength == kCaptureUnfinished)
            luaL_error(mState, "unfinished capture");
        if (capture.mLength == kCapturePosition)
            lua_pushinteger(mState, lua_Integer(CharsBefore(capture.mStart) + 1));
        else
            lua_pushlstring(mState, mSubject + capture.mStart, size_t(capture.mLength));
    }

private:
    unsigned char PatternByte(size_t p) const { return static_cast<unsigned char>(mPattern[p]); }

    size_t PatternChar(size_t p, uint32_t& code) const { return ReadScriptChar(mPattern, mPatternSize, p, code); }

    // Called for each nested match, each single-character test and each character %b walks, so the
    // work of backtracking is bounded, not just its depth.
    void CountStep()
    {
        if (mStepsLeft == 0)
            luaL_error(mState, "pattern too complex");
        --mStepsLeft;
    }

    // The end of the single-character item at `p`: a character, %x, or a set.
    size_t ItemEnd(size_t p) const
    {
        uint32_t code;
        // An escaped character can itself be several bytes long, so its length is read instead of
        // assumed to be one.
        if (PatternByte(p) == kPatternEscape)
        {
            if (p + 1 >= mPatternSize)
                luaL_error(mState, "malformed pattern (ends with '%%')");
            return p + 1 + PatternChar(p + 1, code);
        }
        if (PatternByte(p) != '[')
            return p + PatternChar(p, code);
        size_t q = p + 1;
        if (q < mPatternSize && PatternByte(q) == '^')
            ++q;
        // The first character of a set is never its end, so "[]]" holds a ']'.
        do
        {
            if (q >= mPatternSize)
                luaL_error(mState, "malformed pattern (missing ']')");
            // An escaped character is stepped over together with its '%', so the ']' in "[%]]"
            // does not end the set.
            const bool escaped = PatternByte(q) == kPatternEscape;
            q += PatternChar(q, code);
            if (escaped && q < mPatternSize)
                q += PatternChar(q, code);
        } while (q >= mPatternSize || PatternByte(q) != ']');
        // One past the ']'. Callers pass this end minus one to InSet as the position of the ']'.
        return q + 1;
    }

    // An upper-case class letter is the complement of the lower-case one: %A holds what %a does
    // not. A character that names no class stands for itself, so "%." matches just a '.'.
    static bool MatchesClass(uint32_t code, uint32_t classChar)
    {
        const bool upper = classChar >= 'A' && classChar <= 'Z';
        const uint32_t letter = upper ? classChar + ('a' - 'A') : classChar;
        if (!IsScriptClassLetter(letter))
            return classChar == code;
        return InScriptClass(code, letter) != upper;
    }

    // Whether `code` is in the set from the '[' at `p` to the ']' at `last`.
    bool InSet(uint32_t code, size_t p, size_t last) const
    {
        size_t q = p + 1;
        const bool negated = PatternByte(q) == '^';
        if (negated)
            ++q;
        while (q < last)
        {
            uint32_t first;
            if (PatternByte(q) == kPatternEscape)
            {
                ++q;
                q += PatternChar(q, first);
                if (MatchesClass(code, first))
                    return !negated;
                continue;
            }
            q += PatternChar(q, first);
            // A '-' right before the ']' is an ordinary character. In "[a-]" the '-' sits at last
            // - 1, so no range is formed and the next turn of the loop reads it as a literal; in
            // "[a-z]" the range takes 'a' and 'z' and compares code points.
            if (PatternByte(q) == '-' && q + 1 < last)
            {
                uint32_t lastOfRange;
                q += 1 + PatternChar(q + 1, lastOfRange);
                if (first <= code && code <= lastOfRange)
                    return !negated;
            }
            else if (first == code)
                return !negated;
        }
        return negated;
    }

    // Whether the subject's character at `s` matches the item [p, end); `length` gets its bytes.
    bool SingleMatch(size_t s, size_t p, size_t end, size_t& length)
    {
        // Counted even at the end of the subject. `length` is left untouched there, so callers use
        // it after a true result.
        CountStep();
        if (s >= mSubjectSize)
            return false;
        uint32_t code;
        // Both sides are read by the same reader, so a raw byte in the pattern gets the same code
        // as that raw byte in the subject and can match it.
        length = ReadScriptChar(mSubject, mSubjectSize, s, code);
        switch (PatternByte(p))
        {
        case '.':
            return true;
        case kPatternEscape:
        {
            uint32_t classChar;
            PatternChar(p + 1, classChar);
            return MatchesClass(code, classChar);
        }
        case '[':
            return InSet(code, p, end - 1);
        default:
        {
            uint32_t literal;
            PatternChar(p, literal);
            return literal == code;
        }
        }
    }

    size_t DoMatch(size_t s, size_t p)
    {
        // 200 nested calls may be open at once and the next one raises the error, which keeps a
        // pattern from overflowing the C++ stack. The depth is given back on return, so it
        // measures nesting and not the total number of calls.
        if (mDepthLeft-- == 0)
            luaL_error(mState, "pattern too complex");
        CountStep();
        s = MatchFrom(s, p);
        ++mDepthLeft;
        return s;
    }

    // The body of DoMatch: items that match one way continue in the loop, only choices recurse.
    size_t MatchFrom(size_t s, size_t p)
    {
        while (p < mPatternSize)
        {
            switch (PatternByte(p))
            {
            case '(':
                if (p + 1 < mPatternSize && PatternByte(p + 1) == ')')
                    return StartCapture(s, p + 2, kCapturePosition);
                return StartCapture(s, p + 1, kCaptureUnfinished);
            case ')':
                return EndCapture(s, p + 1);
            case '$':
                // Just the last '$' of a pattern is an anchor. Elsewhere it falls through to the
                // single-character code and matches a '$'.
                if (p + 1 == mPatternSize)
                    return s == mSubjectSize ? s : kNoMatch;
                break;
            case kPatternEscape:
                // A lone '%' at the end goes on to ItemEnd, which raises the error for it.
                if (p + 1 >= mPatternSize)
                    break;
                if (PatternByte(p + 1) == 'b')
                {
                    // `p` is passed twice: p + 2 by value as the arguments, and `p` itself by
                    // reference, so that a match moves this loop past the whole item.
                    s = MatchBalance(s, p + 2, p);
                    if (s == kNoMatch)
                        return kNoMatch;
                    continue;
                }
                if (PatternByte(p + 1) == 'f')
                {
                    if (!MatchFrontier(s, p + 2, p))
                        return kNoMatch;
                    continue;
                }
                if (PatternByte(p + 1) >= '0' && PatternByte(p + 1) <= '9')
                {
                    s = MatchBackReference(s, PatternByte(p + 1));
                    if (s == kNoMatch)
                        return kNoMatch;
                    // Back references, %b, %f and captures return to the top of the loop without
                    // looking for a repetition, so a '*' after one of them is matched as a literal
                    // '*'.
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
            }
            const size_t end = ItemEnd(p);
            // Zero stands for no repetition, as nothing follows the item.
            const unsigned char repetition = end < mPatternSize ? PatternByte(end) : 0;
            size_t length = 0;
            if (!SingleMatch(s, p, end, length))
            {
                // '*', '?' and '-' accept zero characters, so the item is skipped with its
                // repetition mark. '+' needs one, and so does an item without a mark.
                if (repetition != '*' && repetition != '?' && repetition != '-')
                    return kNoMatch;
                p = end + 1;
                continue;
            }
            switch (repetition)
            {
            case '?':
            {
                // The choice that takes the character is tried first, in a nested call, so that
                // the loop can still go on without it from the same `s`.
                const size_t matched = DoMatch(s + length, end + 1);
                if (matched != kNoMatch)
                    return matched;
                p = end + 1;
                continue;
            }
            case '+':
                // The one character '+' requires has just been matched, so the rest is handled as
                // '*' from the character after it.
                return MaxExpand(s + length, p, end);
            case '*':
                return MaxExpand(s, p, end);
            case '-':
                return MinExpand(s, p, end);
            default:
                s += length;
                p = end;
                continue;
            }
        }
        // The pattern is used up: the match ends here, whatever is left of the subject.
        return s;
    }

    // Greedy: as many characters as match, then back off one character at a time.
    size_t MaxExpand(size_t s, size_t p, size_t end)
    {
        size_t count = 0;
        size_t position = s;
        size_t length = 0;
        while (SingleMatch(position, p, end, length))
        {
            position += length;
            ++count;
        }
        for (;;)
        {
            // For "a*ab" on "aaab" the first loop takes three characters and stops at byte 3. The
            // rest "ab" fails there, so one is given back and "ab" matches from byte 2, ending at
            // 4.
            const size_t matched = DoMatch(position, end + 1);
            if (matched != kNoMatch)
                return matched;
            // `count` keeps the back-off from going before the `s` it was given, which for '+' is
            // already past the required character.
            if (count == 0)
                return kNoMatch;
            --count;
            position = ScriptCharStartBefore(mSubject, mSubjectSize, position);
        }
    }

    // Lazy: tries the rest of the pattern first and takes one more character after each failure.
    // "a-b" on "aab" fails at bytes 0 and 1, then matches the 'b' at 2 and ends at 3.
    size_t MinExpand(size_t s, size_t p, size_t end)
    {
        for (;;)
        {
            const size_t matched = DoMatch(s, end + 1);
            if (matched != kNoMatch)
                return matched;
            size_t length = 0;
            if (!SingleMatch(s, p, end, length))
                return kNoMatch;
            s += length;
        }
    }

    // Opens a capture in the next free slot, so captures are numbered by their opening
    // parentheses. If the rest fails, the slot is released, since the caller may try another path
    // that opens captures again.
    size_t StartCapture(size_t s, size_t p, ptrdiff_t kind)
    {
        if (mLevel >= kMaxPatternCaptures)
            luaL_error(mState, "too many captures");
        mCaptures[mLevel].mStart = s;
        mCaptures[mLevel].mLength = kind;
        ++mLevel;
        const size_t matched = DoMatch(s, p);
        if (matched == kNoMatch)
            --mLevel;
        return matched;
    }

    // Closes the innermost open capture: in "(a(b))" the first ')' ends the second capture and the
    // next one ends the first. Position captures never count as open.
    size_t EndCapture(size_t s, size_t p)
    {
        int open = mLevel - 1;
        while (open >= 0 && mCaptures[open].mLength != kCaptureUnfinished)
            --open;
        if (open < 0)
            luaL_error(mState, "invalid pattern capture");
        mCaptures[open].mLength = ptrdiff_t(s - mCaptures[open].mStart);
        const size_t matched = DoMatch(s, p);
        // Reopened so that a backtracking caller can close it elsewhere. For "(a*)ab" on "aab" it
        // is closed with length 2, the rest fails, and it is closed again with length 1, after
        // which "ab" matches.
        if (matched == kNoMatch)
            mCaptures[open].mLength = kCaptureUnfinished;
        return matched;
    }

    // %bxy at `s`, its two characters from `p` (`item` at the '%'); on a match moves `item` past it.
    size_t MatchBalance(size_t s, size_t p, size_t& item)
    {
        uint32_t open;
        uint32_t close;
        if (p >= mPatternSize)
            luaL_error(mState, "malformed pattern (missing arguments to '%%b')");
        const size_t openLength = PatternChar(p, open);
        if (p + openLength >= mPatternSize)
            luaL_error(mState, "malformed pattern (missing arguments to '%%b')");
        const size_t closeLength = PatternChar(p + openLength, close);
        uint32_t code;
        if (s >= mSubjectSize)
            return kNoMatch;
        s += ReadScriptChar(mSubject, mSubjectSize, s, code);
        if (code != open)
            return kNoMatch;
        int depth = 1;
        while (s < mSubjectSize)
        {
            CountStep();
            s += ReadScriptChar(mSubject, mSubjectSize, s, code);
            // The closing character is tested first, so with equal delimiters, as in "%b||", the
            // second one closes the item instead of nesting deeper. With "%b()" on "(a(b)c)d" the
            // depth goes 1, 2, 1, 0 and the match ends at byte 7.
            if (code == close)
            {
                if (--depth == 0)
                {
                    item = p + openLength + closeLength;
                    return s;
                }
            }
            else if (code == open)
                ++depth;
        }
        return kNoMatch;
    }

    // %f[set] at `s`, the set from `p` (`item` at the '%'); on a match moves `item` past it. The
    // text's start and end read as U+0000.
    bool MatchFrontier(size_t s, size_t p, size_t& item)
    {
        if (p >= mPatternSize || PatternByte(p) != '[')
            luaL_error(mState, "missing '[' after '%%f' in pattern");
        const size_t end = ItemEnd(p);
        uint32_t previous = 0;
        uint32_t current = 0;
        if (s > 0)
            ReadScriptChar(mSubject, mSubjectSize, ScriptCharStartBefore(mSubject, mSubjectSize, s), previous);
        if (s < mSubjectSize)
            ReadScriptChar(mSubject, mSubjectSize, s, current);
        // Matches a boundary between two characters and takes no text, so `s` stays where it is:
        // "%f[b]" on "ab" matches at byte 1, where 'a' is outside the set and 'b' is in it.
        if (InSet(previous, p, end - 1) || !InSet(current, p, end - 1))
            return false;
        item = end;
        return true;
    }

    // Matches the text of an earlier, closed capture again. "(.)%1" on "abb" captures the 'b' at
    // byte 1 and finds the same byte at 2. "%0" gives index -1 and is an error in a pattern,
    // unlike in a gsub replacement.
    size_t MatchBackReference(size_t s, unsigned char digit)
    {
        const int index = int(digit) - '1';
        if (index < 0 || index >= mLevel || mCaptures[index].mLength == kCaptureUnfinished)
            luaL_error(mState, "invalid capture index %%%d", index + 1);
        // A position capture has no text, so nothing matches it.
        if (mCaptures[index].mLength == kCapturePosition)
            return kNoMatch;
        const auto length = size_t(mCaptures[index].mLength);
        // The remaining size is compared first, so that memcmp does not read past the subject.
        if (mSubjectSize - s < length || memcmp(mSubject + mCaptures[index].mStart, mSubject + s, length) != 0)
            return kNoMatch;
        return s + length;
    }

    // Not reset between tries: the step budget and the running character count. Reset by Match:
    // the depth and the capture level.
    lua_State* mState;
    const char* mSubject;
    size_t mSubjectSize;
    const char* mPattern;
    size_t mPatternSize;
    uint64_t mStepsLeft;
    int mDepthLeft = kMaxPatternDepth;
    int mLevel = 0;
    PatternCapture mCaptures[kMaxPatternCaptures];
    size_t mCountedOffset = 0;
    size_t mCountedChars = 0;
};

// A number argument is accepted as well; Lua converts it to a string in its stack slot, which
// keeps the returned view alive while that slot is in place.
std::string_view CheckedText(lua_State* state, int index)
{
    size_t size = 0;
    const char* text = luaL_checklstring(state, index, &size);
    return {text, size};
}

bool HasPatternSpecials(std::string_view pattern)
{
    return pattern.find_first_of(kPatternSpecials) != std::string_view::npos;
}

// The byte where the text's character `position` (string.sub's rules) starts, and how many
// characters come before it; false when it lies beyond the position after the last character.
bool InitialByte(std::string_view text, lua_Integer position, size_t& byte, size_t& charsBefore)
{
    size_t before = 0;
    if (position < 0)
    {
        const size_t length = CountScriptChars(text.data(), text.size(), 0, text.size());
        before = RelativeScriptPosition(position, length);
        // Turns a one-based position into a count of characters to skip, with 0 kept at the start
        // of the text.
        before = before > 0 ? before - 1 : 0;
    }
    else if (position > 0)
        before = size_t(position - 1);
    size_t stepped = 0;
    byte = SkipScriptChars(text.data(), text.size(), 0, before, stepped);
    charsBefore = stepped;
    // For "abc", position 4 skips three characters and is accepted as the end of the text, where
    // an empty match is still possible; position 5 asks for four, gets three and is refused.
    return stepped == before;
}

// Plain find from `start`: the pattern's bytes where they begin and end on character boundaries,
// so a raw byte never matches inside a character.
size_t FindPlain(std::string_view subject, std::string_view pattern, size_t start)
{
    if (pattern.empty())
        return start;
    for (size_t at = subject.find(pattern, start); at != std::string_view::npos; at = subject.find(pattern, at + 1))
    {
        const size_t end = at + pattern.size();
        // The byte A9 searched in "é" (C3 A9) is found at 1, but its character starts at 0, so it
        // is passed over. The end of the subject is tested before the call because there is no
        // byte to read there.
        if (ScriptCharStartAt(subject.data(), subject.size(), at) == at &&
            (end == subject.size() || ScriptCharStartAt(subject.data(), subject.size(), end) == end))
            return at;
    }
    return kNoMatch;
}

int FindOrMatch(lua_State* state, bool find)
{
    const std::string_view subject = CheckedText(state, 1);
    std::string_view pattern = CheckedText(state, 2);
    size_t start = 0;
    size_t charsBefore = 0;
    if (!InitialByte(subject, luaL_optinteger(state, 3, 1), start, charsBefore))
    {
        lua_pushnil(state);
        return 1;
    }
    // A pattern without special characters takes this path too, so it costs no matching steps.
    // match always uses the matcher, because its result has to go through the captures.
    if (find && (lua_toboolean(state, 4) || !HasPatternSpecials(pattern)))
    {
        const size_t at = FindPlain(subject, pattern, start);
        if (at == kNoMatch)
        {
            lua_pushnil(state);
            return 1;
        }
        const size_t first = charsBefore + CountScriptChars(subject.data(), subject.size(), start, at) + 1;
        const size_t count = CountScriptChars(pattern.data(), pattern.size(), 0, pattern.size());
        lua_pushinteger(state, lua_Integer(first));
        // Bounds are inclusive, so an empty pattern gives a last position one below the first.
        lua_pushinteger(state, lua_Integer(first + count - 1));
        return 2;
    }
    const bool anchored = !pattern.empty() && pattern.front() == '^';
    ScriptPatternMatcher matcher(state, subject, pattern);
    // Positions are reported from the start of the text, not from `init`.
    matcher.SeedCharsBefore(start, charsBefore);
    for (size_t s = start;;)
    {
        const size_t end = matcher.Match(s, anchored ? 1 : 0);
        if (end != kNoMatch)
        {
            if (!find)
                return matcher.PushCaptures(s, end, true);
            lua_pushinteger(state, lua_Integer(matcher.CharsBefore(s) + 1));
            // The characters before the end equal the one-based position of the last matched
            // character. In "aéb", "[é]" matches bytes [1, 3) and gives 2 and 2.
            lua_pushinteger(state, lua_Integer(matcher.CharsBefore(end)));
            return 2 + matcher.PushCaptures(s, end, false);
        }
        // The test comes after the try, so the end of the subject is tried too; "$" or "x*" can
        // match there.
        if (anchored || s >= subject.size())
            break;
        uint32_t code;
        s += ReadScriptChar(subject.data(), subject.size(), s, code);
    }
    lua_pushnil(state);
    return 1;
}

// The iterator gmatch returns; its upvalues are the subject, the pattern, the byte where the next
// search starts and the characters before it.
int GmatchStep(lua_State* state)
{
    size_t subjectSize = 0;
    size_t patternSize = 0;
    const char* subject = lua_tolstring(state, lua_upvalueindex(1), &subjectSize);
    const char* pattern = lua_tolstring(state, lua_upvalueindex(2), &patternSize);
    const auto start = size_t(lua_tointeger(state, lua_upvalueindex(3)));
    const auto charsBefore = size_t(lua_tointeger(state, lua_upvalueindex(4)));
    ScriptPatternMatcher matcher(state, {subject, subjectSize}, {pattern, patternSize});
    matcher.SeedCharsBefore(start, charsBefore);
    // A stored start of subjectSize + 1 means that an empty match at the end was already returned;
    // the loop is skipped, no value is returned, and a generic for stops.
    for (size_t s = start; s <= subjectSize;)
    {
        // Starts at byte 0 of the pattern, so a leading '^' is an ordinary character here and not
        // an anchor.
        const size_t end = matcher.Match(s, 0);
        uint32_t code;
        const size_t next = s < subjectSize ? s + ReadScriptChar(subject, subjectSize, s, code) : s + 1;
        if (end != kNoMatch)
        {
            // An empty match moves on by one character, so the iteration always ends.
            const size_t resume = end == s ? next : end;
            lua_pushinteger(state, lua_Integer(resume));
            lua_replace(state, lua_upvalueindex(3));
            // An offset past the end is clamped, as no character exists there to count. Counting
            // ahead of PushCaptures is fine, since CharsBefore can go back for position captures.
            lua_pushinteger(state, lua_Integer(matcher.CharsBefore(resume <= subjectSize ? resume : subjectSize)));
            lua_replace(state, lua_upvalueindex(4));
            return matcher.PushCaptures(s, end, true);
        }
        s = next;
    }
    return 0;
}

// Appends the replacement string for the match [start, end): %0-%9 are captures, %% a '%'.
void AddReplacementText(lua_State* state, ScriptPatternMatcher& matcher, luaL_Buffer& buffer, std::string_view subject,
                        size_t start, size_t end)
{
    size_t size = 0;
    const char* replacement = lua_tolstring(state, 3, &size);
    // Going byte by byte is enough: '%' is ASCII and cannot occur inside a multi-byte UTF-8
    // sequence.
    for (size_t i = 0; i < size; ++i)
    {
        if (replacement[i] != kPatternEscape)
        {
            luaL_addchar(&buffer, replacement[i]);
            continue;
        }
        ++i;
        // A '%' at the very end gives a zero byte, which matches no case below and raises the
        // error.
        const char next = i < size ? replacement[i] : '\0';
        if (next == kPatternEscape)
            luaL_addchar(&buffer, next);
        else if (next == '0')
            luaL_addlstring(&buffer, subject.data() + start, end - start);
        else if (next >= '1' && next <= '9')
        {
            // The capture goes over the Lua stack because luaL_addvalue takes its value from the
            // top; this also turns a position capture's number into text.
            matcher.PushCapture(next - '1', start, end);
            luaL_addvalue(&buffer);
        }
        else
            luaL_error(state, "invalid use of '%c' in replacement string", kPatternEscape);
    }
}

// Appends what replaces one match. A function gets the captures as arguments and a table is
// indexed with the first one; both get the whole match when there are none. Strings and numbers
// are handled as replacement text.
void AddReplacement(lua_State* state, ScriptPatternMatcher& matcher, luaL_Buffer& buffer, std::string_view subject,
                    size_t start, size_t end)
{
    switch (lua_type(state, 3))
    {
    case LUA_TFUNCTION:
    {
        // The buffer may keep values of its own on the stack, so whatever is pushed here has to be
        // consumed before the buffer is used again. The argument stays reachable by its absolute
        // index 3.
        lua_pushvalue(state, 3);
        const int count = matcher.PushCaptures(start, end, true);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        matcher.PushCapture(0, start, end);
        lua_gettable(state, 3);
        break;
    default:
        AddReplacementText(state, matcher, buffer, subject, start, end);
        return;
    }
    // false or nil keeps the match as it was.
    if (!lua_toboolean(state, -1))
    {
        lua_pop(state, 1);
        lua_pushlstring(state, subject.data() + start, end - start);
    }
    else if (!lua_isstring(state, -1))
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    luaL_addvalue(&buffer);
}

}  // namespace

int ScriptFind(lua_State* state)
{
    return FindOrMatch(state, true);
}

int ScriptMatch(lua_State* state)
{
    return FindOrMatch(state, false);
}

int ScriptGmatch(lua_State* state)
{
    // Called for the type errors and the conversion of numbers, so that bad arguments fail here
    // and GmatchStep finds strings in its upvalues.
    CheckedText(state, 1);
    CheckedText(state, 2);
    // Extra arguments are dropped so that the closure takes exactly the four values its iterator
    // expects: subject, pattern, byte offset 0 and character count 0.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, &GmatchStep, 4);
    return 1;
}

int ScriptGsub(lua_State* state)
{
    const std::string_view subject = CheckedText(state, 1);
    const std::string_view pattern = CheckedText(state, 2);
    const int replacementType = lua_type(state, 3);
    luaL_argcheck(state,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    // The limit is read unsigned, as string.gsub reads it: a negative one sets no limit.
    const auto limit = uint64_t(luaL_optinteger(state, 4, lua_Integer(subject.size() + 1)));
    const bool anchored = !pattern.empty() && pattern.front() == '^';
    ScriptPatternMatcher matcher(state, subject, pattern);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    uint64_t replaced = 0;
    size_t s = 0;
    while (replaced < limit)
    {
        const size_t end = matcher.Match(s, anchored ? 1 : 0);
        if (end != kNoMatch)
        {
            ++replaced;
            AddReplacement(state, matcher, buffer, subject, s, end);
        }
        // An empty match still copies one character and moves on, or the loop would stay in place.
        // "abc" with "b*" and "-" gives "-a--c-" and 4: empty matches at bytes 0, 2 and 3, and the
        // "b" at 1.
        if (end != kNoMatch && end > s)
            s = end;
        else if (s < subject.size())
        {
            uint32_t code;
            const size_t length = ReadScriptChar(subject.data(), subject.size(), s, code);
            luaL_addlstring(&buffer, subject.data() + s, length);
            s += length;
        }
        else
            break;
        if (anchored)
            break;
    }
    // Copies the part that was not searched, after the limit or an anchored try ended the loop;
    // otherwise `s` is at the end and this adds nothing.
    luaL_addlstring(&buffer, subject.data() + s, subject.size() - s);
    luaL_pushresult(&buffer);
    lua_pushinteger(state, lua_Integer(replaced));
    return 2;
}

}  // namespace vel
