/*
 * Builds in memory the demo models and animations, then turns them into file bytes. Model builders
 * fill a ModelFileContent with skeleton, textures, materials, meshes and finally a model that
 * refers to the earlier lists by index, so the order of insertion decides what an index means.
 * Animation builders sample a pose function per bone and key instead. BuildDemoModelContents pairs
 * the results with paths in a fixed order, and BuildDemoModelFiles passes them through
 * ModelFileWriter. Nothing here reads a clock, a file or a random source, so the same flag gives
 * the same contents on repeated calls.
 */
#include "Platform/Model/ModelDemoContent.h"

#include "Platform/Model/ModelFileWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace vel
{
namespace
{
using Vector3 = std::array<float, 3>;

constexpr float kDemoKeysPerSecond = 30.0f;
constexpr double kDemoPi = 3.14159265358979323846;
constexpr uint8_t kFullWeight = 255;

// Returns a unit quaternion as (x, y, z, w). The axis may have a length other than one, since it
// is divided out, but it must not be zero: the division would then give NaN. For 90 degrees about
// z, half is pi/4 and the result is about (0, 0, 0.707, 0.707).
std::array<float, 4> AxisAngle(const Vector3& axis, double degrees)
{
    // Half the angle in radians, which is why the divisor is 360 and not 180.
    double half = degrees * kDemoPi / 360.0;
    double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    double scale = std::sin(half) / length;
    return {static_cast<float>(axis[0] * scale), static_cast<float>(axis[1] * scale),
            static_cast<float>(axis[2] * scale), static_cast<float>(std::cos(half))};
}

ModelWriterTransform At(const Vector3& translation)
{
    ModelWriterTransform transform;
    transform.mTranslation = translation;
    return transform;
}

// The six faces of an axis-aligned box, counter-clockwise seen from outside (from inside when
// `inward`), every vertex fully weighted to one bone binding.
void AddBox(ModelWriterMesh& mesh, const Vector3& low, const Vector3& high, uint8_t binding, bool inward = false)
{
    const float kCornerUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int side = 0; side < 2; ++side)
        {
            // Taking u and v as the next two axes in cyclic order makes u cross v point along
            // +axis. The corners in kCornerUV therefore run counter-clockwise when seen from the
            // high side of that axis.
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            // Indices are 16 bits, so a mesh built here has to stay within 65536 vertices. A box
            // adds 24 vertices and 36 indices, so the second box of a mesh starts at vertex 24.
            uint16_t first = static_cast<uint16_t>(mesh.mVertices.size());
            for (const auto& corner : kCornerUV)
            {
                // Zero-initialising leaves the other weights at 0, so the 255 set below is the
                // vertex's whole weight.
                GrannySkinnedVertex vertex{};
                vertex.Position[axis] = side ? high[axis] : low[axis];
                vertex.Position[u] = corner[0] > 0.0f ? high[u] : low[u];
                vertex.Position[v] = corner[1] > 0.0f ? high[v] : low[v];
                vertex.BoneWeights[0] = kFullWeight;
                // This is a position in the mesh's mBindings, not a bone number in the skeleton.
                // In DemoFigure, binding 0 is Body, which is bone 1.
                vertex.BoneIndices[0] = binding;
                // The normal points out of the box for inward boxes too; `inward` changes the
                // winding and nothing else.
                vertex.Normal[axis] = side ? 1.0f : -1.0f;
                vertex.UV[0] = corner[0];
                vertex.UV[1] = corner[1];
                mesh.mVertices.push_back(vertex);
            }
            const uint16_t kFront[6] = {0, 1, 2, 0, 2, 3};
            const uint16_t kBack[6] = {0, 2, 1, 0, 3, 2};
            // The low side is seen from the opposite direction, so it needs the reversed order,
            // and `inward` swaps the two once more. A high side with inward set gives true !=
            // true, hence kBack.
            for (uint16_t corner : (side != 0) != inward ? kFront : kBack)
                mesh.mIndices.push_back(static_cast<uint16_t>(first + corner));
        }
    }
}

