#pragma once
// The audio manager of the GUI tools: the content folder's banks without sound output, so that the
// cue names of screen and component records are checked against the menu banks and cues play.
// Header only: tools/Common holds no program of its own.
#include "Code/Audio/AudioManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/FileSystem.h"

#include <string>

namespace vel
{

inline void StartMenuAudio(const std::string& content)
{
    FileSystem::SetResourceDirectory(kResourceAudio, FileSystem::JoinPath(content, "Audio/Desktop"));
    FileSystem::SetResourceDirectory(kResourceContent, content);
    AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
    AudioManager::Initialize(kResourceAudio, kResourceContent, false);
    for (const char* bank : {"GUI", "GUI_Mouse"})
        AudioManager::LoadBank(bank, PackageGroup::Base);
    for (int step = 0; step < 8 && !AudioManager::IsReady(); ++step)
        AudioManager::StaticUpdate(0.0f);
}

inline void StopMenuAudio()
{
    AudioManager::CleanUp();
    AudioManager::Shutdown();
}

}  // namespace vel
