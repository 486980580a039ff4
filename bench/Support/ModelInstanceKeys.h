#pragma once
// The skeleton and keys both sides of bench/ModelInstanceBench.cpp pose: 64 bones in a binary tree
// and two 2-second animations with keys every 1/30 s on every bone (translation, rotation, scale),
// the second a phase-shifted copy of the first. Plain C++17 so that the Irrlicht side, which is
// compiled as C++17, shares it.
#include "Platform/Model/ModelFileWriter.h"

#include <array>
#include <cmath>

namespace vel::bench
{

constexpr int kInstanceBones = 64;
constexpr float kInstanceDuration = 2.0f;
constexpr float kInstanceKeysPerSecond = 30.0f;
constexpr int kInstanceKeys = 61;
constexpr double kInstancePi = 3.14159265358979323846;

inline int InstanceParentOf(int bone)
{
    return bone == 0 ? -1 : (bone - 1) / 2;
}

inline ModelWriterTransform InstanceBoneRest(int bone)
{
    ModelWriterTransform rest;
    rest.mTranslation = {bone % 2 ? 2.0f : -2.0f, 5.0f, 0.0f};
    return rest;
}

// Key `key` of animation `animation` (0 or 1) of the bone.
inline ModelWriterTransform InstanceBoneKey(int animation, int bone, int key)
{
    const double t = key / double(kInstanceKeysPerSecond) + animation * 0.7;
    ModelWriterTransform transform = InstanceBoneRest(bone);
    transform.mTranslation[1] += float(0.5 * std::sin(2.0 * kInstancePi * t / kInstanceDuration + bone));
    const double degrees = 30.0 * std::sin(kInstancePi * t + bone * 0.1);
    const double half = degrees * kInstancePi / 360.0;
    const float ax = float(bone % 3);
    const float az = float(bone % 5);
    const double length = std::sqrt(double(ax) * ax + 1.0 + double(az) * az);
    const double s = std::sin(half) / length;
    transform.mRotation = {float(ax * s), float(s), float(az * s), float(std::cos(half))};
    const float scale = float(1.0 + 0.1 * std::cos(kInstancePi * t));
    transform.mScale = {scale, scale, scale};
    return transform;
}

}  // namespace vel::bench