// Moves a model-space box into the bone's own space by subtracting the bone's rest position. That
// position must be in model space, not relative to the parent: Head passes y = 40, so its box from
// 36 to 46 becomes -4 to 6. A subtraction is enough because the rests used here are built from
// translations without rotation.
ModelWriterBinding BindingAround(const std::string& bone, const Vector3& low, const Vector3& high,
                                 const Vector3& boneRestPosition)
{
    ModelWriterBinding binding;
    binding.mBoneName = bone;
    for (int i = 0; i < 3; ++i)
    {
        binding.mMin[i] = low[i] - boneRestPosition[i];
        binding.mMax[i] = high[i] - boneRestPosition[i];
    }
    return binding;
}

// Flattens the pixels in the given order, four bytes each, so a 4x4 image becomes 64 bytes. The
// caller supplies width times height pixels; the count is not checked here.
std::vector<uint8_t> RgbaImage(const std::vector<std::array<uint8_t, 4>>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const auto& pixel : pixels)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

// A mesh's material names a map whose material holds the texture.
void AddTexturedMaterial(ModelFileContent& content, ModelWriterTexture texture)
{
    // Both indices are read before their push_back, so they name the element about to be added. On
    // an empty content the texture is 0, the material holding it is 0 and the material that maps
    // to it is 1, which is why the textured meshes below use material 1.
    uint32_t textureIndex = static_cast<uint32_t>(content.mTextures.size());
    content.mTextures.push_back(std::move(texture));
    uint32_t mapMaterial = static_cast<uint32_t>(content.mMaterials.size());
    content.mMaterials.push_back(ModelWriterMaterial{{}, static_cast<int32_t>(textureIndex)});
    content.mMaterials.push_back(ModelWriterMaterial{{mapMaterial}, -1});
}

