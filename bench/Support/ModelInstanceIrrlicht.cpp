/*
 * Plays two animations stored end to end in one skinned mesh and lets single nodes switch between
 * them. The constructor writes both key sets on one timeline and gives every node a loop over the
 * first. Step keeps each node's frame in State instead of using the scene manager's clock, hands
 * it to the node and poses the joints, whose positions Probe then reads.
 */
#include "Support/ModelInstanceIrrlicht.h"

#include "Support/ModelInstanceKeys.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace vel::bench
{

struct IrrlichtBlendScene::State
{
    irr::IrrlichtDevice* mDevice = nullptr;
    irr::scene::ISkinnedMesh* mMesh = nullptr;
    std::vector<irr::scene::IAnimatedMeshSceneNode*> mNodes;
    std::vector<int> mPlaying;  // 0 or 1 per node
    // Frame on the shared timeline, not within the animation; same index as mNodes and mPlaying.
    std::vector<float> mFrames;
};

IrrlichtBlendScene::IrrlichtBlendScene(int nodes, float transitionSeconds) : mState(std::make_unique<State>())
{
    State& state = *mState;
    state.mDevice = irr::createDevice(irr::video::EDT_NULL);
    state.mMesh = state.mDevice->getSceneManager()->createSkinnedMesh();
    std::vector<irr::scene::ISkinnedMesh::SJoint*> joints;
    for (int bone = 0; bone < kInstanceBones; ++bone)
    {
        // InstanceParentOf gives (bone - 1) / 2, which is below bone, so the parent is already in
        // the vector: bone 5 hangs from bone 2.
        irr::scene::ISkinnedMesh::SJoint* joint =
            state.mMesh->addJoint(bone == 0 ? nullptr : joints[size_t(InstanceParentOf(bone))]);
        joint->Name = ("Bone" + std::to_string(bone)).c_str();
        const auto& rest = InstanceBoneRest(bone).mTranslation;
        joint->LocalMatrix.setTranslation(irr::core::vector3df(rest[0], rest[1], rest[2]));
        for (int animation = 0; animation < 2; ++animation)
        {
            for (int key = 0; key < kInstanceKeys; ++key)
            {
                // Key 3 of animation 1 lands on frame 61 + 3 = 64. Frames between 60 and 61 belong
                // to neither animation, and the loops never cross them.
                const float frame = float(animation * kInstanceKeys + key);
                const ModelWriterTransform transform = InstanceBoneKey(animation, bone, key);
                irr::scene::ISkinnedMesh::SPositionKey* position = state.mMesh->addPositionKey(joint);
                position->frame = frame;
                position->position.set(transform.mTranslation[0], transform.mTranslation[1], transform.mTranslation[2]);
                irr::scene::ISkinnedMesh::SRotationKey* rotation = state.mMesh->addRotationKey(joint);
                rotation->frame = frame;
                rotation->rotation.set(transform.mRotation[0], transform.mRotation[1], transform.mRotation[2],
                                       transform.mRotation[3]);
                irr::scene::ISkinnedMesh::SScaleKey* scale = state.mMesh->addScaleKey(joint);
                scale->frame = frame;
                scale->scale.set(transform.mScale[0], transform.mScale[1], transform.mScale[2]);
            }
        }
        joints.push_back(joint);
    }
    state.mMesh->setAnimationSpeed(kInstanceKeysPerSecond);
    state.mMesh->finalize();
    for (int i = 0; i < nodes; ++i)
    {
        irr::scene::IAnimatedMeshSceneNode* node = state.mDevice->getSceneManager()->addAnimatedMeshSceneNode(state.mMesh);
        // Joint control goes with the transition time: the joints are posed by animateJoints,
        // which Step calls for each node.
        node->setJointMode(irr::scene::EJUOR_CONTROL);
        node->setTransitionTime(transitionSeconds);
        node->setFrameLoop(0, kInstanceKeys - 1);
        state.mNodes.push_back(node);
        state.mPlaying.push_back(0);
        // Spreads the starting poses: node 62 begins at frame 1. The node itself learns of it in
        // Step.
        state.mFrames.push_back(float(i % kInstanceKeys));
    }
}

IrrlichtBlendScene::~IrrlichtBlendScene()
{
    mState->mMesh->drop();
    mState->mDevice->drop();
}

void IrrlichtBlendScene::Step(float seconds, int switchNode)
{
    State& state = *mState;
    for (size_t i = 0; i < state.mNodes.size(); ++i)
    {
        irr::scene::IAnimatedMeshSceneNode* node = state.mNodes[i];
        // Taken before a switch flips mPlaying; only the branch that stays in its loop uses it.
        const int start = state.mPlaying[i] * kInstanceKeys;
        if (int(i) == switchNode)
        {
            // A new loop starts the node's transition from the joints it shows now.
            state.mPlaying[i] = 1 - state.mPlaying[i];
            // From animation 0 this gives 61, so the loop becomes 61 to 121 and the node restarts
            // at its first frame without advancing by `seconds`. An index that matches no node,
            // such as -1, switches none.
            const int next = state.mPlaying[i] * kInstanceKeys;
            node->setFrameLoop(next, next + kInstanceKeys - 1);
            state.mFrames[i] = float(next);
        }
        else
        {
            float frame = state.mFrames[i] + seconds * kInstanceKeysPerSecond;
            // Goes back 60 frames, not 61, because the first and last keys hold the same pose:
            // 121.5 becomes 61.5. It wraps once, so a step may be at most 2 seconds long.
            if (frame > float(start + kInstanceKeys - 1))
                frame -= float(kInstanceKeys - 1);
            state.mFrames[i] = frame;
            node->setCurrentFrame(frame);
        }
        node->animateJoints(true);
    }
}

// Needs at least one node. The last bone is a leaf six levels below the root, so its position
// depends on the whole chain above it.
float IrrlichtBlendScene::Probe() const
{
    return mState->mNodes.back()->getJointNode(irr::u32(kInstanceBones - 1))->getAbsolutePosition().Y;
}

}  // namespace vel::bench
