// Parsing voice bank headers.
#include "Code/Audio/VoiceHeader.h"

#include "Code/Debug/Assert.h"

#include <cctype>
#include <vector>

namespace vel
{

namespace
{

constexpr std::string_view kVoiceKeyPrefix = "/VO/";
constexpr std::string_view kDefineDirective = "#define";
constexpr size_t kLineNumberDigits = 4;
constexpr size_t kMaxDigitText = 19;

// The non-empty lines that end in a line break.
std::vector<std::string_view> SplitHeaderLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        // In "A\r\nB\n" the '\n' directly follows the '\r', so nothing lies between them and no
        // empty line is added. The views point into `bytes`, which must outlive them.
        if (i > start)
            lines.push_back(bytes.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

void CapitaliseFirst(std::string& key, std::string_view lower, char upper)
{
    if (const size_t at = key.find(lower); at != std::string::npos)
        key[at] = upper;
}

// The digits from the key's first decimal digit on, at most 19 characters up to a blank.
std::string_view DigitText(std::string_view key)
{
    // "/VO/TessalyField_01342" gives "01342". A digit ahead of the '_', as in "Actor2_0134", gives
    // "2_0134", which the caller rejects for its underscore. A key without digits gives an empty
    // view.
    size_t first = 0;
    while (first < key.size() && !std::isdigit(static_cast<unsigned char>(key[first])))
        ++first;
    size_t end = first;
    while (end < key.size() && end - first < kMaxDigitText && !std::isspace(static_cast<unsigned char>(key[end])))
        ++end;
    return key.substr(first, end - first);
}

int32_t LeadingDecimal(std::string_view text)
{
    int64_t value = 0;
    for (const char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Saturates instead of overflowing on a corrupt index.
        if (value < INT32_MAX)
            value = value * 10 + (c - '0');
    }
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

std::string FoldVoiceLineKey(std::string_view name)
{
    std::string key(kVoiceKeyPrefix);
    key.append(name);
    size_t underscore = key.find('_');
    if (underscore == std::string::npos)
        underscore = key.size();
    // The first letter keeps its case, and without a '_' the whole rest is lowered.
    // "TESSALYFIELD_0134" becomes "Tessalyfield_0134" here, and the capitalising below makes it
    // "TessalyField_0134".
    for (size_t i = kVoiceKeyPrefix.size() + 1; i < underscore; ++i)
        key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
    CapitaliseFirst(key, "field", 'F');
    CapitaliseFirst(key, "keepsake", 'K');
    return key;
}

VoiceHeader ParseVoiceHeader(std::string_view bytes, const char* headerPath)
{
    const std::vector<std::string_view> lines = SplitHeaderLines(bytes);
    VoiceHeader header;
    header.mLines.reserve(lines.size());
    int32_t counter = 0;
    for (const std::string_view line : lines)
    {
        const size_t first = line.find(' ');
        const size_t last = line.rfind(' ');
        // Equal positions mean one space, or none when both searches answer npos.
        if (first == last)
            continue;
        VEL_CHECK(line.starts_with(kDefineDirective), "false", nullptr,
                  "Are you sure that this is a proper VO header file? (%s)", headerPath);
        // In "#define AB_0001 7" the spaces are at 7 and 15, so the name is the 7 characters from
        // position 8 and the index is "7".
        const std::string_view nameView = line.substr(first + 1, last - first - 1);
        const std::string_view indexView = line.substr(last + 1);
        VEL_CHECK(!nameView.empty() && !indexView.empty(), "wavNameView.size() > 0 && indexView.size() > 0", nullptr);

        const std::string key = FoldVoiceLineKey(nameView);
        const int32_t index = LeadingDecimal(indexView);
        const HashGuid keyId = HashGuid::InternString(key);
        // emplace leaves an existing key alone, yet the counter still advances for the repeated
        // line, because it follows the sub-sounds and not the distinct keys.
        header.mLines.emplace(keyId, index);
        VEL_CHECK(index == counter, "numSubSounds == index", nullptr,
                  "%d != %d, numSubSounds and index mismatch, check for gaps in VO.h and/or rebuild VO banks.", counter,
                  index);
        ++counter;

        const std::string_view digits = DigitText(key);
        // Four digits or fewer make a base line, which joins its bag in the loop after this one.
        if (digits.size() <= kLineNumberDigits || digits.find('_') != std::string_view::npos)
            continue;
        const size_t underscore = key.find('_');
        if (underscore == std::string::npos)
            continue;
        // For "/VO/TessalyField_01342" the '_' is at 16, so 21 characters remain:
        // "/VO/TessalyField_0134".
        const std::string_view base = std::string_view(key).substr(0, underscore + 1 + kLineNumberDigits);
        header.mVariations[HashGuid::InternString(base)].mIndices.push_back(index);
    }
    // Runs after the whole file is read, since a base line may follow its variations. A bag whose
    // base has no line of its own holds the variations alone.
    for (auto& [base, bag] : header.mVariations)
    {
        if (const auto line = header.mLines.find(base); line != header.mLines.end())
            bag.mIndices.push_back(line->second);
        bag.Shuffle();
    }
    return header;
}

}  // namespace vel
