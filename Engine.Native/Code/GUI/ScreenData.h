#pragma once
// ScreenData: the definition record of one menu screen, read from its screen file. So far it holds
// the component records of the screen, in the order they were created, which component entries
// inherit from by name; the screen keys and the file reader complete it.
#include "Code/GUI/ComponentData.h"

#include <deque>
#include <string>

namespace vel
{

class ScreenData
{
public:
    // The first record of Components named `name` (whole text), or null.
    ComponentData* FindComponentData(const std::string& name);
    const ComponentData* FindComponentData(const std::string& name) const;
    // Appends a record of that name (HasData set, every other field at its default), for the
    // caller to read.
    ComponentData& AddComponentData(const std::string& name);
    // Every entry of the object `node` whose value is an object becomes a record named by its key
    // and read (ComponentData::Read over this definition), in order; other entries are skipped.
    void ReadComponentEntries(ConfigData* data, int32_t node);

    // Stable addresses: a record stays where it is while later ones are added.
    std::deque<ComponentData> Components;
};

}  // namespace vel