ModelFileContent BlankMesh()
{
    ModelFileContent content;
    // The parent index -1 marks a root bone; other bones give the position of their parent in the
    // same list.
    content.mSkeletons.push_back(ModelWriterSkeleton{"Blank_Mesh", {ModelWriterBone{"Root", -1, 0.0f, {}}}});
    ModelWriterMesh quad;
    quad.mName = "Blank_Mesh";
    const float kQuadCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& corner : kQuadCorners)
    {
        GrannySkinnedVertex vertex{};
        vertex.Position[0] = corner[0];
        vertex.Position[1] = corner[1];
        vertex.BoneWeights[0] = kFullWeight;
        vertex.Normal[2] = 1.0f;
        // Maps a corner coordinate from -1..1 to 0..1: -1 gives 0 and 1 gives 1.
        vertex.UV[0] = (corner[0] + 1.0f) * 0.5f;
        vertex.UV[1] = (corner[1] + 1.0f) * 0.5f;
        quad.mVertices.push_back(vertex);
    }
    quad.mIndices = {0, 1, 2, 0, 2, 3};
    quad.mBindings.push_back(BindingAround("Root", {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    content.mMeshes.push_back(std::move(quad));
    // The model names its skeleton and meshes by position in the content's lists, here skeleton 0
    // and mesh 0.
    content.mModels.push_back(ModelWriterModel{"Blank_Mesh", 0, {0}});
    return content;
}

// The figure's rest: Root at the origin, Body 20 above it, Head 20 above Body, Hand at Body's side.
const Vector3 kBodyRest{0.0f, 20.0f, 0.0f};
// Relative to Body, as rest transforms are given in the parent's space, so Head stands at y = 40
// in the model.
const Vector3 kHeadRest{0.0f, 20.0f, 0.0f};
// Also relative to Body, which puts Hand at (12, 30, 0) in the model.
const Vector3 kHandRest{12.0f, 10.0f, 0.0f};
// The order is the bone numbering used throughout the figure's code: it must match the skeleton in
// DemoFigure, kRests in FigureRest and the bone tests in the pose functions.
const char* const kFigureBones[4] = {"Root", "Body", "Head", "Hand"};

ModelFileContent DemoFigure()
{
    ModelFileContent content;
    content.mSkeletons.push_back(ModelWriterSkeleton{
        "DemoFigure",
        {ModelWriterBone{"Root", -1, 8.0f, {}}, ModelWriterBone{"Body", 0, 4.0f, At(kBodyRest)},
         ModelWriterBone{"Head", 1, 2.0f, At(kHeadRest)}, ModelWriterBone{"Hand", 1, 1.0f, At(kHandRest)}}});
    // Model-space positions, found by adding the rests down the chain from Root. They feed
    // BindingAround and must be changed together with kBodyRest and kHeadRest.
    const Vector3 bodyWorld{0.0f, 20.0f, 0.0f};
    const Vector3 headWorld{0.0f, 40.0f, 0.0f};
    const Vector3 bodyLow{-6.0f, 8.0f, -4.0f}, bodyHigh{6.0f, 36.0f, 4.0f};
    const Vector3 headLow{-4.0f, 36.0f, -4.0f}, headHigh{4.0f, 46.0f, 4.0f};

    ModelWriterTexture texture;
    texture.mFromFileName = "Art/DemoFigure_Diffuse.tga";
    texture.mWidth = 4;
    texture.mHeight = 4;
    texture.mHasAlpha = true;
    std::vector<std::array<uint8_t, 4>> pixels;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            bool light = (x + y) % 2 == 0;
            // One corner pixel is fully transparent, so the texture has alpha that differs between
            // pixels. At (3, 0) the sum is odd, so it is one of the dark squares.
            uint8_t alpha = (x == 3 && y == 0) ? 0 : 255;
            pixels.push_back(light ? std::array<uint8_t, 4>{240, 220, 180, alpha}
                                   : std::array<uint8_t, 4>{200, 60, 40, alpha});
        }
    }
    texture.mImages = {{RgbaImage(pixels)}};
    AddTexturedMaterial(content, std::move(texture));

    // The outline is a grown copy turned inside out: culled on its near side, it shows only as a
    // rim around the figure.
    auto figureMesh = [&](const char* name, float grow, bool textured, bool inward) {
        ModelWriterMesh mesh;
        mesh.mName = name;
        Vector3 growLow{-grow, -grow, -grow};
        Vector3 bl{bodyLow[0] + growLow[0], bodyLow[1] + growLow[1], bodyLow[2] + growLow[2]};
        Vector3 bh{bodyHigh[0] + grow, bodyHigh[1] + grow, bodyHigh[2] + grow};
        Vector3 hl{headLow[0] + growLow[0], headLow[1] + growLow[1], headLow[2] + growLow[2]};
        Vector3 hh{headHigh[0] + grow, headHigh[1] + grow, headHigh[2] + grow};
        AddBox(mesh, bl, bh, 0, inward);
        AddBox(mesh, hl, hh, 1, inward);
        mesh.mBindings = {BindingAround("Body", bl, bh, bodyWorld), BindingAround("Head", hl, hh, headWorld)};
        if (textured)
            mesh.mMaterials = {1};
        content.mMeshes.push_back(std::move(mesh));
    };
    // The order of these three calls fixes the mesh indices 0, 1 and 2 that the model lists below.
    figureMesh("DemoFigure_Body", 0.0f, true, false);
    figureMesh("DemoFigure_Outline", 0.5f, false, true);
    figureMesh("DemoFigure_ShadowMesh", 0.0f, false, false);
    content.mModels.push_back(ModelWriterModel{"DemoFigure", 0, {0, 1, 2}});
    return content;
}

