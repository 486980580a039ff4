#pragma once
// The fixed numbers of the model file (ModelFileFormat.md), shared by its reader and its writer.
#include <cstdint>

namespace vel::model_file
{

constexpr char kMagic[4] = {'V', 'M', 'D', 'L'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kHeaderSize = 16;        // magic, version, reserved, total size, section count
constexpr uint32_t kSectionEntrySize = 12;  // tag, offset, size
constexpr uint32_t kMaxSectionCount = 16;
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;  // a texture index of -1

constexpr char kStringsTag[4] = {'S', 'T', 'R', 'S'};
constexpr char kSkeletonsTag[4] = {'S', 'K', 'E', 'L'};
constexpr char kModelsTag[4] = {'M', 'O', 'D', 'L'};
constexpr char kMeshesTag[4] = {'M', 'E', 'S', 'H'};
constexpr char kMaterialsTag[4] = {'M', 'A', 'T', 'L'};
constexpr char kTexturesTag[4] = {'T', 'E', 'X', 'R'};
constexpr char kAnimationsTag[4] = {'A', 'N', 'I', 'M'};

constexpr uint32_t kTransformSize = 40;              // translation 3 f32, rotation 4 f32, scale 3 f32
constexpr uint32_t kBoneSize = 12 + kTransformSize;  // name, parent, LOD error, rest transform
constexpr uint32_t kVertexSize = 40;
constexpr uint32_t kBindingSize = 28;  // bone name, box minimum, box maximum
constexpr uint32_t kMaxTextureSide = 16384;
constexpr uint32_t kMaxMipLevels = 16;

}  // namespace vel::model_file
