#pragma once
// DrawSample's model scenes, on the sample's 128x64 frame (see DrawSample.cpp for the output):
//   model         the demo figure of the build's content standing at the frame's centre (world
//                 placement, scale 1, its middle at the centre) in a Granny3D batch whose
//                 view-to-clip is the renderer's isometric projection about the frame's centre, as
//                 the model-sheet pass sets it; its body textured by a 4x4 red texture, its outline
//                 blue; drawn into a target with depth and copied to the frame
//   model-shadow  cleared to (200, 200, 200): only the figure's shadow pass into the shadow target
//                 and the cast quad (size (40, 20), pivot (0.5, 0.5)), the figure raised by the
//                 height while its ground place stays at the frame's centre
//   thumbnail     the figure's thumbnail into (0, 0, 64, 64) of a 64x64 asset swatch, which is then
//                 copied to the frame's top-left corner
//   shadow-maps   lights 7 and 3 (given in that order, rectangles 128x64) and a 16-pixel-wide red
//                 occluder inside light 3's rectangle through the light shadow maps (occlusion
//                 target 128x64); maps 0 and 1 are stretched over rows 0-7 and 8-15 of the frame
#include "Code/Helpers/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vel::drawsample
{

enum class ModelScene : uint8_t
{
    Model,
    ModelShadow,
    Thumbnail,
    ShadowMaps,
};

class ModelSceneRun
{
public:
    ModelSceneRun(ModelScene scene, float height);
    ~ModelSceneRun();
    ModelSceneRun(const ModelSceneRun&) = delete;
    ModelSceneRun& operator=(const ModelSceneRun&) = delete;

    // Loads what the scene needs and records it into the frame being written; false (with the
    // reason on standard error) when the figure cannot be loaded.
    bool Record();
    // The colour "ink" is measured against.
    Color GetClearColor() const;
    // What the scene prints about the replayed frame besides the probes and the ink.
    void PrintResults(const std::vector<uint8_t>& pixels, uint32_t width) const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace vel::drawsample
