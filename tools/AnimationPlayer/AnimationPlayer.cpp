// Plays one animation record of a content tree on the World animation manager and prints every step:
//   AnimationPlayer CONTENT NAME [--steps N] [--dt S]
// The animation records are read as the full load reads them. NAME is created without owner on a
// headless world (no renderer, no things), in the first step after the entity systems ran, as a
// thing's update would create it. Each of the N steps (default 10) of dt seconds (default 1/60)
// runs as the world step runs the animations: the World entity manager's systems, the manager's
// update with its post-update pass, then the queued entity commands. After each step it prints
//   step <i> frame <mFrame> alive <0|1> looped <0|1> stopped <0|1>
// or, once the pass has destroyed the animation, "step <i> destroyed" and ends. Reports print as
// "assert: ...".
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
using namespace vel;

// Two workers: the manager's update jobs really run beside the main thread.
constexpr uint32_t kPlayerWorkers = 2;
constexpr uint32_t kPlayerRegisteredThreads = 2;

struct PlayerArguments
{
    std::string mContent;
    std::string mName;
    int mSteps = 10;
    float mDt = 1.0f / 60.0f;
};

bool ParsePlayerArguments(int argc, char** argv, PlayerArguments& out)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (strcmp(argument, "--steps") == 0 && hasValue)
            out.mSteps = std::atoi(argv[++i]);
        else if (strcmp(argument, "--dt") == 0 && hasValue)
            out.mDt = std::strtof(argv[++i], nullptr);
        else if (argument[0] == '-')
            return false;
        else if (out.mContent.empty())
            out.mContent = argument;
        else if (out.mName.empty())
            out.mName = argument;
        else
            return false;
    }
    return !out.mContent.empty() && !out.mName.empty() && out.mSteps >= 0 && out.mDt > 0.0f;
}

void PrintPlayerLogLine(void*, uint32_t, const char* line, size_t length)
{
    fwrite(line, 1, length, stdout);
}

bool PrintPlayerAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("assert: %s\n", message != nullptr ? message : (expression != nullptr ? expression : ""));
    return true;
}

void PrintStep(int step, const Animation& animation)
{
    printf("step %d frame %d alive %d looped %d stopped %d\n", step, animation.mFrame,
           (animation.mUpdateResult & Animation::kUpdateAlive) != 0 ? 1 : 0,
           (animation.mUpdateResult & Animation::kUpdateLooped) != 0 ? 1 : 0, animation.mStopped ? 1 : 0);
}

int Play(const PlayerArguments& arguments, World& world, EntityManager& entities)
{
    AnimationManager& manager = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    SystemsManager* systems = entities.GetSystemsManager();
    const HashGuid name = HashGuid::InternString(arguments.mName);
    if (GameDataManager::GetAnimationData(name) == nullptr)
    {
        printf("no animation %s\n", arguments.mName.c_str());
        return 1;
    }
    Animation* animation = nullptr;
    Entity entity = Entity::Null();
    for (int step = 1; step <= arguments.mSteps; ++step)
    {
        ++world.mFrameCount;
        world.mWorldTime += arguments.mDt;
        entities.mQueryRecordCount = 0;
        systems->RunSystems(arguments.mDt);
        if (animation == nullptr)
        {
            animation = manager.CreateAnimationAtLocation(name, Vector2());
            if (animation == nullptr)
            {
                printf("animation %s was not created\n", arguments.mName.c_str());
                return 1;
            }
            entity = animation->mEntity;
        }
        manager.Update(arguments.mDt);
        systems->PostUpdate();
        // The slot may be handed out again, so the animation counts as gone once its entity is.
        if (!EntityManager::IsAlive(entity) || animation->IsDisposed() || animation->mEntity != entity)
        {
            printf("step %d destroyed\n", step);
            return 0;
        }
        PrintStep(step, *animation);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    PlayerArguments arguments;
    if (!ParsePlayerArguments(argc, argv, arguments))
    {
        fprintf(stderr, "usage: AnimationPlayer CONTENT NAME [--steps N] [--dt S]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    SetAssertHandler(&PrintPlayerAssertion);
    const int sink = Log::AddSink(&PrintPlayerLogLine, nullptr);

    const std::filesystem::path content(arguments.mContent);
    FileSystem::SetResourceDirectory(kResourceContent, content.string());
    FileSystem::SetResourceDirectory(kResourceAnimations, (content / "Game/Animations").string());
    FileSystem::SetResourceDirectory(kResourceModelAnimations, (content / "Game/Animations/Model").string());
    FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
    // No audio runs here: the records' sound names are taken as they are.
    ConfigOptions::DisableAudio = true;

    JobSystem::Initialize(kPlayerWorkers, kPlayerWorkers + kPlayerRegisteredThreads);
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    entities.GetSystemsManager()->Initialize();
    AnimationManager::Init();
    World::Init();
    World* world = World::Instance();
    world->Init(entities);

    GameDataManager::ReadAnimationData();
    const int result = Play(arguments, *world, entities);

    World::Exit();
    AnimationManager::Exit();
    entities.GetSystemsManager()->CleanUp();
    entities.mCommandBuffer.Clear();
    entities.Update(0.0f);
    GameDataManager::Release();
    JobSystem::Cleanup();
    Log::RemoveSink(sink);
    return result;
}
