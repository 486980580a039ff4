/*
 * Packs named shader values into a fixed byte block and later walks that block to replay them into
 * ForgeRenderer. The typed setters reduce their argument to raw bytes and go through Append,
 * arrays by way of AppendArray, which puts a count byte in front. Apply is the reader: it works
 * out each payload's size from the type byte, and from the count byte for arrays, so the sizes
 * written by the setters and those in its first switch must agree. A new type needs a setter and a
 * case in both switches.
 */
#include "Code/Rendering/RenderParams.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Span.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr float kChannelScale = 1.0f / 255.0f;

template <typename T>
T ReadAt(const uint8_t* at)
{
    T value;
    memcpy(&value, at, sizeof(T));
    return value;
}

const char* TextureName(const ForgeTexture* texture)
{
    // The pointer belongs to the texture's own string, so it is good only while the texture lives
    // and its name is unchanged. A null texture gets an empty name and is still passed on by
    // Apply.
    return texture ? texture->mName.c_str() : "";
}
}  // namespace

bool RenderParams::Append(RenderParamType type, HashGuid name, const void* payload, uint32_t size, const void* tail,
                          uint32_t tailSize)
{
    const uint32_t kSpaceNeeded = kHeaderSize + size + tailSize;
    // The check comes before any write, so a refused entry leaves the block as it was and a
    // smaller one may still fit. With 250 bytes used, a Float needs 5 + 4 = 9 and is dropped, with
    // 6 remaining.
    if (mNumBytes + kSpaceNeeded > kMaxSize)
    {
        VEL_REPORT("mNumBytes + kSpaceNeeded <= kMaxSize", nullptr, "RenderParams overflow, need %d bytes, only %d remaining",
                   static_cast<int>(kSpaceNeeded), static_cast<int>(kMaxSize - mNumBytes));
        return false;
    }
    uint8_t* at = mBuffer + mNumBytes;
    *at = static_cast<uint8_t>(type);
    // The name lands at an odd offset within the entry, so it is written with memcpy rather than
    // through a uint32_t pointer.
    const uint32_t id = name.GetId();
    memcpy(at + 1, &id, sizeof(id));
    memcpy(at + kHeaderSize, payload, size);
    // An empty array arrives with a zero tail size and perhaps a null pointer, which must not
    // reach memcpy.
    if (tailSize > 0)
        memcpy(at + kHeaderSize + size, tail, tailSize);
    mNumBytes += kSpaceNeeded;
    return true;
}

bool RenderParams::AppendArray(RenderParamType type, HashGuid name, const void* items, size_t count, uint32_t itemSize)
{
    // The count is tested before it is narrowed to a byte, where 256 would turn into 0. The block
    // size is the tighter limit: an empty block takes at most 62 floats (5 + 1 + 248 = 254 bytes)
    // or 31 pairs.
    if (count > kMaxArrayItems)
    {
        VEL_REPORT("value.size() <= 0xffui8", nullptr,
                   "RenderParams overflow, trying to store %llu items can't store more than %d items",
                   static_cast<unsigned long long>(count), static_cast<int>(kMaxArrayItems));
        return false;
    }
    const uint8_t countByte = static_cast<uint8_t>(count);
    // The count byte is the payload and the items are the tail, so they end up adjacent. An empty
    // array still makes a 6-byte entry.
    return Append(type, name, &countByte, 1, items, static_cast<uint32_t>(count) * itemSize);
}

bool RenderParams::SetFloat(HashGuid name, float value)
{
    return Append(RenderParamType::Float, name, &value, sizeof(value));
}

bool RenderParams::SetFloat2(HashGuid name, float x, float y)
{
    const float values[2] = {x, y};
    return Append(RenderParamType::Float2, name, values, sizeof(values));
}

bool RenderParams::SetFloat3(HashGuid name, const Vector3& value)
{
    // Storing w as well gives Float3 the same 16-byte payload as Float4, and Apply sizes both in
    // one case.
    const float values[4] = {value.x, value.y, value.z, value.w};
    return Append(RenderParamType::Float3, name, values, sizeof(values));
}

bool RenderParams::SetFloat4(HashGuid name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    return Append(RenderParamType::Float4, name, values, sizeof(values));
}

bool RenderParams::SetColor(HashGuid name, uint32_t argb)
{
    // 0xFF800000 is stored as (1.0, 0.502, 0, 0): alpha comes first, so the shader finds it in x.
    return SetFloat4(name, static_cast<float>((argb >> 24) & 0xFFu) * kChannelScale,
                     static_cast<float>((argb >> 16) & 0xFFu) * kChannelScale,
                     static_cast<float>((argb >> 8) & 0xFFu) * kChannelScale,
                     static_cast<float>(argb & 0xFFu) * kChannelScale);
}

bool RenderParams::SetMatrix(HashGuid name, const Matrix4& matrix)
{
    return Append(RenderParamType::Matrix, name, matrix.mColumns, sizeof(matrix.mColumns));
}

bool RenderParams::SetTexture(HashGuid name, ForgeTexture* texture)
{
    // The address of the parameter is passed, so the entry holds the pointer itself and not the
    // texture's contents.
    return Append(RenderParamType::Texture, name, &texture, sizeof(texture));
}

