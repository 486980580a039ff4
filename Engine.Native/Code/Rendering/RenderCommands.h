#pragma once
// The render commands. Present so far: the z-pass switch (on at start; the start-up option
// "skipzpass" and a debug key turn it off). Recording and replaying commands come with the
// renderer. Written on the main thread.

namespace vel
{

class RenderCommands
{
public:
    // While true, running the render commands performs the z pass.
    static bool sDoZPass;
};

}  // namespace vel
