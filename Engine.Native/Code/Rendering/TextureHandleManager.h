#pragma once
// The renderer's pools of texture objects: six fixed pools (TextureDataManager.h), one per kind,
// created at renderer start-up (InitTexturePools) and released at renderer exit
// (ReleaseTexturePools, after the render thread has stopped). Each kind has one allocate and one
// free operation, callable from any thread; an allocation gives null when the pool is full or does
// not exist, and freeing null does nothing. Freeing returns the object to its pool only: a texture
// object's GPU texture must be released first (ForgeRenderer does that). A sprite font given back
// is Reset, which removes its texture.
//
// Movie file records are made for a movie name by CreateBinkFile: the file "<name>.bik" in the
// movie folder (Bink::GetMovieDirectory). A name is refused (error line, null) when it holds "..",
// a '/' or a '\\', or when the file name would not fit kMaxBinkFileNameLength characters: the
// record must name a file inside the movie folder.
#include <cstdint>

namespace vel
{

class HashGuid;
class MovieTexture;
class RenderTarget2D;
class SpriteFont;
class Texture2D;
class Texture3D;
struct BinkFile;

enum class TexturePool : uint8_t
{
    Texture2D,
    Texture3D,
    MovieTexture,
    RenderTarget2D,
    SpriteFont,
    BinkFile,
};

class TextureHandleManager
{
public:
    static constexpr int32_t kTexture2DCapacity = 10000;
    static constexpr int32_t kTexture3DCapacity = 128;
    static constexpr int32_t kMovieTextureCapacity = 512;
    static constexpr int32_t kRenderTarget2DCapacity = 130;
    static constexpr int32_t kSpriteFontCapacity = 256;
    static constexpr int32_t kBinkFileCapacity = 1024;
    static constexpr uint32_t kMaxBinkFileNameLength = 127;

    static void InitTexturePools();
    // Removes at once the GPU textures of the 2D and 3D textures still handed out, then destroys
    // every pool.
    static void ReleaseTexturePools();
    // Elements handed out by a pool (0 when it does not exist).
    static int32_t GetUsedCount(TexturePool pool);

    static Texture2D* AllocateTexture2D();
    static void FreeTexture2D(Texture2D* texture);
    static Texture3D* AllocateTexture3D();
    static void FreeTexture3D(Texture3D* texture);
    static MovieTexture* AllocateMovieTexture();
    static void FreeMovieTexture(MovieTexture* texture);
    static RenderTarget2D* AllocateRenderTarget2D();
    static void FreeRenderTarget2D(RenderTarget2D* target);
    static SpriteFont* AllocateSpriteFont();
    static void FreeSpriteFont(SpriteFont* font);
    static BinkFile* AllocateBinkFile();
    static void FreeBinkFile(BinkFile* file);

    // A record holding the movie's path, name and `value`, or null.
    static BinkFile* CreateBinkFile(HashGuid name, float value);
    static void ReleaseBinkFile(BinkFile* file);

    // Releases every texture slot and the manager's locks at shut-down; the slots come with the
    // texture handles, so nothing is held here yet.
    static void CleanUp();
};

}  // namespace vel