bool RenderParams::SetTexture2(HashGuid name, RenderTarget2D* target)
{
    // The conversion to ForgeTexture* happens here, before the bytes are stored, because Apply
    // reads the entry back as exactly that type.
    return SetTexture(name, target);
}

bool RenderParams::SetTexture3D(HashGuid name, Texture3D* texture)
{
    return Append(RenderParamType::Texture3D, name, &texture, sizeof(texture));
}

bool RenderParams::SetFloatArray(HashGuid name, const std::vector<float>& values)
{
    return AppendArray(RenderParamType::FloatArray, name, values.data(), values.size(), sizeof(float));
}

bool RenderParams::SetFloat2Array(HashGuid name, const std::vector<Vector2>& values)
{
    // Pairs are copied as raw memory, so padding in Vector2 would change the entry's size and
    // layout.
    static_assert(sizeof(Vector2) == 2 * sizeof(float), "two packed floats");
    return AppendArray(RenderParamType::Float2Array, name, values.data(), values.size(), sizeof(Vector2));
}

void RenderParams::Apply(const RenderParams& block)
{
    // mNumBytes is a public field, so it is capped to keep the walk inside the buffer.
    const uint32_t end = block.mNumBytes < kMaxSize ? block.mNumBytes : kMaxSize;
    uint32_t position = 0;
    while (position + kHeaderSize <= end)
    {
        const uint8_t* at = block.mBuffer + position;
        const uint8_t type = at[0];
        const HashGuid name = HashGuid::FromId(ReadAt<uint32_t>(at + 1));
        const uint8_t* payload = at + kHeaderSize;
        uint32_t payloadSize = 0;
        // This switch only finds the payload size, so that one bounds check below serves every
        // type before its values are copied out.
        switch (static_cast<RenderParamType>(type))
        {
        case RenderParamType::Float:
            payloadSize = sizeof(float);
            break;
        case RenderParamType::Float2:
            payloadSize = 2 * sizeof(float);
            break;
        case RenderParamType::Float3:
        case RenderParamType::Float4:
            payloadSize = 4 * sizeof(float);
            break;
        case RenderParamType::Matrix:
            payloadSize = sizeof(Matrix4);
            break;
        case RenderParamType::Texture:
        case RenderParamType::Texture3D:
            payloadSize = sizeof(void*);
            break;
        case RenderParamType::FloatArray:
            // Three floats give 1 + 12 = 13 payload bytes, an entry of 18 with its header.
            payloadSize = 1 + payload[0] * sizeof(float);
            break;
        case RenderParamType::Float2Array:
            payloadSize = 1 + payload[0] * sizeof(Vector2);
            break;
        default:
            VEL_REPORT("false", nullptr, "Unhandled RenderParamType %d", static_cast<int>(type));
            // Without a known size the start of the next entry cannot be found, so the rest of the
            // block is given up.
            return;
        }
        // An entry cut off by the end of the block stops the walk without a report; those before
        // it have already been applied.
        if (position + kHeaderSize + payloadSize > end)
            return;
        // The entries are packed without alignment: values are copied out before use.
        float values[2 * kMaxArrayItems];
        switch (static_cast<RenderParamType>(type))
        {
        case RenderParamType::Float:
            ForgeRenderer::CmdRecord_SetResourceDataFloat(name, ReadAt<float>(payload));
            break;
        case RenderParamType::Float2:
            memcpy(values, payload, payloadSize);
            ForgeRenderer::CmdRecord_SetResourceDataFloat2(name, values[0], values[1]);
            break;
        case RenderParamType::Float3:
            memcpy(values, payload, payloadSize);
            ForgeRenderer::CmdRecord_SetResourceDataFloat3(name, values[0], values[1], values[2]);
            break;
        case RenderParamType::Float4:
            memcpy(values, payload, payloadSize);
            ForgeRenderer::CmdRecord_SetResourceDataFloat4(name, values[0], values[1], values[2], values[3]);
            break;
        case RenderParamType::Matrix:
            ForgeRenderer::CmdRecord_SetResourceDataMatrix(name, ReadAt<Matrix4>(payload));
            break;
        case RenderParamType::Texture:
        {
            auto* texture = ReadAt<ForgeTexture*>(payload);
            ForgeRenderer::SetResourceTexture(name, TextureName(texture), texture);
            break;
        }
        case RenderParamType::Texture3D:
        {
            auto* texture = ReadAt<Texture3D*>(payload);
            ForgeRenderer::SetResourceTexture3D(name, TextureName(texture), texture);
            break;
        }
        case RenderParamType::FloatArray:
            // The copy starts after the count byte, which is passed separately as the number of
            // floats.
            memcpy(values, payload + 1, payloadSize - 1);
            ForgeRenderer::CmdRecord_SetResourceDataFloatArray(name, values, payload[0]);
            break;
        case RenderParamType::Float2Array:
        {
            // The span refers to this local array, so it is valid only for the duration of the
            // call.
            Vector2 pairs[kMaxArrayItems];
            memcpy(pairs, payload + 1, payloadSize - 1);
            ForgeRenderer::CmdRecord_SetResourceDataFloat2Array(name, Span<const Vector2>(pairs, payload[0]));
            break;
        }
        }
        position += kHeaderSize + payloadSize;
    }
}

}  // namespace vel
