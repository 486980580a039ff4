// Stand-in of the asset swatch until it is built: while open it draws its window under its title
// with nothing in it; a dropped image and a world begin are only reported through
// LiveEditorWindow::sCallRecorder ("SetNewObstacleFromImage <path>", "OnWorldBegin").
#include "Code/Debug/ImAssetSwatch.h"

namespace vel
{

namespace
{
bool sAssetSwatchDrawReported = false;
}  // namespace

void ImAssetSwatch::Draw()
{
    DrawEmptyWindow(kTitle, 1, sAssetSwatchDrawReported);
}

void ImAssetSwatch::SetNewObstacleFromImage(const std::string& path)
{
    ReportLeastFormCall(sCallRecorder, "The asset swatch", "SetNewObstacleFromImage " + path);
}

void ImAssetSwatch::OnWorldBegin()
{
    ReportLeastFormCall(sCallRecorder, "The asset swatch", "OnWorldBegin");
}

}  // namespace vel
