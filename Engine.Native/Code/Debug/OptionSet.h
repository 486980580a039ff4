#pragma once
// Command-line option sets. A caller registers options by prototype ("l|lang=", "reset": names
// separated by "|", the last "=" or ":" marking that the option takes a value) with a callback
// that receives the value text, plus aliases that map an argument name onto a configuration
// option. Parse walks argv once, calls the callbacks of the options it recognises and returns the
// arguments it did not consume; ApplyToConfigOptions then sets a configuration option from each
// of those ('-Name=value', '-alias').
//
// Accepted argument prefixes: none, "-", "/" and "--"; separators "=" and ":"; a trailing "+" or
// "-" on a name passes "true" or "false"; a bare "--" turns option parsing off. Names are
// case-sensitive. Registrations are made before Parse and stay until Clear; a callback must not
// register on the set that calls it. Parse logs every argument with its value masked. The
// pointers Parse returns point into argv, which must outlive them. No locks: build and parse on
// one thread; a parsed set is only read afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{

enum class OptionValueKind : uint32_t
{
    None = 0,    // the option takes no value
    Colon = 1,   // the prototype marks a value with ":"
    Equals = 2,  // the prototype marks a value with "="
};

class OptionSet
{
public:
    using Callback = std::function<void(const std::string& value)>;

    struct Option
    {
        std::string mDescription;
        OptionValueKind mValueKind = OptionValueKind::None;
        Callback mCallback;
    };

    struct Alias
    {
        std::string mTarget;  // name of the configuration option the alias stands for
        bool mInvert = false;  // given without a value, the alias means "false"
    };

    OptionSet() = default;
    // A copy holds copies of the aliases, names and options, and starts with no waiting option.
    OptionSet(const OptionSet& other);
    OptionSet& operator=(const OptionSet& other);
    OptionSet(OptionSet&&) = default;
    OptionSet& operator=(OptionSet&&) = default;

    void Add(std::string_view prototype, std::string_view description, Callback callback);
    // Files the alias unless its name is already there (the first registration wins).
    void AddAlias(std::string_view name, std::string_view target, bool invert);

    std::vector<const char*> Parse(int32_t argc, const char* const* argv);
    // The last parsed command line as Parse logged it: the program, then each argument masked,
    // separated by spaces. Safe to show in reports.
    const std::string& GetMaskedCommandLine() const { return mMaskedCommandLine; }
    void ApplyToConfigOptions(const std::vector<const char*>& arguments) const;

    // One line per option: its names joined by "|", " - ", the description.
    std::string GetHelpText() const;
    void Clear();

    // Splits '--name=value' into its parts; false for an empty argument, one made only of "-" and
    // "/", or a prefix other than none, "-", "/" and "--". Separator and value stay empty unless
    // exactly one "=" or ":" stands before a value.
    static bool SplitArgument(std::string_view argument, std::string& prefix, std::string& name,
                              std::string& separator, std::string& value);
    // The text Parse logs for an argument: everything after its first "=" or ":" masked, or the
    // whole argument when it arrives as the value of a waiting option.
    static std::string MaskArgument(std::string_view argument, bool isPendingValue);

    bool ParseArgument(std::string_view argument);
    bool ParseBoolSuffix(const std::string& name);
    void Invoke(size_t optionIndex, const std::string& value);

    bool HasPendingOption() const { return mPendingOption != kNoPendingOption; }
    size_t GetOptionCount() const { return mOptions.size(); }
    const Alias* FindAlias(const std::string& name) const;

private:
    static constexpr size_t kNoPendingOption = SIZE_MAX;

    std::unordered_map<std::string, Alias> mAliases;
    std::unordered_map<std::string, uint64_t> mOptionIndices;
    std::vector<Option> mOptions;
    // Index into mOptions of the option waiting for its value (an index rather than a pointer,
    // so that it can never dangle when the vector grows).
    size_t mPendingOption = kNoPendingOption;
    std::string mMaskedCommandLine;
};

}  // namespace vel
