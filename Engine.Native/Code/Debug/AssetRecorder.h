#pragma once
// The asset recorder notes which assets a run uses. It is off unless the game is started with the
// "recordassets" switch. Present so far with its switch only: recording itself, the on-screen
// label and the dumps come with the asset manager.
namespace vel
{

namespace AssetRecorder
{
// Turns recording on. Called by the start-up command line on the main thread.
void Start();
bool IsRecording();
// Turns recording off.
void Stop();
}  // namespace AssetRecorder

}  // namespace vel
