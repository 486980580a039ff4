// Plays a model animation of a content tree on one model instance and prints every step:
//   ModelPlay CONTENT --model NAME --play ANIMATION [--transition ANIMATION SECONDS] [--steps N]
//             [--dt SECONDS] [--move X,Y] [--amount A] [--turn DEGREES] [--paused]
// The game data's model animations and the model are loaded as at start-up (on the headless
// renderer). ANIMATION is played with its LocomotionAnimation added; --transition then plays the
// second animation over SECONDS. The instance is stepped N times (default 10) by dt (default
// 1/60 s) with the movement direction, amount and turn (the goal facing minus the shown one) given,
// and built each step; --paused builds it as a paused world does. Per step it prints
//   step <i> root <name> <weight> frame <f> transition <name or -> <weight> vmask <v>
//   loco <direction>=<weight> ...            (when a locomotion plays)
//   event frame <f>                          (per frame event reached)
// then the instance's debug text and "slots in use <n>". Reports print as "assert: ...".
#include "../Common/HeadlessToolRenderer.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
using namespace vel;

constexpr uint32_t kPlaySwapChainSide = 64;
constexpr float kPlayDegreesToRadians = 3.14159265358979f / 180.0f;

struct PlayArguments
{
    std::string mContent;
    std::string mModel;
    std::string mPlay;
    std::string mTransition;
    float mTransitionSeconds = 0.0f;
    int mSteps = 10;
    float mDt = 1.0f / 60.0f;
    Vector2 mMove;
    float mAmount = 0.0f;
    float mTurnDegrees = 0.0f;
    bool mPaused = false;
};

bool ParsePlayArguments(int argc, char** argv, PlayArguments& out)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (strcmp(argument, "--model") == 0 && hasValue)
            out.mModel = argv[++i];
        else if (strcmp(argument, "--play") == 0 && hasValue)
            out.mPlay = argv[++i];
        else if (strcmp(argument, "--transition") == 0 && i + 2 < argc)
        {
            out.mTransition = argv[++i];
            out.mTransitionSeconds = std::strtof(argv[++i], nullptr);
        }
        else if (strcmp(argument, "--steps") == 0 && hasValue)
            out.mSteps = std::atoi(argv[++i]);
        else if (strcmp(argument, "--dt") == 0 && hasValue)
            out.mDt = std::strtof(argv[++i], nullptr);
        else if (strcmp(argument, "--move") == 0 && hasValue)
        {
            if (sscanf(argv[++i], "%f,%f", &out.mMove.x, &out.mMove.y) != 2)
                return false;
        }
        else if (strcmp(argument, "--amount") == 0 && hasValue)
            out.mAmount = std::strtof(argv[++i], nullptr);
        else if (strcmp(argument, "--turn") == 0 && hasValue)
            out.mTurnDegrees = std::strtof(argv[++i], nullptr);
        else if (strcmp(argument, "--paused") == 0)
            out.mPaused = true;
        else if (argument[0] == '-' || !out.mContent.empty())
            return false;
        else
            out.mContent = argument;
    }
    return !out.mContent.empty() && !out.mModel.empty() && !out.mPlay.empty() && out.mSteps >= 0;
}

void PrintPlayLogLine(void*, uint32_t, const char* line, size_t length)
{
    fwrite(line, 1, length, stdout);
}

bool PrintPlayAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("assert: %s\n", message != nullptr ? message : (expression != nullptr ? expression : ""));
    return true;
}

int32_t FrameOf(const GrannyAnimState& state)
{
    const GrannyAnimationSlot* slot = state.mAnimInstanceId >= 0 ? Granny3D::GetAnimation(state.mAnimInstanceId)
                                                                 : nullptr;
    return slot != nullptr ? slot->GetFrame() : -1;
}

// Plays the animation with the locomotion its record names.
bool PlayWithLocomotion(GrannyModel& model, HashGuid name, float transitionSeconds, bool withTransition)
{
    const AnimationData* data = GameDataManager::GetAnimationData(name);
    if (data == nullptr)
    {
        printf("no animation %s\n", name.c_str());
        return false;
    }
    if (withTransition)
    {
        if (!model.PlayAnimationWithTransition(name, data, transitionSeconds, false, 0.0f))
        {
            printf("transition to %s refused\n", name.c_str());
            return true;
        }
    }
    else
    {
        model.PlayAnimation(name, data);
    }
    if (!data->mDef.mLocomotionAnimation.empty())
        model.AddLocomotion(name, data->mDef.mLocomotionAnimation);
    return true;
}

