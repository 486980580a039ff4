// Stand-ins of the asset manager's loose-art hot load and asset use recording until those are
// built: a hot load finds nothing ("HotloadTexture <name>") and a recorded use does nothing
// ("RecordUse <category> <name>"), both reported through GameAssetManager::sCallRecorder.
#include "Code/Helpers/GameAssetManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder GameAssetManager::sCallRecorder;

TextureHandle GameAssetManager::HotloadTexture(HashGuid name, bool searchLooseArt, int32_t attempts)
{
    static_cast<void>(searchLooseArt);
    static_cast<void>(attempts);
    ReportLeastFormCall(sCallRecorder, "Texture hot loading", std::string("HotloadTexture ") + name.c_str());
    return TextureHandle();
}

void GameAssetManager::RecordUse(const char* category, HashGuid name)
{
    ReportLeastFormCall(sCallRecorder, "The asset recorder", std::string("RecordUse ") + category + " " + name.c_str());
}

}  // namespace vel
