/*
 * Builds a crowd of animated figures on one shared skinned mesh and moves them on a millisecond
 * clock of its own. The constructor turns bones into joints, adds the keys, finalizes the mesh and
 * only then makes the nodes that play it. Step poses the joints and advances the scene, and Probe
 * reads a position that results. They share State, whose device keeps the scene alive until the
 * destructor.
 */
#include "Support/ModelAnimationIrrlicht.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace vel::bench
{

namespace
{

// A unit box around the joint's origin, every vertex fully weighted to the joint.
void AddJointBox(irr::scene::ISkinnedMesh* mesh, irr::scene::ISkinnedMesh::SJoint* joint)
{
    irr::scene::SSkinMeshBuffer* buffer = mesh->addMeshBuffer();
    const irr::u32 first = buffer->Vertices_Standard.size();
    for (int corner = 0; corner < 8; ++corner)
    {
        irr::video::S3DVertex vertex;
        // The three bits of corner pick the signs of x, y and z: corner 5 (binary 101) gives (1,
        // -1, 1). The face table below relies on this numbering.
        vertex.Pos.set((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        vertex.Color = irr::video::SColor(255, 255, 255, 255);
        buffer->Vertices_Standard.push_back(vertex);
        irr::scene::ISkinnedMesh::SWeight* weight = mesh->addWeight(joint);
        // addMeshBuffer appends, so the buffer just made is the last one: with three in the mesh
        // its id is 2. vertex_id counts within that buffer, not across the mesh.
        weight->buffer_id = irr::u16(mesh->getMeshBuffers().size() - 1);
        weight->vertex_id = first + irr::u32(corner);
        weight->strength = 1.0f;
    }
    const irr::u16 faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (irr::u16 index : faces)
        buffer->Indices.push_back(irr::u16(first + index));
    buffer->recalculateBoundingBox();
}

}  // namespace

struct IrrlichtFigureScene::State
{
    irr::IrrlichtDevice* mDevice = nullptr;
    irr::scene::ISkinnedMesh* mMesh = nullptr;
    // Not owned: the scene manager holds these nodes and the cubes in mHeld, so the pointers die
    // with the device.
    std::vector<irr::scene::IAnimatedMeshSceneNode*> mNodes;
    std::vector<irr::scene::ISceneNode*> mHeld;
    irr::u32 mTimeMs = 1;
    float mCarry = 0.0f;
};

IrrlichtFigureScene::IrrlichtFigureScene(const ModelWriterSkeleton& skeleton, const ModelWriterAnimation& animation,
                                         const std::string& holdJoint, int nodes)
    : mState(std::make_unique<State>())
{
    State& state = *mState;
    state.mDevice = irr::createDevice(irr::video::EDT_NULL);
    irr::scene::ISceneManager* scene = state.mDevice->getSceneManager();
    state.mMesh = scene->createSkinnedMesh();
    std::vector<irr::scene::ISkinnedMesh::SJoint*> joints;
    for (const ModelWriterBone& bone : skeleton.mBones)
    {
        // Bones must come parent first, because the parent's joint is looked up among those
        // already made. A negative parent makes a root.
        irr::scene::ISkinnedMesh::SJoint* joint =
            state.mMesh->addJoint(bone.mParent < 0 ? nullptr : joints[size_t(bone.mParent)]);
        joint->Name = bone.mName.c_str();
        const auto& rest = bone.mRest.mTranslation;
        joint->LocalMatrix.setTranslation(irr::core::vector3df(rest[0], rest[1], rest[2]));
        joints.push_back(joint);
        AddJointBox(state.mMesh, joint);
    }
    for (const ModelWriterTrackGroup& group : animation.mGroups)
    {
        for (const ModelWriterTrack& track : group.mTracks)
        {
            irr::scene::ISkinnedMesh::SJoint* joint = nullptr;
            for (size_t bone = 0; bone < skeleton.mBones.size(); ++bone)
            {
                // The search runs to the end, so if two bones share a name the last one gets the
                // track.
                if (skeleton.mBones[bone].mName == track.mBoneName)
                    joint = joints[bone];
            }
            // A track for a bone the skeleton lacks is left out.
            if (joint == nullptr)
                continue;
            for (size_t key = 0; key < track.mKeys.size(); ++key)
            {
                const ModelWriterTransform& transform = track.mKeys[key];
                irr::scene::ISkinnedMesh::SPositionKey* position = state.mMesh->addPositionKey(joint);
                // Keys are numbered, not timed: key 12 sits at frame 12, and the playing speed set
                // below turns frames into seconds.
                position->frame = float(key);
                position->position.set(transform.mTranslation[0], transform.mTranslation[1], transform.mTranslation[2]);
                irr::scene::ISkinnedMesh::SRotationKey* rotation = state.mMesh->addRotationKey(joint);
                rotation->frame = float(key);
                rotation->rotation.set(transform.mRotation[0], transform.mRotation[1], transform.mRotation[2],
                                       transform.mRotation[3]);
                irr::scene::ISkinnedMesh::SScaleKey* scale = state.mMesh->addScaleKey(joint);
                scale->frame = float(key);
                scale->scale.set(transform.mScale[0], transform.mScale[1], transform.mScale[2]);
            }
        }
    }
    // One frame lasts one time step, so a step of 0.04 s gives 25 frames per second. Zero or a
    // negative step falls back to 30, which also avoids a division by zero.
    state.mMesh->setAnimationSpeed(animation.mTimeStep > 0.0f ? 1.0f / animation.mTimeStep : 30.0f);
    // Has to follow the last joint, weight and key, and precede the nodes, as it prepares the mesh
    // for animation.
    state.mMesh->finalize();
    for (int i = 0; i < nodes; ++i)
    {
        irr::scene::IAnimatedMeshSceneNode* node = scene->addAnimatedMeshSceneNode(state.mMesh);
        // Rows of 20, 40 units apart: node 23 stands at x 120, z 40.
        node->setPosition(irr::core::vector3df(float(i % 20) * 40.0f, 0.0f, float(i / 20) * 40.0f));
        // In this mode the joint nodes drive the mesh, and they are posed by animateJoints, which
        // Step therefore calls itself.
        node->setJointMode(irr::scene::EJUOR_CONTROL);
        node->setCurrentFrame(float(i % 30));
        irr::scene::IBoneSceneNode* hand = node->getJointNode(holdJoint.c_str());
        // Without a joint of that name the cube hangs from the figure's own node.
        irr::scene::ISceneNode* parent = node;
        if (hand != nullptr)
            parent = hand;
        irr::scene::ISceneNode* held = scene->addCubeSceneNode(4.0f, parent);
        held->setPosition(irr::core::vector3df(1.5f, -2.0f, 0.0f));
        held->setRotation(irr::core::vector3df(0.0f, 0.0f, 15.0f));
        state.mNodes.push_back(node);
        state.mHeld.push_back(held);
    }
}

IrrlichtFigureScene::~IrrlichtFigureScene()
{
    // createSkinnedMesh handed over a reference, which is given back here. The nodes hold their
    // own until the device takes the scene down.
    mState->mMesh->drop();
    mState->mDevice->drop();
}

void IrrlichtFigureScene::Step(float seconds)
{
    State& state = *mState;
    // The scene manager counts whole milliseconds; the rest is carried to the next step.
    state.mCarry += seconds * 1000.0f;
    // Steps of 16.667 ms advance the clock by 16, then 17, as the remainder of 0.667 joins the
    // second step. A negative `seconds` must not be passed, since the value is converted to
    // unsigned.
    const irr::u32 whole = irr::u32(state.mCarry);
    state.mCarry -= float(whole);
    state.mTimeMs += whole;
    // Frames advance in OnAnimate below, so this poses the joints at the frame the previous step
    // left.
    for (irr::scene::IAnimatedMeshSceneNode* node : state.mNodes)
        node->animateJoints(true);
    state.mDevice->getSceneManager()->getRootSceneNode()->OnAnimate(state.mTimeMs);
}

// Needs at least one node, since back() on an empty vector is undefined.
float IrrlichtFigureScene::Probe() const
{
    return mState->mHeld.back()->getAbsolutePosition().Y;
}

}  // namespace vel::bench