void PrintStep(int step, GrannyModel& model)
{
    const GrannyAnimBlendState& root = model.mRootAnimation;
    const GrannyAnimBlendState& fading = model.mTransitionAnimation;
    const bool hasFading = fading.mBaseAnim.mAnimInstanceId >= 0;
    printf("step %d root %s %.2f frame %d transition %s %.2f vmask %.2f\n", step, root.mName.c_str(),
           static_cast<double>(root.mTransitionWeight), FrameOf(root.mBaseAnim),
           hasFading ? fading.mName.c_str() : "-", static_cast<double>(hasFading ? fading.mTransitionWeight : 0.0f),
           static_cast<double>(model.mVerticalMask));
    if (root.mLocomotion.mAnimInstanceId >= 0)
    {
        std::string line = "loco";
        char entry[128];
        for (const GrannyAnimState& state : root.mLocomotionEntries)
        {
            snprintf(entry, sizeof(entry), " %s=%.2f", state.mDirection.c_str(), static_cast<double>(state.mWeight));
            line += entry;
        }
        printf("%s\n", line.c_str());
    }
    for (const FrameData& event : model.mTriggeredEvents)
        printf("event frame %d\n", event.mFrame);
    model.mTriggeredEvents.clear();
}

int Play(const PlayArguments& arguments)
{
    const HashGuid modelName = HashGuid::InternString(arguments.mModel);
    Granny3D::LoadModelData(modelName);
    GrannyModel model;
    model.Init(HashGuid(), modelName);
    if (model.mModelFileName.empty())
    {
        printf("model %s not loaded\n", arguments.mModel.c_str());
        return 1;
    }
    int result = 0;
    World world;
    world.mIsPaused = arguments.mPaused;
    if (!PlayWithLocomotion(model, HashGuid::InternString(arguments.mPlay), 0.0f, false))
        result = 1;
    if (result == 0 && !arguments.mTransition.empty() &&
        !PlayWithLocomotion(model, HashGuid::InternString(arguments.mTransition), arguments.mTransitionSeconds, true))
        result = 1;
    for (int step = 0; result == 0 && step < arguments.mSteps; ++step)
    {
        model.mMovementDirection = arguments.mMove;
        model.mMovementAmount = arguments.mAmount;
        model.mCosmeticAngle = 0.0f;
        model.mGoalAngle = arguments.mTurnDegrees * kPlayDegreesToRadians;
        model.UpdateAnimations(arguments.mDt);
        model.BuildWorldPose();
        PrintStep(step, model);
    }
    std::string text;
    model.AppendDebugText(text);
    printf("%s\n", text.c_str());
    model.Dispose();
    printf("slots in use %d\n", Granny3D::GetUsedAnimationCount());
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    PlayArguments arguments;
    if (!ParsePlayArguments(argc, argv, arguments))
    {
        fprintf(stderr, "usage: ModelPlay CONTENT --model NAME --play ANIMATION [--transition ANIMATION SECONDS] "
                        "[--steps N] [--dt SECONDS] [--move X,Y] [--amount A] [--turn DEGREES] [--paused]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    SetAssertHandler(&PrintPlayAssertion);

    int result = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("ModelPlay", kPlaySwapChainSide, kPlaySwapChainSide))
        {
            fprintf(stderr, "the headless renderer could not start\n");
            return 1;
        }
        TextureHandleManager::Init();
        DrawManager::Load();
        const std::filesystem::path content(arguments.mContent);
        FileSystem::SetResourceDirectory(kResourceAnimations, (content / "Game/Animations").string());
        FileSystem::SetResourceDirectory(kResourceModelAnimations, (content / "Game/Animations/Model").string());
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        GameAssetManager assets;
        GameAssetManager::Initialize(&assets, kResourcePackages1080);
        GameAssetManager::sInstance = &assets;

        // No audio runs here: the records' sound names are taken as they are.
        ConfigOptions::DisableAudio = true;
        const int sink = Log::AddSink(&PrintPlayLogLine, nullptr);
        GameDataManager::ReadAllGrannyFilePaths();
        Granny3D::Initialize();
        GameDataManager::ReadAnimationData();
        result = Play(arguments);
        GameDataManager::Release();
        Granny3D::Dispose();
        Log::RemoveSink(sink);
        GameAssetManager::sInstance = nullptr;
        assets.Dispose();
    }
    return result;
}
