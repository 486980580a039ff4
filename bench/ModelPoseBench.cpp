// Posing speed of the model runtime beside Irrlicht's skinned mesh, in one program on the same
// skeleton and keys: 64 bones in a binary tree, a 2-second animation with keys every 1/30 s on
// every bone (translation, rotation, scale). An item is one posed instance; each iteration poses
// 200 instances, each at its own time.
//   ModelPoseLayer      GrannySampleSingleModelAnimationLOD of every bone into the instance's local
//                       pose, then GrannyBuildWorldPoseLOD, which fills the world and composite
//                       matrices
//   ModelPoseIrrlicht   ISkinnedMesh::animateMesh at the instance's frame (the joints' local
//                       matrices from the keys), then skinMesh on the mesh without vertices, which
//                       builds the global and skinning matrices (Irrlicht's instances share one mesh)
// Irrlicht runs on its null video driver; nothing is drawn.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cmath>
#include <vector>

namespace
{
using namespace vel;

// Describes one animated skeleton through a few small functions and feeds it to two runtimes.
// BoneRest, BoneKey and ParentOf are the shared source: PoseFile turns them into a model file in
// memory for the first benchmark, while the second adds them to an Irrlicht mesh joint by joint.
// InstanceTime gives both the same sequence of times, so a given iteration poses the same moments
// on either side. Building and freeing stay outside the timed loops.
constexpr int kPoseBones = 64;
constexpr int kPoseInstances = 200;
constexpr float kPoseDuration = 2.0f;
constexpr float kPoseKeysPerSecond = 30.0f;
// Two seconds at 30 keys a second, plus one so that there is a key at both ends: 0 to 60. It is
// written out by hand and must follow any change of duration or rate.
constexpr int kPoseKeys = 61;
constexpr double kPosePi = 3.14159265358979323846;

// Returns a quaternion in x, y, z, w order. Dividing the sine by the length normalises the axis,
// which therefore must not be zero; BoneKey passes y = 1, so its length is at least 1. Dividing by
// 360 instead of 180 gives the half angle: 30 degrees about (0, 1, 0) becomes about (0, 0.259, 0,
// 0.966).
std::array<float, 4> TurnAbout(float x, float y, float z, double degrees)
{
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    double half = degrees * kPosePi / 360.0;
    double s = std::sin(half) / length;
    return {float(x * s), float(y * s), float(z * s), float(std::cos(half))};
}

ModelWriterTransform BoneRest(int bone)
{
    ModelWriterTransform rest;
    // The children of bone b are 2b + 1, which is odd, and 2b + 2, which is even, so siblings go
    // to opposite sides of their parent.
    rest.mTranslation = {bone % 2 ? 2.0f : -2.0f, 5.0f, 0.0f};
    return rest;
}

// Every wave here has a period of 2 seconds, so key 60 matches key 0 up to rounding and the
// animation closes on itself. Bone 0 at key 15 is at t = 0.5: its height is 5.5, its turn 30
// degrees and its scale 1.
ModelWriterTransform BoneKey(int bone, int key)
{
    double t = key / double(kPoseKeysPerSecond);
    ModelWriterTransform transform = BoneRest(bone);
    // The wave is added to the rest offset, so a key holds the bone's whole local translation and
    // not a difference from rest. The bone number shifts the phase, which keeps the bones from
    // moving in step.
    transform.mTranslation[1] += float(0.5 * std::sin(2.0 * kPosePi * t / kPoseDuration + bone));
    transform.mRotation = TurnAbout(float(bone % 3), 1.0f, float(bone % 5), 30.0 * std::sin(kPosePi * t + bone * 0.1));
    float scale = float(1.0 + 0.1 * std::cos(kPosePi * t));
    transform.mScale = {scale, scale, scale};
    return transform;
}

int ParentOf(int bone)
{
    // Bones 1 and 2 hang from 0, and bone 63 from 31. A parent's index is always below its
    // child's, which lets the skeleton be built in index order.
    return bone == 0 ? -1 : (bone - 1) / 2;
}

std::vector<uint8_t> PoseFile()
{
    ModelFileContent content;
    ModelWriterSkeleton skeleton{"Posed", {}};
    ModelWriterTrackGroup group{"Posed", {}};
    for (int bone = 0; bone < kPoseBones; ++bone)
    {
        std::string name = "Bone" + std::to_string(bone);
        skeleton.mBones.push_back(ModelWriterBone{name, ParentOf(bone), float(kPoseBones - bone), BoneRest(bone)});
        // A track bears its bone's name, as the track group bears the model's name; keep these
        // pairs equal when renaming.
        ModelWriterTrack track{name, {}};
        for (int key = 0; key < kPoseKeys; ++key)
            track.mKeys.push_back(BoneKey(bone, key));
        group.mTracks.push_back(std::move(track));
    }
    content.mSkeletons.push_back(std::move(skeleton));
    content.mModels.push_back(ModelWriterModel{"Posed", 0, {}});
    content.mAnimations.push_back(ModelWriterAnimation{"Move", kPoseDuration, 1.0f / kPoseKeysPerSecond, {group}});
    return ModelFileWriter::Write(content);
}

// Each instance runs at its own offset into the animation.
float InstanceTime(int instance, float phase)
{
    // The offsets run past the duration, so the sum is wrapped into 0 up to but not including 2:
    // instance 199 at phase 0 gives 2.7263, hence 0.7263. Instance 1 lands at 0.0137, between keys
    // 0 and 1, so it needs interpolation.
    return std::fmod(phase + instance * 0.0137f, kPoseDuration);
}

void ModelPoseLayer(benchmark::State& state)
{
    // Stays in scope until after the file is freed, so it does not matter whether the file refers
    // to these bytes.
    std::vector<uint8_t> bytes = PoseFile();
    GrannyFile* file = GrannyReadEntireFileFromMemory(int32_t(bytes.size()), bytes.data());
    GrannyFileInfo* info = GrannyGetFileInfo(file);
    // Reached through the file, like the model and the animation, so the file has to outlive every
    // use of them.
    const GrannySkeleton* skeleton = info->Models[0]->Skeleton;
    struct Posed
    {
        GrannyModelInstance* mInstance;
        GrannyControl* mControl;
        GrannyLocalPose* mLocal;
        GrannyWorldPose* mWorld;
    };
    std::vector<Posed> instances;
    for (int i = 0; i < kPoseInstances; ++i)
    {
        GrannyModelInstance* instance = GrannyInstantiateModel(info->Models[0]);
        // Each instance gets its own control and pose buffers, with room for all 64 bones.
        instances.push_back(Posed{instance, GrannyPlayControlledAnimation(0.0f, info->Animations[0], instance),
                                  GrannyNewLocalPose(kPoseBones), GrannyNewWorldPose(kPoseBones)});
    }
    float phase = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < kPoseInstances; ++i)
        {
            Posed& posed = instances[size_t(i)];
            // The order matters: the clock picks the time, sampling at that time fills the local
            // pose, and the world pose is built from that local pose.
            GrannySetControlClock(posed.mControl, InstanceTime(i, phase));
            GrannySampleSingleModelAnimationLOD(posed.mInstance, posed.mControl, 0, kPoseBones, posed.mLocal, 0.0f);
            GrannyBuildWorldPoseLOD(skeleton, 0, kPoseBones, 0, kPoseBones, posed.mLocal, nullptr, posed.mWorld);
            // Reads the first float of the last bone's matrix, at 16 * 63 = 1008, so the result
            // counts as used.
            benchmark::DoNotOptimize(GrannyGetWorldPoseComposite4x4Array(posed.mWorld)[16 * (kPoseBones - 1)]);
        }
        phase += 1.0f / 60.0f;
    }
    state.SetItemsProcessed(state.iterations() * kPoseInstances);
    // Poses and instances go first and the file last, since the instances were made from its
    // model.
    for (Posed& posed : instances)
    {
        GrannyFreeWorldPose(posed.mWorld);
        GrannyFreeLocalPose(posed.mLocal);
        GrannyFreeModelInstance(posed.mInstance);
    }
    GrannyFreeFile(file);
}

