#pragma once
// The model runtime: model files (ModelFileFormat.md beside this file), their meshes, textures,
// skeletons and animations, and what plays them: model instances, animation controls, local and
// world poses, track masks, blends and a camera. It stands beside the engine as an outside library
// would: it knows nothing of the engine's paths, options or log and reports only through the log
// callback set with GrannySetLogCallback.
//
// Conventions:
// - Units are the file's; time is in seconds. Counts are int32_t.
// - Quaternions are (x, y, z, w). Matrices are 4x4 floats, column-major for column vectors: the
//   translation is in elements 12-14. A bone's local matrix is translation x rotation x scale.
// - A world matrix is its parent's world matrix (or the offset at the roots, or the identity) times
//   the bone's local matrix; a composite matrix is the world matrix times the bone's inverse
//   rest-world matrix, the matrix a skinned vertex is moved by.
// - Bones are ordered so that every parent comes before its children; a skeleton's bones are
//   stored in non-increasing level-of-detail error, so the bones kept at an error form a prefix.
//
// Ownership: a file owns every record reached from its file info; GrannyFreeFile frees them all
// at once. Instances, controls, poses, masks and bindings are opaque handles made and freed by
// their own operations (an instance frees its controls with it). A binding, instance or control
// points into the records it was made from, whose file must outlive it.
//
// Bad input: a malformed file gives a null file info and a type-2 log message, never a read
// outside the file. Every operation takes null handles and out-of-range numbers safely: bone
// ranges are clipped to the skeleton, a pose, control or mask of another skeleton's size is
// refused with a type-2 message, a copy whose layout does not match copies nothing and returns
// false. Nothing here throws.
//
// Threads: operations on different handles may run on different threads; one handle is used by
// one thread at a time. The log callback may be called on any thread that calls in.
#include <cstdint>

