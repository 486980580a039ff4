#pragma once
// The light system: builds each step's light draw list from the world's lights. Present so far:
// the update and reset that the application calls; there are no lights until things exist.
// Main thread only.
namespace vel
{

class LightSystem
{
public:
    // Builds the light draw list for this step.
    void Update(float dt);
    // Forgets every light (a map was cleared).
    void Reset();
};

}  // namespace vel
