// Fuzzes the sound browser's handling of one developer-channel message (at most 1,024 bytes, as the
// channel's reader passes on) over a fixed cue list, with audio stopped so that nothing plays. Only
// a listed cue name may become the selection; a crash, a sanitizer finding or a report from outside
// the audio code is a finding.
#include "Code/Audio/ImSoundBrowser.h"
#include "Code/Audio/SoundBrowserChannel.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

const std::vector<std::string> kFuzzCueNames = {"/Music/Theme", "/SFX/Door/Open", "/VO/Tessaly_0001",
                                                "/GUI/Click", "/Control/MixingControl"};

bool AcceptAudioReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({"Code/Audio/"}, expression, message, file, line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AcceptAudioReports);
    vel::Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vel::SoundBrowserChannel::kMaxMessageBytes)
        return 0;
    vel::ImSoundBrowser& browser = vel::ImSoundBrowser::Instance();
    browser.mSelection.clear();
    browser.HandleMessage(reinterpret_cast<const char*>(data), size, kFuzzCueNames);
    vel::fuzz::Check(browser.mSelection.empty() || std::find(kFuzzCueNames.begin(), kFuzzCueNames.end(),
                                                             browser.mSelection) != kFuzzCueNames.end(),
                     "only a listed cue becomes the selection");
    return 0;
}
