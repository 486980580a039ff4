/*
 * Matches arguments against a map from option name to an index in mOptions, so several names can
 * share one option and its callback. Parse hands each argument to ParseArgument, which tries an
 * exact name first, then a value for a waiting option, then a name with a "+" or "-" suffix.
 * mPendingOption carries the waiting option from one argument to the next. What none of the three
 * steps takes is returned, and ApplyToConfigOptions can turn it into configuration options by way
 * of the aliases.
 */
#include "Code/Debug/OptionSet.h"

#include "Code/Debug/ConfigOptionText.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
// The mask has a fixed length, so it does not show how long the hidden value was.
constexpr std::string_view kMask = "***";

bool IsValueSeparator(char c)
{
    return c == '=' || c == ':';
}

bool IsPrefixChar(char c)
{
    return c == '-' || c == '/';
}
}  // namespace

// The masked command line is not copied either: the new set starts with an empty one.
OptionSet::OptionSet(const OptionSet& other)
    : mAliases(other.mAliases), mOptionIndices(other.mOptionIndices), mOptions(other.mOptions)
{
}

OptionSet& OptionSet::operator=(const OptionSet& other)
{
    if (this != &other)
    {
        mAliases = other.mAliases;
        mOptionIndices = other.mOptionIndices;
        mOptions = other.mOptions;
        mPendingOption = kNoPendingOption;
    }
    return *this;
}

void OptionSet::Add(std::string_view prototype, std::string_view description, Callback callback)
{
    if (prototype.empty())
        return;

    // Read before the push_back at the end, this is the place the new option will take.
    const uint64_t index = mOptions.size();
    OptionValueKind kind = OptionValueKind::None;
    size_t start = 0;
    // Each round handles one name. For "l|lang=" the names "l" and "lang" get the same index, and
    // the "=" found on the second makes the option take a value under both.
    while (start <= prototype.size())
    {
        size_t end = prototype.find('|', start);
        if (end == std::string_view::npos)
            end = prototype.size();
        std::string_view alternative = prototype.substr(start, end - start);
        start = end + 1;
        if (alternative.empty())
            continue;

        // The first marker ends the name; whatever follows it up to the next "|" is ignored.
        const size_t marker = alternative.find_first_of("=:");
        std::string_view name = alternative;
        if (marker != std::string_view::npos)
        {
            name = alternative.substr(0, marker);
            kind = alternative[marker] == '=' ? OptionValueKind::Equals : OptionValueKind::Colon;
        }
        // emplace leaves an existing entry alone, so a name registered twice keeps leading to the
        // earlier option.
        mOptionIndices.emplace(std::string(name), index);
    }
    mOptions.push_back(Option{std::string(description), kind, std::move(callback)});
}

void OptionSet::AddAlias(std::string_view name, std::string_view target, bool invert)
{
    mAliases.emplace(std::string(name), Alias{std::string(target), invert});
}

const OptionSet::Alias* OptionSet::FindAlias(const std::string& name) const
{
    // The returned pointer stays good while aliases are added, because an unordered_map does not
    // move its elements when it grows; Clear ends its life.
    auto it = mAliases.find(name);
    return it == mAliases.end() ? nullptr : &it->second;
}

bool OptionSet::SplitArgument(std::string_view argument, std::string& prefix, std::string& name,
                              std::string& separator, std::string& value)
{
    size_t p = 0;
    while (p < argument.size() && IsPrefixChar(argument[p]))
        ++p;
    if (p == argument.size())
        return false;
    if (p > 2)
        return false;
    // Of the two-character prefixes only "--" passes; "-/", "/-" and "//" are refused.
    if (p == 2 && !(argument[0] == '-' && argument[1] == '-'))
        return false;

    size_t s = p;
    while (s < argument.size() && !IsValueSeparator(argument[s]))
        ++s;
    // Steps over the whole run of separators. For "--name=value" p is 2, s is 6 and t is 7, one
    // apart, so the value counts; for "--a==b" s is 3 and t is 5, so it does not. Later separators
    // belong to the value: "a=b=c" gives "b=c".
    size_t t = s;
    while (t < argument.size() && IsValueSeparator(argument[t]))
        ++t;

    prefix.assign(argument.substr(0, p));
    name.assign(argument.substr(p, s - p));
    separator.clear();
    value.clear();
    // A value counts only after exactly one separator: '-a=' and '--a==b' carry none.
    if (s < argument.size() && t < argument.size() && t == s + 1)
    {
        separator.assign(1, argument[s]);
        value.assign(argument.substr(t));
    }
    return true;
}

std::string OptionSet::MaskArgument(std::string_view argument, bool isPendingValue)
{
    if (isPendingValue)
        return std::string(kMask);
    // The name and its separator stay readable, so "-lang=de" is logged as "-lang=***".
    const size_t separator = argument.find_first_of("=:");
    if (separator == std::string_view::npos)
        return std::string(argument);
    std::string masked(argument.substr(0, separator + 1));
    masked.append(kMask);
    return masked;
}

