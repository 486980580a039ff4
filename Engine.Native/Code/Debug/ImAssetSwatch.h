#pragma once
// The asset swatch: the thumbnails of the map's obstacle and unit records, to pick the next thing
// to place; an image dropped on the game window becomes the graphic and name of the next obstacle
// it creates. Its contents are a stand-in until the swatch is built (ImAssetSwatchLeastForm.cpp).
// Main thread only.
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/LiveEditorWindow.h"

#include <string>

namespace vel
{

class ImAssetSwatch : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Asset Swatch";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    static void SetNewObstacleFromImage(const std::string& path);
    static void OnWorldBegin();

    // Writes a new obstacle record built from mNewObstacleArgs into the picked record's data file
    // (ImAssetSwatchAddRecord.cpp). The loaded data is not changed: the record appears once the
    // data is read again. False, with the file unchanged, when the record could not be written.
    bool AddObstacleRecord();

    NewObstacleArgs mNewObstacleArgs;
};

extern ImAssetSwatch sAssetSwatch;

}  // namespace vel
