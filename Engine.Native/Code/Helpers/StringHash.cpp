/*
 * Folds characters through a table built at compile time; the hash and the equality both read it,
 * so they agree on which characters are the same.
 */
#include "Code/Helpers/StringHash.h"

#include <array>

namespace vel
{
namespace
{
constexpr std::array<char, 128> MakeFoldTable()
{
    std::array<char, 128> table{};
    for (int i = 0; i < 128; ++i)
    {
        char folded = static_cast<char>(i);
        if (i <= 0x20 || i == '"' || i == '\'' || i == '\\' || i == 0x7F)
            folded = '-';
        else if (i >= 'A' && i <= 'Z')
            folded = static_cast<char>(i - 'A' + 'a');
        table[i] = folded;
    }
    return table;
}

constexpr std::array<char, 128> kFoldTable = MakeFoldTable();
}  // namespace

char FoldKeyCharacter(char character)
{
    // The mask keeps the index within 0 to 127: byte 0xC1 becomes 0x41 and folds to 'a'.
    return kFoldTable[static_cast<uint8_t>(character) & 0x7F];
}

uint32_t CaseInsensitiveStringHash::operator()(const char* text) const
{
    uint32_t hash = kFnv1aOffsetBasis;
    if (!text)
        return hash;
    for (; *text; ++text)
        hash = (hash * kFnv1aPrime) ^ static_cast<uint8_t>(FoldKeyCharacter(*text));
    return hash;
}

bool CaseInsensitiveStringEqual::operator()(const char* a, const char* b) const
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
    {
        if (FoldKeyCharacter(*a) != FoldKeyCharacter(*b))
            return false;
    }
    // Compared unfolded, because NUL folds to '-': with folding, "ab" would equal "ab-".
    return *a == *b;
}

}  // namespace vel
