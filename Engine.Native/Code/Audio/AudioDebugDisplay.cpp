// The developers' views of live audio: the dump into the log, the audio page of the debug display
// (an ImGui window, or overlay text lines), and the bytes the audio layer holds.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/ImSoundBrowser.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vel
{

using namespace AudioEngine;

namespace
{

// Reads the manager's static tables and turns them into text for the log, an ImGui window or
// overlay lines. DrawDebugDisplay picks the window or the overlay on each call, while DebugDump
// goes to the log by itself. The three outputs share BufferUsageLine, and the two on-screen ones
// also share ChannelLine and MixingParameterValue, so a change to one of those shows in more than
// one place. No lock is taken here while mChannels, mMixingParameters and mSetParameters are
// walked, so a call must not overlap a change to them.
constexpr float kOverlayWidth = 1920.0f;
constexpr float kOverlayHeight = 1080.0f;
constexpr float kWindowMinHeight = 100.0f;
constexpr uint32_t kSoloLineColour = 0xFFADD8E6u;  // light blue, ARGB
constexpr int32_t kMaxStems = 3;
constexpr float kMillisecondsPerSecond = 1000.0f;
// Parameters a music channel sets that are no stems.
constexpr const char* kNonStemParameters[] = {"Section", "Miniboss", "LowPass"};

// Declared apart from its body because GCC takes no such attribute on a definition. It lets the
// compiler check each argument against the format text: parameter 1 is the format, the arguments
// start at 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    // vsnprintf ends the text within the buffer, so a longer line is cut at 511 characters instead
    // of running over.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    return line;
}

std::string BufferUsageLine(const BufferInfo& info)
{
    return Format("current (peak) / capacity:  %5d (%5d)  / %5d", info.mCurrentUsage, info.mPeakUsage,
                  info.mCapacity);
}

bool IsStem(const std::string& name)
{
    for (const char* other : kNonStemParameters)
    {
        if (name == other)
            return false;
    }
    return true;
}

// A channel's line of the window and the overlay, without the solo mark.
std::string ChannelLine(const AudioChannel& channel)
{
    PlaybackState playback = PlaybackState::Stopped;
    channel.mEventInstance.getPlaybackState(&playback);
    bool isVirtual = false;
    channel.mEventInstance.isVirtual(&isVirtual);
    std::string line = channel.mCue.mName.c_str();
    line += Format(", Vol = %.2g, %s", static_cast<double>(channel.GetVolume()),
                   AudioManager::GetPlaybackStateName(playback));
    if (channel.IsPaused())
        line += ", Paused";
    line += isVirtual ? ", virt" : ", real";
    if (channel.mIs3D)
    {
        // The downcast relies on mIs3D being true just for channels that are AudioChannel3D
        // objects.
        const auto& placed = static_cast<const AudioChannel3D&>(channel);
        if (placed.mSource != nullptr)
            line += Format(" (%s)", placed.mSource->GetDebugName());
        else
        {
            const Vector2 location = placed.GetSourceLocation();
            line += Format(" (X:%.2f , Y:%.2f)", static_cast<double>(location.x), static_cast<double>(location.y));
        }
    }
    return line;
}

float MixingParameterValue(const std::string& name)
{
    // -1 marks a parameter that could not be read. It is set again after a failed call because the
    // call may have written to the value before it failed.
    float value = -1.0f;
    if (AudioManager::mMixingInstance.getParameterByName(name.c_str(), &value, nullptr) != kOk)
        value = -1.0f;
    return value;
}

void DrawInfoTab()
{
    BufferUsage usage;
    if (AudioManager::HasStudioSystem())
        AudioManager::mFmodStudioSystemPtr.getBufferUsage(&usage);
    for (const BufferInfo* info : {&usage.mStudioCommandQueue, &usage.mStudioHandle})
    {
        ImGui::TextUnformatted(BufferUsageLine(*info).c_str());
        ImGui::Text("stallcount (stalltime)     %5d (%.2f ms)", info->mStallCount, static_cast<double>(info->mStallTime));
    }
    ImGui::Text("Channel Count: %zu", AudioManager::mChannels.size());
    ImGui::Text("Callback Count: %zu", static_cast<size_t>(AudioManager::mFinishedCallbacks.Size()));
    ImGui::TextUnformatted("Mixing Params:");
    // The table supplies just the names; the value shown is asked from the mixing instance at this
    // moment, so it can differ from the one stored in the table.
    for (const auto& [name, previous] : AudioManager::mMixingParameters)
        ImGui::Text("    Param: %s = %.2g", name.c_str(), static_cast<double>(MixingParameterValue(name)));
    ImGui::TextUnformatted("Currently Playing:");
    ImGui::Separator();
    // A size of 0 by 0 takes the rest of the window, so this list scrolls while the lines above
    // stay in place. EndChild has to run whatever BeginChild returns.
    ImGui::BeginChild("audio_channels_list", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const AudioChannel* channel : AudioManager::mChannels)
    {
        // Channel ids start at 1 and the solo id rests at 0, so without a solo no channel matches.
        // The text mark needs just the id; the colour below also needs IsSoloActive.
        const bool soloed = channel->mId == AudioManager::mSoloChannelId;
        std::string line = Format("id:%d ", channel->mId);
        if (soloed)
            line += "**SOLO** ";
        line += ChannelLine(*channel);
        // The line goes through "%s" or TextUnformatted because a percent sign in a name would
        // otherwise be read as a format.
        if (soloed && AudioManager::IsSoloActive())
            ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(Color(kSoloLineColour).mPacked), "%s", line.c_str());
        else
            ImGui::TextUnformatted(line.c_str());

        // A channel without an entry ends its turn here, with neither the stem check nor a
        // position line.
        const auto parameters = AudioManager::mSetParameters.find(channel->mId);
        if (parameters == AudioManager::mSetParameters.end())
            continue;
        int32_t stems = 0;
        for (const std::string& name : parameters->second)
        {
            const float value = channel->GetParameter(name);
            ImGui::Text("    Param: %s = %.2g", name.c_str(), static_cast<double>(value));
            // A stem counts while its value is above 0. With "Section" at 2 and two other
            // parameters at 1 and 0, the count is 1; the check below accepts 3 and reports at 4.
            if (value > 0.0f && IsStem(name))
                ++stems;
        }
        VEL_CHECK(stems <= kMaxStems, "numStems <= 3", nullptr, "Too many stems used by %s", channel->mCue.mName.c_str());
        int32_t position = 0;
        // The timeline position comes in milliseconds: 12500 is printed as 12.50.
        channel->mEventInstance.getTimelinePosition(&position);
        ImGui::Text("    Position: %.2f", static_cast<double>(static_cast<float>(position) / kMillisecondsPerSecond));
    }
    ImGui::EndChild();
}