ModelFileContent DemoLantern()
{
    ModelFileContent content;
    // LanternTip rests at the centre of the box's top face. No vertex or binding uses it; it only
    // marks a place.
    content.mSkeletons.push_back(ModelWriterSkeleton{"DemoLantern",
                                                     {ModelWriterBone{"LanternRoot", -1, 2.0f, {}},
                                                      ModelWriterBone{"LanternTip", 0, 1.0f, At({0.0f, 8.0f, 0.0f})}}});
    ModelWriterTexture texture;
    texture.mFromFileName = "Art/DemoLantern_Diffuse.tga";
    texture.mWidth = 2;
    texture.mHeight = 2;
    texture.mHasAlpha = true;
    texture.mImages = {{RgbaImage({{255, 200, 80, 255}, {255, 160, 40, 255}, {255, 160, 40, 255}, {90, 60, 30, 128}})}};
    AddTexturedMaterial(content, std::move(texture));
    ModelWriterMesh mesh;
    mesh.mName = "DemoLantern_Body";
    const Vector3 low{-2.0f, 0.0f, -2.0f}, high{2.0f, 8.0f, 2.0f};
    AddBox(mesh, low, high, 0);
    mesh.mBindings = {BindingAround("LanternRoot", low, high, {0.0f, 0.0f, 0.0f})};
    mesh.mMaterials = {1};
    content.mMeshes.push_back(std::move(mesh));
    content.mModels.push_back(ModelWriterModel{"DemoLantern", 0, {0}});
    return content;
}

// One animation of the figure: every bone's transform at time t, sampled every 1/30 s.
using FigurePose = std::function<ModelWriterTransform(int bone, double t)>;

// Samples `pose` for the four bones in kFigureBones order and stores one track per bone, including
// bones that do not move. The pose function is called only during this call, so it may hold
// references to things that live just that long.
ModelFileContent FigureAnimation(const std::string& name, float duration, const FigurePose& pose)
{
    ModelWriterAnimation animation;
    animation.mName = name;
    animation.mDuration = duration;
    animation.mTimeStep = 1.0f / kDemoKeysPerSecond;
    ModelWriterTrackGroup group;
    group.mName = "DemoFigure";
    // The extra key covers the end of the clip as well as its start: 2 s gives 61 keys and 1 s
    // gives 31. Rounding keeps a product slightly below a whole number from losing a key.
    int keyCount = static_cast<int>(std::lround(duration * kDemoKeysPerSecond)) + 1;
    for (int bone = 0; bone < 4; ++bone)
    {
        ModelWriterTrack track;
        track.mBoneName = kFigureBones[bone];
        // Each time is computed from the key number rather than by adding steps, so rounding
        // errors do not build up along the clip.
        for (int key = 0; key < keyCount; ++key)
            track.mKeys.push_back(pose(bone, key / double(kDemoKeysPerSecond)));
        group.mTracks.push_back(std::move(track));
    }
    animation.mGroups.push_back(std::move(group));
    ModelFileContent content;
    content.mAnimations.push_back(std::move(animation));
    return content;
}

// Gives the transform in the parent's space. The pose functions start from it and change what
// moves, so a bone they do not mention keeps its rest. `bone` must be 0 to 3.
ModelWriterTransform FigureRest(int bone)
{
    const Vector3 kRests[4] = {{0.0f, 0.0f, 0.0f}, kBodyRest, kHeadRest, kHandRest};
    return At(kRests[bone]);
}

// A sine that is 0 at the start and completes one cycle per period. The clips using it last
// exactly one period, so their first and last keys agree, up to rounding, and they can loop
// without a jump.
double Wave(double t, double period)
{
    return std::sin(2.0 * kDemoPi * t / period);
}

// Body rises and sinks by 0.5 and Head nods by 3 degrees, both over 2 s. At t = 0.5 the wave is at
// its peak, so Body is at y = 20.5; Head and Hand move with it as its children.
ModelWriterTransform IdlePose(int bone, double t)
{
    ModelWriterTransform transform = FigureRest(bone);
    if (bone == 1)
        transform.mTranslation[1] += static_cast<float>(0.5 * Wave(t, 2.0));
    if (bone == 2)
        transform.mRotation = AxisAngle({1.0f, 0.0f, 0.0f}, 3.0 * Wave(t, 2.0));
    return transform;
}

