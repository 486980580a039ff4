// Fuzzes the content reader. The first byte picks what the rest is read as: a 2D texture, a 3D
// texture, a sprite font of format version 5 or 6, a run of primitives (7-bit integers, content
// strings, big-endian values, characters), or a whole compiled content file holding a sprite font
// (header, then the font of the header's version). Every font read is measured, counted and walked
// character by character over a fixed text and each of its beginnings, which cut its UTF-8
// sequences. Any assertion counts as a finding, except the two that report data rather than a
// fault: a character the font lacks ("hasCurrentGlyph") and a file's unsupported flags
// ("flags == 0"). Bad input must be rejected with a logged error before it reaches a consistency
// check or an allocation. Textures are the real renderer's: it is started headless once, for the
// whole run.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Helpers/utf8.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    if (expression && (strcmp(expression, "hasCurrentGlyph") == 0 || strcmp(expression, "flags == 0") == 0))
        return true;
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}

void ReadPrimitives(vel::IStream& stream)
{
    while (vel::GetRemainingBytes(stream) != 0)
    {
        uint8_t kind = 0;
        stream.Read(&kind, 1);
        uint32_t value = 0;
        switch (kind % 6)
        {
        case 0:
            vel::Read7BitEncodedInt(stream, value);
            break;
        case 1:
            vel::ReadContentString(stream);
            break;
        case 2:
            vel::SkipContentString(stream);
            break;
        case 3:
            vel::ReadFloatBigEndian(stream);
            break;
        case 4:
            vel::ReadContentChar(stream, value);
            break;
        default:
            vel::ReadContentCount(stream, kind & 0x80 ? 6 : 5, value);
            break;
        }
    }
}
// Two-, three- and four-byte characters, line breaks, and a four-byte sequence cut at the end.
constexpr char kFontWalkText[] = "A\xC3\xA9" "B\r\n\xE4\xB8\xAD Z\xF0\x9F\x98\x80\xC3";

void ExerciseFont(vel::SpriteFont* font)
{
    if (!font)
        return;
    const std::string_view text(kFontWalkText);
    for (size_t end = 0; end <= text.size(); ++end)
    {
        const std::string_view part = text.substr(0, end);
        font->MeasureString(part);
        font->CountCharacters(part);
        for (size_t position = 0; position < part.size();)
        {
            const size_t remaining = part.size() - position;
            vel::SpriteFontGlyph glyph;
            font->GetGlyph(part.data() + position, remaining, glyph);
            vel::SpriteFont::GetCharacterKey(part.data() + position, remaining);
            char32_t codePoints[4];
            vel::DecodeUtf8(codePoints, 4, part.data() + position, remaining);
            position += vel::SpriteFont::GetCharacterLength(part.data() + position, remaining);
        }
    }
    vel::TextureHandleManager::FreeSpriteFont(font);
}

vel::SpriteFont* ReadFontFile(vel::IStream& stream)
{
    int32_t version = 0;
    return vel::ReadContentFileHeader(stream, "Fuzz", version) ? vel::ReadSpriteFontContent(stream, "Fuzz", version)
                                                               : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AbortOnAssert);
    vel::Log::SetConsoleLevels(0);
    // Stopped at exit, before the engine's own static objects go.
    static vel::test::HeadlessRenderer sRenderer;
    if (!sRenderer.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vel::MemoryStream stream;
    stream.Open(data + 1, size - 1);
    switch (data[0] % 6)
    {
    case 0:
        vel::ForgeRenderer::RemoveTexture(vel::ReadTexture2DAssetContent(stream, "Fuzz"), false);
        break;
    case 1:
        vel::ForgeRenderer::RemoveTexture(vel::ReadTexture3DAssetContent(stream, "Fuzz"), false);
        break;
    case 2:
        ExerciseFont(vel::ReadSpriteFontContent(stream, "Fuzz", 5));
        break;
    case 3:
        ExerciseFont(vel::ReadSpriteFontContent(stream, "Fuzz", 6));
        break;
    case 4:
        ReadPrimitives(stream);
        break;
    default:
        ExerciseFont(ReadFontFile(stream));
        break;
    }
    return 0;
}
