// Fuzzes the content reader. The first byte picks what the rest is read as: a 2D texture, a 3D
// texture, a sprite font of format version 5 or 6, or a run of primitives (7-bit integers,
// content strings, big-endian values, characters). Any assertion counts as a finding: bad input
// must be rejected with a logged error before it reaches a consistency check or an allocation.
// Textures are the real renderer's: it is started headless once, for the whole run.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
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
    switch (data[0] % 5)
    {
    case 0:
        vel::ForgeRenderer::RemoveTexture(vel::ReadTexture2DAssetContent(stream, "Fuzz"), false);
        break;
    case 1:
        vel::ForgeRenderer::RemoveTexture(vel::ReadTexture3DAssetContent(stream, "Fuzz"), false);
        break;
    case 2:
        vel::TextureHandleManager::FreeSpriteFont(vel::ReadSpriteFontContent(stream, "Fuzz", 5));
        break;
    case 3:
        vel::TextureHandleManager::FreeSpriteFont(vel::ReadSpriteFontContent(stream, "Fuzz", 6));
        break;
    default:
        ReadPrimitives(stream);
        break;
    }
    return 0;
}