namespace vel
{

// ---- Set-up and log ---------------------------------------------------------------------------

enum GrannyLogMessageType : int32_t
{
    GrannyNoteLogMessage = 0,
    GrannyInformationLogMessage = 1,
    GrannyErrorLogMessage = 2,
    GrannySevereErrorLogMessage = 3,
    GrannyFatalLogMessage = 4,
};

enum GrannyLogMessageOrigin : int32_t
{
    GrannyUnknownLogMessage = 0,
    GrannySetUpLogMessage,
    GrannyFileReadingLogMessage,
    GrannyMeshLogMessage,
    GrannyTextureLogMessage,
    GrannySkeletonLogMessage,
    GrannyTrackMaskLogMessage,
    GrannyPlaybackLogMessage,
    GrannyPoseLogMessage,
    GrannyBlendLogMessage,
    GrannyCameraLogMessage,
    GrannyMemoryLogMessage,
    GrannyLogMessageOriginCount,
};

using GrannyLogFunction = void (*)(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char* sourceFile,
                                   int32_t sourceLine, const char* message, void* userData);

struct GrannyLogCallback
{
    GrannyLogFunction Function;
    void* UserData;
};

// True only for the version this runtime is: 2.12.0.14.
bool GrannyVersionsMatch_(int32_t majorVersion, int32_t minorVersion, int32_t buildNumber, int32_t customization);
// Also appends every message to this file (truncated first when `clear`); null stops that.
// False when the file cannot be opened, which leaves no log file.
bool GrannySetLogFileName(const char* fileName, bool clear);
// The callback is copied; null removes it.
void GrannySetLogCallback(const GrannyLogCallback* callback);
// A readable name of the origin; "Unknown" for a value out of range.
const char* GrannyGetLogMessageOriginString(GrannyLogMessageOrigin origin);

// ---- Records of a file (read only; owned by the file) -----------------------------------------

constexpr int32_t kGrannyMaxBoneCount = 65536;

struct GrannyTransform
{
    float Position[3];
    float Orientation[4];  // unit quaternion (x, y, z, w)
    float Scale[3];
};

struct GrannySkeletonBone
{
    const char* Name;
    int32_t ParentIndex;  // -1 for a root, else below the bone's own index
    float LODError;
    GrannyTransform LocalTransform;  // the rest transform
    float InverseWorld4x4[16];       // the inverse of the rest pose's world matrix
};

struct GrannySkeleton
{
    const char* Name;
    int32_t BoneCount;
    GrannySkeletonBone* Bones;
};

// The skinned vertex layout, 40 bytes: the weights (0-255) belong to the bone bindings named by
// the indices.
struct GrannySkinnedVertex
{
    float Position[3];
    uint8_t BoneWeights[4];
    uint8_t BoneIndices[4];
    float Normal[3];
    float UV[2];
};
static_assert(sizeof(GrannySkinnedVertex) == 40);

struct GrannyVertexData
{
    int32_t VertexComponentNameCount;
    const char** VertexComponentNames;
    int32_t VertexCount;
    GrannySkinnedVertex* Vertices;
};

// The bone a mesh's vertices may name, with the box around them in that bone's space.
struct GrannyBoneBinding
{
    const char* BoneName;
    float OBBMin[3];
    float OBBMax[3];
};

constexpr int32_t GrannyRawTextureEncoding = 1;   // RGB (3 bytes) or, with alpha, RGBA (4 bytes)
constexpr int32_t GrannyS3TCTextureEncoding = 2;  // 4x4 blocks; the sub-format names the kind
// Blocks of 16 bytes: 8 of interpolated alpha, then 8 of interpolated colour (the BC3 layout).
constexpr int32_t GrannyS3TCBGRA8888InterpolatedAlpha = 3;

struct GrannyTextureMIPLevel
{
    int32_t PixelByteCount;
    const uint8_t* PixelBytes;
};

struct GrannyTextureImage
{
    int32_t MIPLevelCount;  // level k is max(1, Width >> k) by max(1, Height >> k)
    GrannyTextureMIPLevel* MIPLevels;
};

struct GrannyTexture
{
    const char* FromFileName;  // the art the texture was made from
    int32_t Width;
    int32_t Height;
    int32_t Encoding;
    int32_t SubFormat;
    int32_t HasAlpha;  // 0 or 1
    int32_t ImageCount;
    GrannyTextureImage* Images;
};

struct GrannyMaterial;

struct GrannyMaterialMap
{
    GrannyMaterial* Material;
};

struct GrannyMaterial
{
    int32_t MapCount;
    GrannyMaterialMap* Maps;
    GrannyTexture* Texture;  // null for none
};

struct GrannyMaterialBinding
{
    GrannyMaterial* Material;
};

struct GrannyMesh
{
    const char* Name;
    GrannyVertexData* PrimaryVertexData;
    int32_t IndexCount;
    uint16_t* Indices;  // every index is below the vertex count
    int32_t BoneBindingCount;
    GrannyBoneBinding* BoneBindings;
    int32_t MaterialBindingCount;
    GrannyMaterialBinding* MaterialBindings;
};

struct GrannyFileModel
{
    const char* Name;
    GrannySkeleton* Skeleton;
    int32_t MeshCount;
    GrannyMesh** Meshes;
};

// Keys every TimeStep seconds from 0; a track of one key holds that key.
struct GrannyTransformTrack
{
    const char* Name;  // the bone it moves
    int32_t KeyCount;
    GrannyTransform* Keys;
};

// The tracks of one model in an animation, named after that model.
struct GrannyTrackGroup
{
    const char* Name;
    int32_t TransformTrackCount;
    GrannyTransformTrack* TransformTracks;
};

struct GrannyAnimation
{
    const char* Name;
    float Duration;
    float TimeStep;
    int32_t TrackGroupCount;
    GrannyTrackGroup** TrackGroups;
};

struct GrannyFileInfo
{
    int32_t TextureCount;
    GrannyTexture** Textures;
    int32_t MaterialCount;
    GrannyMaterial** Materials;
    int32_t SkeletonCount;
    GrannySkeleton** Skeletons;
    int32_t MeshCount;
    GrannyMesh** Meshes;
    int32_t ModelCount;
    GrannyFileModel** Models;
    int32_t AnimationCount;
    GrannyAnimation** Animations;
};

// ---- Opaque handles ---------------------------------------------------------------------------

struct GrannyFile;
struct GrannyMeshBinding;
struct GrannyTrackMask;
struct GrannyModelInstance;
struct GrannyControl;
struct GrannyLocalPose;
struct GrannyWorldPose;

// ---- Files ------------------------------------------------------------------------------------

// Null (and a type-2 message) when the file cannot be read.
GrannyFile* GrannyReadEntireFile(const char* fileName);
// Copies the bytes; the caller keeps its buffer.
GrannyFile* GrannyReadEntireFileFromMemory(int32_t memorySize, const void* memory);
// Parses the file on the first call and answers the same afterwards; null for a malformed file.
GrannyFileInfo* GrannyGetFileInfo(GrannyFile* file);
// Frees the file with its file info and every record.
void GrannyFreeFile(GrannyFile* file);

// ---- Meshes -----------------------------------------------------------------------------------

int32_t GrannyGetMeshVertexCount(const GrannyMesh* mesh);
const GrannySkinnedVertex* GrannyGetMeshVertices(const GrannyMesh* mesh);
int32_t GrannyGetMeshIndexCount(const GrannyMesh* mesh);
// Indices are 2 bytes each: another width copies nothing and returns false.
bool GrannyCopyMeshIndices(const GrannyMesh* mesh, int32_t bytesPerIndex, void* destination);
int32_t GrannyGetMeshTriangleCount(const GrannyMesh* mesh);

// Binds each bone binding of the mesh to the first bone of `toSkeleton` with its name; null (and
// a type-2 message) when a name is missing. `fromSkeleton` is the one the mesh was made for.
GrannyMeshBinding* GrannyNewMeshBinding(const GrannyMesh* mesh, const GrannySkeleton* fromSkeleton,
                                        const GrannySkeleton* toSkeleton);
int32_t GrannyGetMeshBindingBoneCount(const GrannyMeshBinding* binding);
// One skeleton bone index per bone binding; owned by the binding.
const int32_t* GrannyGetMeshBindingToBoneIndices(const GrannyMeshBinding* binding);
void GrannyFreeMeshBinding(GrannyMeshBinding* binding);

// ---- Textures ---------------------------------------------------------------------------------

enum GrannyPixelFormat : int32_t
{
    GrannyRGBA8888PixelFormat = 0,  // bytes R, G, B, A
};

bool GrannyTextureHasAlpha(const GrannyTexture* texture);
// Decodes one level of one image into `pixels`, rows `stride` bytes apart. The width and height
// must be the level's, the stride at least width x 4, the texture raw or of sub-format 3 blocks,
// and the level's byte count what its size needs; otherwise nothing is copied and the answer is
// false.
bool GrannyCopyTextureImage(const GrannyTexture* texture, int32_t imageIndex, int32_t mipIndex,
                            GrannyPixelFormat layout, int32_t width, int32_t height, int32_t stride, void* pixels);

// ---- Level of detail and track masks ----------------------------------------------------------

// The number of leading bones to animate at this error: all of them for an error of 0 or less,
// otherwise the leading bones whose stored error is at least the given one.
int32_t GrannyGetBoneCountForLOD(const GrannySkeleton* skeleton, float allowedError);
// The error, in model units at that distance, that covers `errorInPixels` on a viewport of
// `viewportSizeInPixels` seen with the vertical field of view `fovY` (radians).
float GrannyFindAllowedLODError(float errorInPixels, int32_t viewportSizeInPixels, float fovY,
                                float distanceFromCamera);

// One weight per bone, all `defaultWeight` at first.
GrannyTrackMask* GrannyNewTrackMask(float defaultWeight, int32_t boneCount);
void GrannySetTrackMaskBoneWeight(GrannyTrackMask* mask, int32_t boneIndex, float weight);
// 0 for a bone out of range.
float GrannyGetTrackMaskBoneWeight(const GrannyTrackMask* mask, int32_t boneIndex);
// Sets the bone and its ancestors.
void GrannySetSkeletonTrackMaskChainUpwards(GrannyTrackMask* mask, const GrannySkeleton* skeleton,
                                            int32_t chainLeafBoneIndex, float weight);
// Sets the bone and its descendants.
void GrannySetSkeletonTrackMaskChainDownwards(GrannyTrackMask* mask, const GrannySkeleton* skeleton,
                                              int32_t chainRootBoneIndex, float weight);
void GrannyFreeTrackMask(GrannyTrackMask* mask);

// ---- Playback ---------------------------------------------------------------------------------

GrannyModelInstance* GrannyInstantiateModel(const GrannyFileModel* model);
// Frees the instance's controls too.
void GrannyFreeModelInstance(GrannyModelInstance* instance);
const GrannySkeleton* GrannyGetSourceSkeleton(const GrannyModelInstance* instance);

// Plays the animation's track group named after the instance's model, from `startTime` on the
// control's clock; without such a group the bones keep their rest transforms.
GrannyControl* GrannyPlayControlledAnimation(float startTime, const GrannyAnimation* animation,
                                             GrannyModelInstance* instance);
float GrannyGetControlLocalDuration(const GrannyControl* control);
// 0 plays forever; the count is kept for the caller, which drives the clock.
void GrannySetControlLoopCount(GrannyControl* control, int32_t loopCount);
int32_t GrannyGetControlLoopCount(const GrannyControl* control);
void GrannySetControlClock(GrannyControl* control, float seconds);
void GrannyFreeControl(GrannyControl* control);

// Samples bones [firstBone, firstBone + boneCount) at the control's clock minus its start time,
// clamped to 0..duration, into the local pose; the skeleton's later bones and bones without a
// track take their rest transforms. Keys are interpolated linearly (rotations by shortest-path
// normalised lerp). The allowed error has already chosen the caller's bone count; keys are exact,
// so it changes nothing else.
void GrannySampleSingleModelAnimationLOD(const GrannyModelInstance* instance, const GrannyControl* control,
                                         int32_t firstBone, int32_t boneCount, GrannyLocalPose* result,
                                         float allowedError);

// ---- Poses ------------------------------------------------------------------------------------

GrannyLocalPose* GrannyNewLocalPose(int32_t boneCount);
void GrannyFreeLocalPose(GrannyLocalPose* pose);
int32_t GrannyGetLocalPoseBoneCount(const GrannyLocalPose* pose);
// Null for a bone out of range.
GrannyTransform* GrannyGetLocalPoseTransform(GrannyLocalPose* pose, int32_t boneIndex);
void GrannyBuildRestLocalPose(const GrannySkeleton* skeleton, int32_t firstBone, int32_t boneCount,
                              GrannyLocalPose* result);

GrannyWorldPose* GrannyNewWorldPose(int32_t boneCount);
void GrannyFreeWorldPose(GrannyWorldPose* pose);
int32_t GrannyGetWorldPoseBoneCount(const GrannyWorldPose* pose);
// Builds bones [firstBone, firstBone + boneCount); bones outside [firstValidLocalBone,
// firstValidLocalBone + validLocalBoneCount) use their rest transforms. `offset4x4` (may be null)
// stands above the roots.
void GrannyBuildWorldPoseLOD(const GrannySkeleton* skeleton, int32_t firstBone, int32_t boneCount,
                             int32_t firstValidLocalBone, int32_t validLocalBoneCount, const GrannyLocalPose* localPose,
                             const float* offset4x4, GrannyWorldPose* result);
// The local transforms (without shear) that give the world pose, the roots below `offset4x4`.
void GrannyLocalPoseFromWorldPose(const GrannySkeleton* skeleton, GrannyLocalPose* result,
                                  const GrannyWorldPose* worldPose, const float* offset4x4, int32_t firstBone,
                                  int32_t boneCount);
// 16 floats; null for a bone out of range.
const float* GrannyGetWorldPose4x4(const GrannyWorldPose* pose, int32_t boneIndex);
// Bone-count matrices in one array.
const float* GrannyGetWorldPoseComposite4x4Array(const GrannyWorldPose* pose);

// ---- Blends (the result may be one of the inputs) ---------------------------------------------

// Every bone: translation and scale lerped by t, rotation by shortest-path normalised lerp.
void GrannyLinearBlend(GrannyLocalPose* result, const GrannyLocalPose* poseA, const GrannyLocalPose* poseB, float t);
// Adds the difference of the pose from the reference, scaled by the weight, to the result: the
// translation gains weight x (pose - reference), the rotation is pre-multiplied by
// slerp(identity, pose x reference^-1, weight); the scale stays.
void GrannyAdditiveBlend(GrannyLocalPose* result, const GrannyLocalPose* pose, const GrannyLocalPose* reference,
                         int32_t firstBone, int32_t boneCount, float weight);
// The same with weight x mask[bone].
void GrannyMaskedAdditiveBlend(GrannyLocalPose* result, const GrannyLocalPose* pose, const GrannyLocalPose* reference,
                               int32_t firstBone, int32_t boneCount, const GrannyTrackMask* mask, float weight);
// Blends each bone of the base toward the composite as the linear blend does, by
// t = weightNone + (weightAll - weightNone) x mask[bone].
void GrannyModulationCompositeLocalPose(GrannyLocalPose* base, float weightNone, float weightAll,
                                        const GrannyTrackMask* mask, const GrannyLocalPose* composite);

// ---- Camera -----------------------------------------------------------------------------------

// Right-handed; the camera looks down its -Z axis, Y up. The orientation is the quaternion or,
// with UseQuaternionOrientation false, the 3x3 column-major matrix.
struct GrannyCamera
{
    float FOVY;  // radians
    float NearClipPlane;
    float FarClipPlane;
    float Position[3];
    float Orientation[4];
    float OrientationMatrix[9];
    bool UseQuaternionOrientation;
    float PhysicalAspectRatio;  // width over height of the display's physical screen
    float ScreenAspectRatio;    // width over height of the screen in pixels
    float WindowAspectRatio;    // width over height of the window in pixels
    float AspectRatio;          // width over height of the projection
    float View4x4[16];          // world to camera
    float InverseView4x4[16];   // camera to world
    float Projection4x4[16];    // camera to clip space, z from -w (near) to w (far)
};

void GrannyInitializeDefaultCamera(GrannyCamera* camera);
// Aspect = physical x (window width / window height) / (screen width / screen height).
void GrannySetCameraAspectRatios(GrannyCamera* camera, float physicalAspectRatio, float screenWidth, float screenHeight,
                                 float windowWidth, float windowHeight);
void GrannyBuildCameraMatrices(GrannyCamera* camera);

// ---- Test hooks -------------------------------------------------------------------------------

// The handles alive now; a leak or a double free shows in them.
struct GrannyLiveCounts
{
    int32_t Files;
    int32_t MeshBindings;
    int32_t ModelInstances;
    int32_t Controls;
    int32_t LocalPoses;
    int32_t WorldPoses;
    int32_t TrackMasks;
};

GrannyLiveCounts GrannyGetLiveCounts();

}  // namespace vel
