// The editor's data tools: opening the selected thing's data definition in the text editor, and
// dropping the selection's textures so that the next draw loads the images from disk again.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"

#include <string>

namespace vel
{
namespace LiveEditor
{

bool OpenDefinitionInTextEditor(const std::string& file, int32_t line)
{
    VEL_CHECK(!file.empty() && line > 0, "definition.first != nullptr && definition.second > 0", nullptr,
              "Debug data definition information is invalid or missing. Please file a bug!");
    if (file.empty() || line < 1)
        return false;
    const std::string& program = ConfigOptions::TextEditorCommand;
    if (program.empty())
        return false;
    // The editor is started on its own and not waited for: the game runs on while the file is open.
    const std::string argument = file + ":" + std::to_string(line);
    const char* arguments[] = {argument.c_str()};
    if (!Process::SpawnDetached(program.c_str(), arguments, 1))
    {
        VEL_LOG(kLogWarning, "Could not start the text editor \"%s\"", program.c_str());
        return false;
    }
    return true;
}

void GotoDataDefinition()
{
    const Thing* thing = GetFirstSelectedThing();
    const MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
    if (record == nullptr || record->mDef.mDataType != GameDataType::Obstacle)
        return;
    const GameData* data = GameDataManager::GetData(GameDataType::Obstacle, record->mDef.mName);
    if (data == nullptr)
        return;
    const GameDataSourceLocation location = GameDataManager::GetSourceLocation(*data);
    OpenDefinitionInTextEditor(location.file, location.line);
}

void InvalidateTextures()
{
    VEL_LOG(kLogInfo, "vel::LiveEditor::InvalidateTextures");
    GameAssetManager* assets = GameAssetManager::sInstance;
    ForEachSelected([assets](Thing& thing) {
        Animation* drawable = thing.mAnimation;
        const AnimationData* data = drawable != nullptr ? drawable->Data() : nullptr;
        if (data == nullptr)
            return;
        if (assets != nullptr && data->mDef.mFilePath != HashGuid())
            assets->RemoveTexture(data->mDef.mFilePath);
        drawable->ReloadTexture();
    });
}

}  // namespace LiveEditor
}  // namespace vel