// The walk in place; `lean` tilts the body that many degrees toward the ground direction (x, z).
ModelWriterTransform WalkPose(int bone, double t, float directionX, float directionZ, double lean)
{
    ModelWriterTransform transform = FigureRest(bone);
    // The absolute value turns one sine cycle into two hops per second, highest at 0.25 and 0.75
    // s. Plain assignment works since Root rests at height 0.
    if (bone == 0)
        transform.mTranslation[1] = static_cast<float>(0.8 * std::fabs(Wave(t, 1.0)));
    if (bone == 1)
    {
        auto sway = AxisAngle({0.0f, 1.0f, 0.0f}, 6.0 * Wave(t, 1.0));
        transform.mRotation = sway;
        // The plain walk passes a zero direction with a zero lean. That would give AxisAngle an
        // axis of length zero, so the tilt must be skipped here.
        if (lean != 0.0)
        {
            // A turn about (up x direction) tilts up toward the direction.
            auto tilt = AxisAngle({directionZ, 0.0f, -directionX}, lean);
            // The quaternion product tilt * sway: the sway is applied first and the tilt after it,
            // in the parent's space. Swapping the factors would let the lean direction swing along
            // with the sway.
            transform.mRotation = {tilt[3] * sway[0] + tilt[0] * sway[3] + tilt[1] * sway[2] - tilt[2] * sway[1],
                                   tilt[3] * sway[1] - tilt[0] * sway[2] + tilt[1] * sway[3] + tilt[2] * sway[0],
                                   tilt[3] * sway[2] + tilt[0] * sway[1] - tilt[1] * sway[0] + tilt[2] * sway[3],
                                   tilt[3] * sway[3] - tilt[0] * sway[0] - tilt[1] * sway[1] - tilt[2] * sway[2]};
        }
    }
    if (bone == 3)
        transform.mRotation = AxisAngle({1.0f, 0.0f, 0.0f}, 25.0 * Wave(t, 1.0));
    return transform;
}

// Facing +z, the figure's left is +x: a lean to the left turns about z by a negative angle.
ModelWriterTransform LeanPose(int bone, double t, double degrees)
{
    ModelWriterTransform transform = FigureRest(bone);
    // The lean grows evenly over the first half second and then holds. With -12 degrees it is -6
    // at t = 0.25 and -12 from t = 0.5 on.
    if (bone == 1)
        transform.mRotation = AxisAngle({0.0f, 0.0f, 1.0f}, degrees * std::min(1.0, t / 0.5));
    return transform;
}

// One entry of the table below; the name becomes the end of the animation's name and of its file
// name, so renaming an entry renames a file.
struct WalkDirection
{
    const char* mName;
    float mX;  // the direction's first component, along x
    float mY;  // its second, along z
};

// The compass of the locomotion blend.
const WalkDirection kWalkDirections[8] = {
    {"North", 1.0f, 0.0f},          {"South", -1.0f, 0.0f},          {"East", 0.0f, 1.0f},
    {"West", 0.0f, -1.0f},          {"NorthWest", 0.707f, -0.707f},  {"NorthEast", 0.707f, 0.707f},
    {"SouthEast", -0.707f, 0.707f}, {"SouthWest", -0.707f, -0.707f},
};

ModelFileContent Chain()
{
    ModelFileContent content;
    content.mSkeletons.push_back(ModelWriterSkeleton{
        "Chain", {ModelWriterBone{"Root", -1, 2.0f, {}}, ModelWriterBone{"Tip", 0, 1.0f, At({0.0f, 10.0f, 0.0f})}}});
    ModelWriterMesh mesh;
    mesh.mName = "Chain_Mesh";
    const Vector3 rootLow{-0.5f, 0.0f, -0.5f}, rootHigh{0.5f, 10.0f, 0.5f};
    const Vector3 tipLow{-0.5f, 10.0f, -0.5f}, tipHigh{0.5f, 12.0f, 0.5f};
    // The boxes meet at y = 10, where Tip rests. The binding numbers 0 and 1 follow the order of
    // mBindings below.
    AddBox(mesh, rootLow, rootHigh, 0);
    AddBox(mesh, tipLow, tipHigh, 1);
    mesh.mBindings = {BindingAround("Root", rootLow, rootHigh, {0.0f, 0.0f, 0.0f}),
                      BindingAround("Tip", tipLow, tipHigh, {0.0f, 10.0f, 0.0f})};
    content.mMeshes.push_back(std::move(mesh));
    content.mModels.push_back(ModelWriterModel{"Chain", 0, {0}});
    return content;
}

