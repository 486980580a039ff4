#pragma once
// Marks the play-through as touched by developer tools: the option registry, the settings reader
// and the debug keys call this when they change something a fair run would not. The mark is
// progress data (ProgressManager::sDebugToolsUsed, recorded in a save's header), so progress
// saving defines this function beside it and the debug tools need only this declaration.

namespace vel
{

void MarkDebugToolsUsed();

}  // namespace vel
