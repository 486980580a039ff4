#pragma once
// The game pads: one SDL2_GamePad per connected game controller, with its haptic device when it
// has a usable one, in the input system's list of at most kMaxGamepads pads. The list position is
// the pad index of every gamepad query; removing a pad moves the later ones down and renumbers
// their SDL player indices.
//
// - At start-up LoadGamePadMappings prepares the shared left/right effect, adds SDL's mappings
//   from "gamecontrollerdb.txt" in the content folder, then the built-in mappings (which take the
//   place of file mappings of the same GUID), and reads the model table "GamePadModels.sjson" of
//   the game-data folder. A missing file is logged and skipped.
// - A pad's model (kGamepadModelNone, or 0 to 5) picks its glyphs, default bindings and rumble
//   strength: Steam Input's virtual controller asks the store, other pads take the first matching
//   row of the model table, then SDL's controller type. The first pad of an unsupported model
//   queues "UnsupportedControllerPC" or "UnsupportedControllerSteamInput" with the screens.
// - The model table holds at most kMaxGamePadModels rows, in file order; its rows live until the
//   table is read again, after every pad that points into it is gone.
// - Main thread only, like SDL's game controllers. Identifying a Steam Input controller may block
//   for the store's wait (SteamWrapper::GetGamepadModel).
#include "Code/Helpers/HashGuid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
struct _SDL_Haptic;
typedef struct _SDL_Haptic SDL_Haptic;
union SDL_HapticEffect;

namespace vel
{

// The models SDL's controller type gives; the store's kinds are in SteamWrapper.h.
constexpr int32_t kGamepadModelXboxPad = 4;
constexpr int32_t kLastSupportedGamepadModel = 5;
constexpr int32_t kMaxGamePadModels = 256;
constexpr uint32_t kMaxGamepads = 5;
constexpr uint16_t kAnyGamePadId = 0xFFFF;
constexpr uint16_t kSteamInputVendorId = 0x28DE;
constexpr uint16_t kSteamInputProductId = 0x11FF;

// How a pad with a haptic device rumbles.
constexpr int32_t kHapticModeSimpleRumble = 0;
constexpr int32_t kHapticModeLeftRight = 1;

// One row of the model table: a controller of the required vendor and product (kAnyGamePadId
// matches any; a row with neither set matches nothing) is of model mGamePadModelId.
struct GamePadModelEntry
{
    HashGuid mName;
    int32_t mGamePadModelId = -1;
    uint16_t mRequiredProductId = kAnyGamePadId;
    uint16_t mRequiredVendorId = kAnyGamePadId;
    float mRumbleMultiplier = 1.0f;
};

extern GamePadModelEntry sGamePadModels[kMaxGamePadModels];
extern int32_t sGamePadModelCount;
// Shared by every pad: the support test when a pad is added, and each left/right rumble.
extern SDL_HapticEffect sLeftRightEffect;

// After SDL's game controllers have started.
void LoadGamePadMappings();
// The GUID text a pad shows: SDL's 32 hexadecimal digits, or "xinput" when every digit is 0.
std::string GetGamepadGuidText(const char* sdlGuidText);
// Replaces the model table with the rows of `size` bytes of "GamePadModels.sjson" text (a leading
// byte-order mark is skipped); rows past kMaxGamePadModels are ignored. No pad may point into the
// table meanwhile.
void ReadGamePadModels(const char* data, size_t size);

class SDL2_GamePad
{
public:
    // Owns `controller` and `haptic` (null for none); identifies the model.
    SDL2_GamePad(const char* name, const char* guid, SDL_GameController* controller, SDL_Haptic* haptic,
                 int32_t hapticMode);
    ~SDL2_GamePad();
    SDL2_GamePad(const SDL2_GamePad&) = delete;
    SDL2_GamePad& operator=(const SDL2_GamePad&) = delete;

    // Opens the controller of SDL device `deviceIndex` and appends it; nothing when `pads` is full.
    static void OnAdded(std::vector<SDL2_GamePad*>& pads, int32_t deviceIndex);
    // Removes and deletes the pad of joystick `instanceId`, then renumbers and re-identifies the
    // others; the number of pads left.
    static size_t OnRemoved(std::vector<SDL2_GamePad*>& pads, int32_t instanceId);

    int32_t DetectGamePadModel();
    int32_t GetModel() const { return mModel; }
    // Strengths 0 to 1 of the low- and high-frequency motors for `durationMs`; true when SDL took
    // the request.
    bool Rumble(float low, float high, int32_t durationMs);
    // SDL's answer when the pad has a light, else 0.
    int32_t SetLightColor(uint8_t red, uint8_t green, uint8_t blue);
    void Close();

    int32_t mHapticMode = kHapticModeSimpleRumble;
    int32_t mHapticEffectId = -1;
    float mLastLow = 0.0f;
    float mLastHigh = 0.0f;
    std::string mName;
    std::string mGuid;
    int32_t mModel = -1;
    const GamePadModelEntry* mModelEntry = nullptr;
    SDL_GameController* mController = nullptr;
    SDL_Haptic* mHaptic = nullptr;
};

}  // namespace vel
