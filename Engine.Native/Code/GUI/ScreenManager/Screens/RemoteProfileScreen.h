#pragma once
// The profile selection screen: one slot per profile with its local (and cloud) save, a delete
// button per slot, and the choice of a cloud conflict's side. It comes with the profile screens;
// until then it is a stand-in (RemoteProfileScreenLeastForm.cpp) that takes the save lists over,
// reports them, starts a new game in its first update as choosing an empty slot does, and closes on
// the Cancel control. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/Players/SaveInfo.h"

#include <vector>

namespace vel
{

class IPlatformSaveDevice;

class RemoteProfileScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x20000B;

    // Takes both lists over.
    RemoteProfileScreen(ScreenManager& manager, IPlatformSaveDevice* localSaveDevice,
                        IPlatformSaveDevice* remoteSaveDevice, std::vector<SaveInfo>&& remoteSaves,
                        std::vector<SaveInfo>&& localSaves);
    const char* GetName() const override { return "RemoteProfileScreen"; }
    bool HandleInput(InputHandler* input, float dt) override;
    void Update(float dt, PlayerManager* players) override;

    std::vector<SaveInfo> mLocalSaves;
    std::vector<SaveInfo> mRemoteSaves;
    IPlatformSaveDevice* mLocalSaveDevice = nullptr;
    IPlatformSaveDevice* mRemoteSaveDevice = nullptr;
    bool mNewGameStarted = false;

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
