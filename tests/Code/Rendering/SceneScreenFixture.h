#pragma once
// A 128 x 64 headless renderer for tests that record one frame through the draw manager and read
// the swap chain back: scene units are its pixels (resolution scale 1, the camera at its centre),
// and the application's render targets that the post effects use (FULLSCREEN_TARGET1 for the
// picture, BLOOM_TARGET1 and 2) exist at the swap chain's size.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vel::test
{

class SceneScreenFixture : public testing::Test
{
protected:
    static constexpr int32_t kSceneWidth = 128;
    static constexpr int32_t kSceneHeight = 64;

    void SetUp() override
    {
        mBlit = ConfigOptions::UseSwapchainBlit;
        ConfigOptions::UseSwapchainBlit = false;
        mFullViewport = Resolution::sFullViewport;
        mViewport = Resolution::sViewport;
        mScale = Resolution::sScale;
        mScaleMatrix = Resolution::sScaleMatrix;
        const Rectangle whole(0, 0, kSceneWidth, kSceneHeight);
        Resolution::sFullViewport = whole;
        Resolution::sViewport = whole;
        Resolution::sScale = Vector2(1.0f, 1.0f);
        Resolution::sScaleMatrix = Matrix4::Identity();
        ASSERT_TRUE(mRenderer.Start(kSceneWidth, kSceneHeight));
        RenderCommandCapacities ring = SmallRingCapacities();
        for (uint32_t& count : ring.mCommands)
            count = 32;
        ring.mOrder = 128;
        ring.mDrawables = 32;
        ring.mMeshBuildList = 32;
        ring.mRenderMeshes = 128;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        DrawManager::EndFrameRecording();
        for (RenderTargetType type : {RenderTargetType::FULLSCREEN_TARGET1, RenderTargetType::BLOOM_TARGET1,
                                      RenderTargetType::BLOOM_TARGET2})
            mTargets.CreateRenderTarget(kSceneWidth, kSceneHeight, type, 1, RenderTargetType::NONE);
    }

    void TearDown() override
    {
        DrawManager::sRenderTargets = nullptr;
        mTargets.ReleaseRenderTargets();
        mRenderer.Stop();
        Resolution::sFullViewport = mFullViewport;
        Resolution::sViewport = mViewport;
        Resolution::sScale = mScale;
        Resolution::sScaleMatrix = mScaleMatrix;
        ConfigOptions::UseSwapchainBlit = mBlit;
    }

    static void BeginPlainBatch()
    {
        const Matrix4 view = Matrix4::Identity();
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::AlphaBlend,
                           ForgeCommonDepthState::None, 0, nullptr, &view);
    }

    // The picture the post effects start from: FULLSCREEN_TARGET1 cleared to black with a white
    // 8 x 8 square at (60, 28).
    RenderTarget2D* RecordSquarePicture()
    {
        RenderTarget2D* picture = mTargets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1);
        DrawManager::SetRenderTarget(picture, nullptr, nullptr);
        DrawManager::Clear(Color(0xFF000000u), true, false, false);
        BeginPlainBatch();
        DrawManager::DrawRectangle(RectangleF(60.0f, 28.0f, 8.0f, 8.0f), Color(0xFFFFFFFFu));
        DrawManager::End();
        return picture;
    }

    // Ends the recorded frame, replays it with the camera at the swap chain's centre and reads the
    // swap chain back, rows of red, green, blue, alpha.
    std::vector<uint8_t> ReplayAndReadBack()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::SetRenderCamera(Vector2(kSceneWidth * 0.5f, kSceneHeight * 0.5f), 1.0f);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        EXPECT_EQ(width, static_cast<uint32_t>(kSceneWidth));
        EXPECT_EQ(height, static_cast<uint32_t>(kSceneHeight));
        return pixels;
    }

    static const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        return &pixels[(static_cast<size_t>(y) * kSceneWidth + x) * 4];
    }

    RenderTargetManager mTargets;
    HeadlessRenderer mRenderer;
    Rectangle mFullViewport;
    Rectangle mViewport;
    Vector2 mScale;
    Matrix4 mScaleMatrix;
    bool mBlit = false;
};

// The float parameter `name` of a parameter block; -1 when it has none.
inline float FindFloatParam(const RenderParams& params, const char* name)
{
    const uint32_t id = HashGuid(name).GetId();
    for (uint32_t at = 0; at + RenderParams::kHeaderSize <= params.mNumBytes;)
    {
        const auto type = static_cast<RenderParamType>(params.mBuffer[at]);
        uint32_t entry = 0;
        std::memcpy(&entry, params.mBuffer + at + 1, sizeof(entry));
        const uint32_t payload = at + RenderParams::kHeaderSize;
        uint32_t size = 0;
        switch (type)
        {
        case RenderParamType::Float:
            size = sizeof(float);
            break;
        case RenderParamType::Float2:
            size = 2 * sizeof(float);
            break;
        case RenderParamType::Float3:
        case RenderParamType::Float4:
            size = 4 * sizeof(float);
            break;
        case RenderParamType::Texture:
        case RenderParamType::Texture3D:
            size = sizeof(void*);
            break;
        default:
            return -1.0f;
        }
        if (type == RenderParamType::Float && entry == id)
        {
            float value = 0.0f;
            std::memcpy(&value, params.mBuffer + payload, sizeof(value));
            return value;
        }
        at = payload + size;
    }
    return -1.0f;
}

}  // namespace vel::test