std::vector<const char*> OptionSet::Parse(int32_t argc, const char* const* argv)
{
    // An option still waiting at the end of an earlier Parse is forgotten without a call.
    mPendingOption = kNoPendingOption;
    mMaskedCommandLine.clear();
    std::vector<const char*> unconsumed;
    if (argv == nullptr)
        return unconsumed;
    if (argc > 0 && argv[0] != nullptr)
        mMaskedCommandLine = argv[0];

    bool parsingOptions = true;
    for (int32_t i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (argument == nullptr)
            continue;
        const std::string_view text(argument);
        if (text == "--")
        {
            parsingOptions = false;
            continue;
        }

        // Option values (login tokens among them) never reach the log or a report in clear.
        const std::string masked = MaskArgument(text, HasPendingOption());
        // The mask is worked out before ParseArgument runs, because that call may end the wait;
        // asked afterwards, HasPendingOption would be false and the waiting option's value would
        // be logged as it stands.
        VEL_LOG(kLogInfo, "argument: %s", masked.c_str());
        mMaskedCommandLine += (mMaskedCommandLine.empty() ? "" : " ") + masked;

        // After a bare "--" the first test is true, so ParseArgument is skipped and the argument
        // is returned untouched.
        if (!parsingOptions || !ParseArgument(text))
            unconsumed.push_back(argument);
    }
    return unconsumed;
}

bool OptionSet::ParseArgument(std::string_view argument)
{
    std::string prefix, name, separator, value;
    if (!SplitArgument(argument, prefix, name, separator, value))
        return false;

    // Names go first, so a waiting option cannot take a value that spells a registered name: with
    // "lang=" and "reset" registered, "-lang -reset" runs reset.
    auto found = mOptionIndices.find(name);
    if (found != mOptionIndices.end())
    {
        // A waiting option that is replaced here is dropped without a call.
        const size_t index = static_cast<size_t>(found->second);
        mPendingOption = index;
        if (mOptions[index].mValueKind == OptionValueKind::None)
        {
            // The wait ends before the callback runs. An option without a value gets an empty
            // string, even when the argument carried one, as in "-reset=x".
            mPendingOption = kNoPendingOption;
            if (mOptions[index].mCallback)
                mOptions[index].mCallback(std::string());
        }
        else
        {
            // With an empty value Invoke returns at once and the option stays waiting. That is how
            // "-lang de" works: the first argument sets the wait and the second one supplies the
            // value.
            Invoke(index, value);
        }
        return true;
    }

    if (HasPendingOption())
    {
        // The waiting option takes the whole argument as it was passed, prefix included.
        const size_t index = mPendingOption;
        mPendingOption = kNoPendingOption;
        if (mOptions[index].mCallback)
            mOptions[index].mCallback(std::string(argument));
        return true;
    }

    return ParseBoolSuffix(name);
}

bool OptionSet::ParseBoolSuffix(const std::string& name)
{
    if (name.size() < 2)
        return false;
    const char last = name.back();
    if (last != '+' && last != '-')
        return false;
    // For "-fast+" the name is "fast+", so "fast" is looked up and called with "true". The
    // option's value kind is not asked for here.
    auto found = mOptionIndices.find(name.substr(0, name.size() - 1));
    if (found == mOptionIndices.end())
        return false;
    Invoke(static_cast<size_t>(found->second), last == '+' ? "true" : "false");
    return true;
}

void OptionSet::Invoke(size_t optionIndex, const std::string& value)
{
    if (value.empty() || optionIndex >= mOptions.size())
        return;
    mPendingOption = kNoPendingOption;
    if (mOptions[optionIndex].mCallback)
        mOptions[optionIndex].mCallback(value);
}

void OptionSet::ApplyToConfigOptions(const std::vector<const char*>& arguments) const
{
    std::string prefix, name, separator, value;
    for (const char* argument : arguments)
    {
        if (argument == nullptr || !SplitArgument(argument, prefix, name, separator, value))
            continue;
        // Without a value an alias gives "true", or "false" when inverted; a value in the argument
        // overrides both.
        if (const Alias* alias = FindAlias(name))
        {
            name = alias->mTarget;
            if (separator.empty())
                value = alias->mInvert ? "false" : "true";
        }
        else if (separator.empty())
        {
            // A bare "-Name" switches the option on. "-Name=" does the same, since SplitArgument
            // leaves the separator empty when no value follows.
            value = "true";
        }
        ConfigOptions::SetFromString(name, value);
    }
}

std::string OptionSet::GetHelpText() const
{
    std::vector<std::string> names(mOptions.size());
    // The map has no fixed order, so the names of one option may be joined in another order than
    // they were registered in.
    for (const auto& [name, index] : mOptionIndices)
    {
        std::string& joined = names[static_cast<size_t>(index)];
        if (!joined.empty())
            joined += '|';
        joined += name;
    }
    std::string text;
    for (size_t i = 0; i < mOptions.size(); ++i)
    {
        text += names[i];
        text += " - ";
        text += mOptions[i].mDescription;
        text += '\n';
    }
    return text;
}

void OptionSet::Clear()
{
    // Swapping with empty containers releases the bucket arrays and the vector's storage too.
    std::unordered_map<std::string, Alias>().swap(mAliases);
    std::unordered_map<std::string, uint64_t>().swap(mOptionIndices);
    std::vector<Option>().swap(mOptions);
    mPendingOption = kNoPendingOption;
}

}  // namespace vel
