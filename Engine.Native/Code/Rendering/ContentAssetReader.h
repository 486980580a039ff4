#pragma once
// Readers of the texture and sprite-font records of compiled content files (the primitives are in
// ContentReader.h). Each reads one record from the stream's position and creates the renderer's
// object for it.
//
// 2D texture record (little-endian i32 fields, then data): format (SurfaceFormat code), width,
// height, mip levels, length, then `length` bytes of pixel data for all levels. The 3D record has
// the depth in place of the mip levels.
//
// Sprite-font record of format version v: for v <= 5 a 7-bit reader index; the glyph texture (a 2D
// record, named after the font); the lists of glyph bounds, croppings and characters; i32 line
// spacing, float spacing, i32 font size; the list of kernings; a flag byte and, when it is not 0,
// the default character byte. Every list is (for v <= 5 a 7-bit reader index, then) a count and its
// elements; entry i of each list belongs to character i.
//
// Nothing from the file is trusted: a texture must have a known format, sizes the renderer can make
// (block-compressed ones a multiple of 4), at most the mip levels its size allows, and a length
// that covers its whole mip chain and is still in the stream; counts must fit the bytes that
// remain. A record that breaks a rule is logged at error level and gives null, before anything is
// allocated for it.
#include "Platform/Os/Stream.h"

#include <cstdint>

namespace vel
{

class SpriteFont;
class Texture2D;
class Texture3D;

constexpr int32_t kMaxTexture2DSize = 16384;
constexpr int32_t kMaxTexture3DSize = 2048;

// The header of a compiled content file, 10 bytes: "XNB", a platform character (w, x, m or p), the
// format version (5 or 6), a flags byte and the file's size (read and not used). True, with the
// version, for such a header with flags 0; otherwise logged at error level, and flags other than 0
// are also reported ("flags == 0", "Unsupported flags").
constexpr uint32_t kContentFileHeaderBytes = 10;
bool ReadContentFileHeader(IStream& stream, const char* name, int32_t& version);

// The renderer's texture (remove it with ForgeRenderer::RemoveTexture), or null.
Texture2D* ReadTexture2DAssetContent(IStream& stream, const char* name);
Texture3D* ReadTexture3DAssetContent(IStream& stream, const char* name);
// A font from TextureHandleManager (give it back with FreeSpriteFont), or null.
SpriteFont* ReadSpriteFontContent(IStream& stream, const char* name, int32_t version);

}  // namespace vel
