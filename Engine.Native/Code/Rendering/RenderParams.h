#pragma once
// RenderParams: the named shader inputs of one batch (uniform values and textures), written on the
// main thread into a fixed 256-byte block that is copied by value into the batch's Begin command,
// and applied on the render thread to the effect just begun. Each entry is one type byte, the
// 32-bit name of the shader resource, then the payload, packed without alignment in the machine's
// byte order. Entries apply in the order they were added.
//
// An entry that does not fit the block, or an array of more than 255 items, is reported and
// dropped whole: the block never grows past kMaxSize and its byte count always ends on an entry.
// Texture entries hold plain pointers; the renderer's deferred texture release keeps a texture
// alive until the frame that released it has been rendered.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <vector>

namespace vel
{

class ForgeTexture;
class RenderTarget2D;
class Texture3D;
struct Matrix4;
struct Vector2;
struct Vector3;

enum class RenderParamType : uint8_t
{
    Float = 0,
    Float2 = 1,
    Float3 = 2,  // four floats stored, three applied
    Float4 = 3,
    Matrix = 4,
    Texture = 5,
    Texture3D = 6,
    FloatArray = 7,   // a count byte, then the floats
    Float2Array = 8,  // a count byte, then the pairs
};

class RenderParams
{
public:
    static constexpr uint32_t kMaxSize = 256;
    static constexpr uint32_t kMaxArrayItems = 255;
    // Type byte and name.
    static constexpr uint32_t kHeaderSize = 1 + sizeof(uint32_t);

    // Each returns false when the entry was dropped.
    bool SetFloat(HashGuid name, float value);
    bool SetFloat2(HashGuid name, float x, float y);
    bool SetFloat3(HashGuid name, const Vector3& value);
    bool SetFloat4(HashGuid name, float x, float y, float z, float w);
    // A Float4 of the 0xAARRGGBB value's bytes from the top down, each / 255: (A, R, G, B).
    bool SetColor(HashGuid name, uint32_t argb);
    bool SetMatrix(HashGuid name, const Matrix4& matrix);
    bool SetTexture(HashGuid name, ForgeTexture* texture);
    // A render target's texture.
    bool SetTexture2(HashGuid name, RenderTarget2D* target);
    bool SetTexture3D(HashGuid name, Texture3D* texture);
    bool SetFloatArray(HashGuid name, const std::vector<float>& values);
    bool SetFloat2Array(HashGuid name, const std::vector<Vector2>& values);

    // Hands every entry to the renderer's setters for the current effect (render thread). An entry
    // of an unknown type is reported and ends the walk.
    static void Apply(const RenderParams& block);

    uint32_t mNumBytes = 0;
    uint8_t mBuffer[kMaxSize] = {};

private:
    // Appends the header and `size` payload bytes (split in two parts) when `kHeaderSize + size`
    // bytes fit.
    bool Append(RenderParamType type, HashGuid name, const void* payload, uint32_t size,
                const void* tail = nullptr, uint32_t tailSize = 0);
    bool AppendArray(RenderParamType type, HashGuid name, const void* items, size_t count, uint32_t itemSize);
};

}  // namespace vel
