#pragma once
// Routes the current context's debug output (KHR_debug) into a message ring. GPU layer sources
// only.
namespace vel
{

class GpuDebugMessages;

// Call with the context current. Messages are reported synchronously, on the thread of the call
// that caused them; notifications are left out.
void InstallGlDebugOutput(GpuDebugMessages* messages);

}  // namespace vel