ModelFileContent ChainTurn()
{
    ModelWriterTransform turned;
    turned.mRotation = AxisAngle({0.0f, 0.0f, 1.0f}, 90.0);
    // One track with two keys and a step equal to the duration, so the keys fall at 0 and 1 s. Tip
    // has no track of its own.
    ModelWriterAnimation animation{"Chain_Turn", 1.0f, 1.0f, {{"Chain", {{"Root", {ModelWriterTransform{}, turned}}}}}};
    ModelFileContent content;
    content.mAnimations.push_back(std::move(animation));
    return content;
}
}  // namespace

// Returns 16 entries, or 18 with the chain, whose two come last so that the first 16 are the same
// either way.
std::vector<ModelDemoContent> BuildDemoModelContents(bool withChain)
{
    std::vector<ModelDemoContent> files;
    auto add = [&files](const std::string& path, ModelFileContent content) {
        files.push_back(ModelDemoContent{path, std::move(content)});
    };
    add("Prop/Blank/Blank_Mesh.gr2", BlankMesh());
    add("Demo/DemoFigure.gr2", DemoFigure());
    add("Demo/DemoLantern.gr2", DemoLantern());
    add("Demo/DemoFigure_Idle.gr2", FigureAnimation("DemoFigure_Idle", 2.0f, IdlePose));
    add("Demo/DemoFigure_Walk.gr2", FigureAnimation("DemoFigure_Walk", 1.0f, [](int bone, double t) {
            return WalkPose(bone, t, 0.0f, 0.0f, 0.0);
        }));
    for (const WalkDirection& direction : kWalkDirections)
    {
        std::string name = std::string("DemoFigure_Walk") + direction.mName;
        // Capturing by reference works because the table is static and FigureAnimation has
        // finished sampling when it returns.
        add("Demo/" + name + ".gr2", FigureAnimation(name, 1.0f, [&direction](int bone, double t) {
                return WalkPose(bone, t, direction.mX, direction.mY, 8.0);
            }));
    }
    // Holds the rest pose for 1 s, still with 31 keys per bone.
    add("Demo/DemoFigure_Standing.gr2",
        FigureAnimation("DemoFigure_Standing", 1.0f, [](int bone, double) { return FigureRest(bone); }));
    add("Demo/DemoFigure_LeanLeft.gr2",
        FigureAnimation("DemoFigure_LeanLeft", 1.0f, [](int bone, double t) { return LeanPose(bone, t, -12.0); }));
    add("Demo/DemoFigure_LeanRight.gr2",
        FigureAnimation("DemoFigure_LeanRight", 1.0f, [](int bone, double t) { return LeanPose(bone, t, 12.0); }));
    if (withChain)
    {
        add("Test/Chain.gr2", Chain());
        add("Test/Chain_Turn.gr2", ChainTurn());
    }
    return files;
}

std::vector<ModelDemoFile> BuildDemoModelFiles(bool withChain)
{
    std::vector<ModelDemoFile> files;
    for (const ModelDemoContent& content : BuildDemoModelContents(withChain))
        files.push_back(ModelDemoFile{content.mPath, ModelFileWriter::Write(content.mContent)});
    return files;
}

// Folders are dropped, so "Demo/DemoFigure.gr2" becomes "_Optimized/DemoFigure.gr2.lz4". Two files
// of the same name in different folders would share one optimized path, so file names must be
// unique across folders. A path without a slash is taken whole.
std::string OptimizedModelPath(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return "_Optimized/" + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".lz4";
}

}  // namespace vel
