// Fuzzes the ".shader" reader: the text tokenizer over the bytes (also with a CJK language) and the
// directive parse that names an effect's vertex and fragment shaders. Input: the file's bytes, cut
// to the 1024 the draw manager reads.
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/TextTokenizer.h"
#include "Code/Rendering/DrawManager.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace
{
using namespace vel;
using fuzz::Check;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/Rendering/DrawManager"}, expression, message, file, line);
}

// Tokens cover the text end to end, each within it and never empty.
void CheckTokens(const char* text, size_t size, const Language* language)
{
    TextTokenizer tokenizer(text, size, language);
    uint64_t end = 0;
    for (TextToken token = tokenizer.Next(); token.mType != TokenType::EndOfStream; token = tokenizer.Next())
    {
        Check(token.mOffset == end, "tokens follow each other");
        Check(token.mLength > 0 && token.mLength <= size - token.mOffset, "a token lies inside the text");
        Check(token.mType != TokenType::None, "every token has a kind");
        end = token.mOffset + token.mLength;
        Check(tokenizer.TokenText(token).size() == token.mLength, "a token's text is its length");
    }
    Check(end == size, "the tokens reach the end of the text");
    Check(tokenizer.Next().mType == TokenType::EndOfStream, "the end repeats");
}

// A name is empty, or a word of at most the longest name, without control bytes, followed by its
// extension.
void CheckName(const char* name, std::string_view extension)
{
    const size_t length = strnlen(name, ShaderFileNames::kNameBufferSize);
    Check(length < ShaderFileNames::kNameBufferSize, "the name is terminated inside its buffer");
    if (length == 0)
        return;
    const std::string_view text(name, length);
    Check(length > extension.size() && text.substr(length - extension.size()) == extension, "the name has its extension");
    const std::string_view base = text.substr(0, length - extension.size());
    Check(base.size() <= DrawManager::kMaxShaderNameLength, "the base name fits");
    for (const char c : base)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a base name holds no control byte");
    Check(GetTokenType(static_cast<uint8_t>(base[0])) == TokenType::None && base[0] != ' ',
          "a base name starts with a word character");
}

std::unique_ptr<Language> sJapanese;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    sJapanese = std::make_unique<Language>(Language::kJapanese);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t read = std::min<size_t>(size, DrawManager::kShaderFileReadSize);
    // A buffer of exactly the bytes read, so that a read past them is caught.
    std::unique_ptr<char[]> bytes(new char[std::max<size_t>(read, 1)]);
    if (read > 0)
        memcpy(bytes.get(), data, read);
    CheckTokens(bytes.get(), read, nullptr);
    CheckTokens(bytes.get(), read, sJapanese.get());
    ShaderFileNames names;
    const bool complete = DrawManager::ParseShaderFile(bytes.get(), static_cast<uint32_t>(read), names);
    CheckName(names.mVertex, ".vert");
    CheckName(names.mFragment, ".frag");
    Check(complete == (names.mVertex[0] != '\0' && names.mFragment[0] != '\0'), "complete means both names");
    return 0;
}
