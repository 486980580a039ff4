#pragma once
// Map: the world's holder of the current map's data. It owns the MapData record (and, through its
// groups, the map things) from Load until the next Load or CleanUp, sizes the world's spatial
// structures (collision grid, draw grid, useable grid, light grids) to the map's bounds when a map
// is loaded, and remembers the name of the map before it.
//
// A record handed to Load, SetData or Replace must come from VEL_NEW; the map deletes it. Setting
// data over data asserts and replaces the pointer anyway (the old record is the caller's to have
// cleaned up); data without a name asserts and is kept. A map whose bounds have a width or height
// of 0 is given 5000 x 5000 at its origin, so that the grids can be sized.
//
// Load runs on the world's map-loading task, while the world is not updated; everything else runs
// on the main thread. No lock.
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"

#include <cstdint>
#include <string>

namespace vel
{

class MapData;
struct Rectangle;

class Map
{
public:
    // Side given to both dimensions of a map whose bounds are degenerate.
    static constexpr int32_t kDegenerateMapSize = 5000;
    // Seconds over which the light level moves to a new map's brightness.
    static constexpr float kBrightnessTransitionSeconds = 1.0f;

    Map();
    explicit Map(MapData* data);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Empties the collision grid and the draw grid and resets the camera; needs no map. Runs when
    // the world is built and when it is cleared.
    static void ResetWorldSpatial();

    // Takes `data` over as the current map: keeps the outgoing map's name in mPreviousName, cleans
    // the old map up and sizes the collision, draw, useable and light grids to the new bounds.
    void Load(MapData* data);
    // Sets the data of a map that has none, then OnDataSet.
    void SetData(MapData* data);
    // Makes the data's lighting take effect: the ambient colour, a one-second brightness
    // transition, and the degenerate-bounds rule.
    void OnDataSet();
    // The live editor's name for OnDataSet, after it edited the map's lighting.
    void ApplyMapData() { OnDataSet(); }
    // Puts `data` in place of the current record, which is deleted without its map things (the new
    // record is expected to hold them); unnamed data takes the current name.
    void Replace(MapData* data);
    // Deletes every map thing of the data's groups and the data; nothing without data.
    void CleanUp();

    // A copy of the current map's name; empty without data.
    std::string GetName() const;
    // The current data's bounds; null without data.
    Rectangle* GetBounds();
    // Runs the scripts' OnAnyLoad handlers for the map's name. When one fails: false, and nothing
    // changes. Otherwise the data's ambient colour is taken again (scripts may have changed it)
    // and the answer is true.
    bool RefreshAfterLoadTriggers();

    // The mean location of the map's things, written by the world's map loading.
    Vector2 mThingsCentre;
    // Red, green and blue of the data's AmbientLightColor as last taken.
    Vector3 mAmbientLightColor;
    // Owned; null between CleanUp and the next Load.
    MapData* mData = nullptr;
    // The name of the map that was current before the last Load; empty before a second map.
    std::string mPreviousName;
};

}  // namespace vel