void DrawWindow()
{
    const float width = static_cast<float>(ConfigOptions::X);
    const float height = static_cast<float>(ConfigOptions::Y);
    const ImVec2 origin = ImGui::GetMainViewport()->Pos;
    // ImGui applies the SetNextWindow calls to the next Begin, so they must come before it. With X
    // at 1920 the window starts 960 to the right of the viewport's edge and is 960 wide: equal
    // minimum and maximum widths fix the width, while the height may grow from 100 to Y.
    ImGui::SetNextWindowPos(ImVec2(origin.x + width / 2.0f, origin.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width / 2.0f, kWindowMinHeight), ImVec2(width / 2.0f, height));
    // End has to match Begin even when Begin returns false, so it stands outside the branch. Tab
    // bar and tab items differ: their End calls are allowed just after a Begin that returned true.
    if (ImGui::Begin("debug_display_audio", nullptr,
                     sDebugWindowFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse))
    {
        ImGui::NewLine();
        if (AudioManager::GetState() == AudioManagerState::Disabled)
            ImGui::TextUnformatted("Audio output type: NOSOUND");
        else if (ImGui::BeginTabBar("##Tabs"))
        {
            if (ImGui::BeginTabItem("Info"))
            {
                DrawInfoTab();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Sound Browser"))
            {
                ImSoundBrowser::Instance().Draw();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

// Writes one overlay line at the position and moves the position down one line.
void DrawOverlayLine(TextDrawable& drawable, Vector2& position, const std::string& text)
{
    drawable.mText = text;
    drawable.mPosition = position;
    DrawManager::DrawString(drawable);
    position.y += GetDebugOverlayLineHeight();
}

void DrawOverlay(TextDrawable& drawable)
{
    Vector2 position = drawable.mPosition;
    position.x += kOverlayWidth / 2.0f;
    if (AudioManager::GetState() == AudioManagerState::Disabled)
    {
        DrawOverlayLine(drawable, position, "Audio output type: NOSOUND");
        return;
    }
    BufferUsage usage;
    if (AudioManager::HasStudioSystem())
        AudioManager::mFmodStudioSystemPtr.getBufferUsage(&usage);
    // DrawBufferInfo works on a copy of the position, so its result has to be taken over or the
    // next lines would land on top of these two.
    position = AudioManager::DrawBufferInfo(drawable, position, drawable.mText, usage.mStudioCommandQueue);
    position = AudioManager::DrawBufferInfo(drawable, position, drawable.mText, usage.mStudioHandle);
    DrawOverlayLine(drawable, position, Format("Channel Count: %d", AudioManager::GetChannelCount()));
    DrawOverlayLine(drawable, position,
                    Format("Callback Count: %d", static_cast<int32_t>(AudioManager::mFinishedCallbacks.Size())));
    DrawOverlayLine(drawable, position, "Mixing Params:");
    for (const auto& [name, previous] : AudioManager::mMixingParameters)
        DrawOverlayLine(drawable, position,
                        Format("    Param: %s = %.2g", name.c_str(), static_cast<double>(MixingParameterValue(name))));
    DrawOverlayLine(drawable, position, "Currently Playing:");
    for (const AudioChannel* channel : AudioManager::mChannels)
    {
        DrawOverlayLine(drawable, position, Format("id:%d ", channel->mId) + ChannelLine(*channel));
        if (const auto parameters = AudioManager::mSetParameters.find(channel->mId);
            parameters != AudioManager::mSetParameters.end())
        {
            for (const std::string& name : parameters->second)
                DrawOverlayLine(drawable, position,
                                Format("    Param: %s = %.2g", name.c_str(),
                                       static_cast<double>(channel->GetParameter(name))));
        }
        // Tested after a channel's parameters, so the last channel is written whole, even past the
        // lower edge at 1080, and the ones after it are skipped.
        if (position.y > kOverlayHeight)
            break;
    }
}

}  // namespace

void AudioManager::DebugDump()
{
    if (!ConfigOptions::AudioLogging)
        return;
    VEL_LOG(kLogInfo, "=== Audio Debug Dump ===");
    BufferUsage usage;
    // With no system the result is set to an error, so the check fails and the usage lines are
    // left out.
    Result result = HasStudioSystem() ? mFmodStudioSystemPtr.getBufferUsage(&usage) : kErrUninitialized;
    if (VEL_AUDIO_CHECK(result, "Error getting buffer usage"))
    {
        DumpBufferInfo(usage.mStudioCommandQueue);
        DumpBufferInfo(usage.mStudioHandle);
    }
    int32_t current = 0;
    int32_t maximum = 0;
    // Passing true asks FMOD for an exact figure, for which it may have to flush pending work;
    // GetFmodMemoryUsed passes false and gets a quicker one.
    if (VEL_AUDIO_CHECK(AudioEngine::Memory::GetStats(&current, &maximum, true), "Get Memory Stats"))
        VEL_LOG(kLogInfo, "%5d / %5d", current, maximum);
    VEL_LOG(kLogInfo, "%s", "");
    VEL_LOG(kLogInfo, "Callback Count: %d", static_cast<int32_t>(mFinishedCallbacks.Size()));
    VEL_LOG(kLogInfo, "Channel Count: %d", GetChannelCount());
    VEL_LOG(kLogInfo, "Currently Playing");
    int32_t number = 0;
    for (const AudioChannel* channel : mChannels)
    {
        std::string line = Format("[%d] Id: %2d %s", ++number, channel->mId, channel->mCue.mName.c_str());
        if (channel->mIs3D)
        {
            const auto& placed = static_cast<const AudioChannel3D&>(*channel);
            if (placed.mSource != nullptr)
                line += Format(" (%s)", placed.mSource->GetDebugName());
            line += Format(" (X: %d Y: %d)", static_cast<int32_t>(placed.mSourceLocation.x),
                           static_cast<int32_t>(placed.mSourceLocation.y));
        }
        line += Format(", Volume = %.2f", static_cast<double>(channel->GetVolume()));
        if (channel->IsPaused())
            line += ", PAUSED";
        VEL_LOG(kLogInfo, "%s", line.c_str());
    }
    VEL_LOG(kLogInfo, "=== End Audio Debug Dump ===");
}

void AudioManager::DumpBufferInfo(const BufferInfo& info)
{
    VEL_LOG(kLogInfo, "%s", BufferUsageLine(info).c_str());
    VEL_LOG(kLogInfo, "stallcount (stalltime) %5d (%.2f ms)", info.mStallCount, static_cast<double>(info.mStallTime));
}

Vector2 AudioManager::DrawBufferInfo(TextDrawable& drawable, Vector2 position, std::string& text,
                                     const BufferInfo& info)
{
    DrawOverlayLine(drawable, position, BufferUsageLine(info));
    DrawOverlayLine(drawable, position,
                    Format("stallcount (stalltime) %5d (%.2f ms)", info.mStallCount, static_cast<double>(info.mStallTime)));
    return position;
}

void AudioManager::DrawDebugDisplay(TextDrawable& drawable)
{
    if (ConfigOptions::UseNewDebugDisplays)
    {
        DrawWindow();
        return;
    }
    // DrawOverlay moves the drawable with each line; the entry position is put back so that the
    // caller's next draw starts where it left the drawable. The text is not restored.
    const Vector2 entry = drawable.mPosition;
    DrawOverlay(drawable);
    drawable.mPosition = entry;
}

int32_t AudioManager::GetFmodMemoryUsed()
{
    // Stays 0 if FMOD supplies no figure; the result is in bytes.
    int32_t current = 0;
    AudioEngine::Memory::GetStats(&current, nullptr, false);
    return current;
}

const char* AudioManager::GetPlaybackStateName(PlaybackState state)
{
    return AudioEngine::PlaybackStateName(state);
}

}  // namespace vel