void ModelPoseIrrlicht(benchmark::State& state)
{
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    irr::scene::ISkinnedMesh* mesh = device->getSceneManager()->createSkinnedMesh();
    std::vector<irr::scene::ISkinnedMesh::SJoint*> joints;
    for (int bone = 0; bone < kPoseBones; ++bone)
    {
        // The parent's joint is already in the list because its index is lower; the root has none.
        irr::scene::ISkinnedMesh::SJoint* joint = mesh->addJoint(bone == 0 ? nullptr : joints[size_t(ParentOf(bone))]);
        joint->Name = ("Bone" + std::to_string(bone)).c_str();
        const auto& rest = BoneRest(bone).mTranslation;
        joint->LocalMatrix.setTranslation(irr::core::vector3df(rest[0], rest[1], rest[2]));
        for (int key = 0; key < kPoseKeys; ++key)
        {
            ModelWriterTransform transform = BoneKey(bone, key);
            irr::scene::ISkinnedMesh::SPositionKey* position = mesh->addPositionKey(joint);
            // Keys are placed by frame number, 0 to 60, not by seconds.
            position->frame = float(key);
            position->position.set(transform.mTranslation[0], transform.mTranslation[1], transform.mTranslation[2]);
            irr::scene::ISkinnedMesh::SRotationKey* rotation = mesh->addRotationKey(joint);
            rotation->frame = float(key);
            rotation->rotation.set(transform.mRotation[0], transform.mRotation[1], transform.mRotation[2],
                                   transform.mRotation[3]);
            irr::scene::ISkinnedMesh::SScaleKey* scale = mesh->addScaleKey(joint);
            scale->frame = float(key);
            scale->scale.set(transform.mScale[0], transform.mScale[1], transform.mScale[2]);
        }
        joints.push_back(joint);
    }
    mesh->setAnimationSpeed(kPoseKeysPerSecond);
    // Has to follow the last joint and key, because Irrlicht prepares the mesh for animation from
    // what has been added by then.
    mesh->finalize();
    float phase = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < kPoseInstances; ++i)
        {
            // Converts seconds to frames: 0.5 s is frame 15, and the wrapped time keeps the frame
            // below 60. A blend of 1 takes the new pose entirely, which matters because the
            // previous instance's pose is still in the shared mesh.
            mesh->animateMesh(InstanceTime(i, phase) * kPoseKeysPerSecond, 1.0f);
            mesh->skinMesh();
            // Element 12 is the x translation of the last joint's global matrix.
            benchmark::DoNotOptimize(joints.back()->GlobalAnimatedMatrix[12]);
        }
        phase += 1.0f / 60.0f;
    }
    state.SetItemsProcessed(state.iterations() * kPoseInstances);
    // The mesh came from a create call, so this function owns a reference and must drop it, as it
    // does the device.
    mesh->drop();
    device->drop();
}
}  // namespace

BENCHMARK(ModelPoseLayer);
BENCHMARK(ModelPoseIrrlicht);
