/*
 * Opens and closes SDL game controllers, works out which model each one is, and drives its rumble
 * and light. LoadGamePadMappings has to run before the first pad is added: it gives SDL its button
 * mappings, prepares the shared haptic effect that OpenHaptic tests devices against, and fills the
 * model table. OnAdded then opens a device and appends a new pad to the caller's list, and
 * OnRemoved deletes it and renumbers the rest. Model detection tries Steam Input, then the table,
 * then SDL's own controller type. Pads share the table and the haptic effect through globals that
 * have no lock.
 */
#include "Linux/Code/SDL2_GamePad.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Linux/Code/SteamWrapper.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vel
{

// Only the first sGamePadModelCount rows are filled. A pad's mModelEntry points into this array,
// so a reload changes the row under a live pad until DetectGamePadModel runs again.
GamePadModelEntry sGamePadModels[kMaxGamePadModels];
int32_t sGamePadModelCount = 0;
// One effect serves all pads. LoadGamePadMappings sets its type, and Rumble rewrites its length
// and magnitudes before each upload, so the values found here belong to no particular pad.
SDL_HapticEffect sLeftRightEffect;

namespace
{
constexpr const char* kControllerDatabaseFile = "gamecontrollerdb.txt";
constexpr const char* kGamePadModelsFile = "GamePadModels.sjson";
constexpr const char* kXInputGuidText = "xinput";
// An SDL GUID is 16 bytes, hence 32 hexadecimal digits and the NUL.
constexpr size_t kGuidTextBytes = 33;
constexpr uint16_t kFullHapticMagnitude = 0x7FFF;
constexpr float kMaxMotorValue = 65535.0f;
constexpr uint32_t kHapticRunOnce = 1;
constexpr const char* kUnsupportedControllerPC = "UnsupportedControllerPC";
constexpr const char* kUnsupportedControllerSteamInput = "UnsupportedControllerSteamInput";

// Model names are interned; a table of hostile keys may add at most this much to the name table.
constexpr uint32_t kModelNameBytesLimit = 64 * 1024;

// Registered after the mapping file, so these win over its lines for the same GUID.
constexpr const char* kBuiltInMappings[] = {
    "6d0416c2000000000000504944564944,Logitech Dual Action,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b8,dpup:h0.1,"
    "dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftshoulder:b4,rightshoulder:b5,leftstick:b10,rightstick:b11,leftx:a0,"
    "lefty:a1,rightx:a2,righty:a3,lefttrigger:b6,righttrigger:b7",
    "030000004c050000e60c000000000000,PS5 Controller,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,"
    "guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:a3,leftx:a0,lefty:a1,misc1:b13,rightshoulder:b5,rightstick:"
    "b11,righttrigger:a4,rightx:a2,righty:a5,start:b9,x:b0,y:b3,",
    "030000004c050000e60c000000016800,Sony DualSense,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
    "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,"
    "rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,",
    "030000004c050000e60c000000006800,Sony DualSense,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
    "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,"
    "rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,",
    "030000004c050000e60c000000010000,Sony DualSense,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,"
    "guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:a3,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b11,"
    "righttrigger:a4,rightx:a2,righty:a5,start:b9,x:b0,y:b3,",
    "050000004c050000e60c000000010000,PS5 Controller,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,"
    "guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:a3,leftx:a0,lefty:a1,misc1:b13,rightshoulder:b5,rightstick:"
    "b11,righttrigger:a4,rightx:a2,righty:a5,start:b9,x:b0,y:b3,",
    "4c05c405000000000000504944564944,PLAYSTATION(R)4,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b8,leftstick:b10,"
    "rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,lefty:a1,"
    "rightx:a2,righty:a5,lefttrigger:b6,righttrigger:b7,",
    "4c05cc09000000000000504944564944,PLAYSTATION(R)4 DS4v2,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b8,leftstick:"
    "b10,rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,"
    "lefty:a1,rightx:a2,righty:a5,lefttrigger:b6,righttrigger:b7,",
    "4c056802000000000000504944564944,PLAYSTATION(R)3 Controller,a:b14,b:b13,x:b12,y:b15,start:b3,guide:b16,back:b0,"
    "leftstick:b1,rightstick:b2,leftshoulder:b10,rightshoulder:b11,dpup:b4,dpleft:b6,dpdown:b7,dpright:b5,leftx:a0,"
    "lefty:a1,rightx:a2,righty:a3,lefttrigger:b8,righttrigger:b9",
    "030000005e040000130b000001050000,Xbox Series Controller,a:b0,b:b1,back:b10,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "dpup:h0.1,guide:b12,leftshoulder:b6,leftstick:b13,lefttrigger:a5,leftx:a0,lefty:a1,rightshoulder:b7,rightstick:"
    "b14,righttrigger:a4,rightx:a2,righty:a3,start:b11,x:b3,y:b4,",
    "030000005e040000130b000005050000,Xbox Series Controller,a:b0,b:b1,back:b10,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "dpup:h0.1,guide:b12,leftshoulder:b6,leftstick:b13,lefttrigger:a5,leftx:a0,lefty:a1,rightshoulder:b7,rightstick:"
    "b14,righttrigger:a4,rightx:a2,righty:a3,start:b11,x:b3,y:b4,",
};

// The byte-order marks, tested in this order.
struct ByteOrderMark
{
    const char* mBytes;
    // Stored explicitly because two of the marks contain NUL bytes, which strlen would stop at.
    size_t mSize;
};
// Order matters: the UTF-32 little-endian mark starts with the two bytes of the UTF-16
// little-endian one, so the longer mark has to be tested first or it would never be found.
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", 3},  // UTF-8
    {"\xFF\xFE\0\0", 4},  // UTF-32 little-endian
    {"\0\0\xFE\xFF", 4},  // UTF-32 big-endian
    {"\xFE\xFF", 2},      // UTF-16 big-endian
    {"\xFF\xFE", 2},      // UTF-16 little-endian
};

// Every relaxation of the data files, repeated keys too, but the root must stand in braces.
constexpr JsonParserSettings kGamePadModelsSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 0,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

size_t GetByteOrderMarkSize(const char* data, size_t size)
{
    for (const ByteOrderMark& mark : kByteOrderMarks)
    {
        // The size test comes first, so that memcmp does not read past the end of a very short
        // file.
        if (size >= mark.mSize && memcmp(data, mark.mBytes, mark.mSize) == 0)
            return mark.mSize;
    }
    return 0;
}

// A hexadecimal id text ("054C", "0x054c"); the low 16 bits of what strtol reads, so an id that
// is too large or negative reads as kAnyGamePadId or wraps.
bool ReadGamePadId(const ConfigData* tree, int32_t location, const char* entryName, const char* key, uint16_t& id)
{
    if (ConfigData::Type(tree, location) != ConfigDataType::String)
    {
        VEL_LOG(kLogError, "%s: %s of %s is not a hexadecimal text; it is ignored", kGamePadModelsFile, key, entryName);
        // The id is left untouched, so the row keeps the default it was created with.
        return false;
    }
    // Base 16 takes the text with or without "0x". "1054C" is cut to 0x054C, and a text with no
    // hexadecimal digits reads as 0.
    id = static_cast<uint16_t>(strtol(ConfigData::ToString(tree, location), nullptr, 16));
    return true;
}

bool ReadNumber(const ConfigData* tree, int32_t location, const char* entryName, const char* key, double& value)
{
    if (ConfigData::Type(tree, location) != ConfigDataType::Number)
    {
        VEL_LOG(kLogError, "%s: %s of %s is not a number; it is ignored", kGamePadModelsFile, key, entryName);
        return false;
    }
    value = ConfigData::ToNumber(tree, location);
    return true;
}

// Fills only the fields whose keys are present; the caller has already reset the row to its
// defaults. A model id is cut to an integer, so 2.9 becomes 2. Its range is checked before the
// cast, because converting a value outside int32_t is undefined: 2147483648 is refused, and a NaN
// fails both comparisons.
void ReadModelEntry(const ConfigData* tree, int32_t object, const char* entryName, GamePadModelEntry& entry)
{
    // A value that is not an object leaves a row of defaults, which still has its name and still
    // takes a place in the table.
    if (ConfigData::Type(tree, object) != ConfigDataType::Object)
        return;
    const int count = ConfigData::ObjectSize(tree, object);
    for (int i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(tree, object, i);
        const int32_t value = ConfigData::ObjectValue(tree, object, i);
        double number = 0.0;
        // Unknown keys are passed over silently. For the two numeric keys the read is part of the
        // condition: when it fails, the chain goes on, matches nothing else, and the default
        // stays.
        if (strcmp(key, "RequiredVendorId") == 0)
        {
            ReadGamePadId(tree, value, entryName, key, entry.mRequiredVendorId);
        }
        else if (strcmp(key, "RequiredProductId") == 0)
        {
            ReadGamePadId(tree, value, entryName, key, entry.mRequiredProductId);
        }
        else if (strcmp(key, "GamePadModelId") == 0 && ReadNumber(tree, value, entryName, key, number))
        {
            // Truncated toward zero; a number no model id can hold leaves the row unidentified.
            if (number > static_cast<double>(INT32_MIN) - 1.0 && number < static_cast<double>(INT32_MAX) + 1.0)
                entry.mGamePadModelId = static_cast<int32_t>(number);
            else
                VEL_LOG(kLogError, "%s: GamePadModelId of %s is out of range", kGamePadModelsFile, entryName);
        }
        else if (strcmp(key, "RumbleMultiplier") == 0 && ReadNumber(tree, value, entryName, key, number))
        {
            // The parser's numbers are 32-bit floats widened, so the narrowing is exact.
            entry.mRumbleMultiplier = static_cast<float>(number);
        }
    }
}

// 0 for none or a NaN, 65535 for 1 and above.
uint16_t ToMotorValue(float strength)
{
    // Negated on purpose: every comparison with a NaN is false, so a plain "<= 0" test would let
    // it through to the integer cast below.
    if (!(strength > 0.0f))
        return 0;
    if (strength >= 1.0f)
        return static_cast<uint16_t>(kMaxMotorValue);
    // Truncates: 0.5 gives 32767.5 and so 32767.
    return static_cast<uint16_t>(kMaxMotorValue * strength);
}

bool IsSupportedModel(int32_t model)
{
    // The lower bound is needed as well, since a table row may carry a negative id.
    return model >= 0 && model <= kLastSupportedGamepadModel;
}

std::string GetGuidText(SDL_GameController* controller)
{
    char text[kGuidTextBytes] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), text, sizeof(text));
    return GetGamepadGuidText(text);
}

// Opens the pad's own haptic device, never one found by device index: the haptic list is
// numbered apart from the controller list, so an index could reach another device.
SDL_Haptic* OpenHaptic(SDL_GameController* controller, int32_t& hapticMode)
{
    // A pad without a haptic device is a normal case: the pad is still created, and Rumble then
    // goes through the game controller interface.
    SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(SDL_GameControllerGetJoystick(controller));
    if (haptic == nullptr)
    {
        VEL_LOG(kLogInfo, "Unable to create the haptic device: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Log("Haptic Device Created: %s\n", SDL_HapticName(SDL_HapticIndex(haptic)));
    // Tried first because a left-right effect drives the two motors separately, while simple
    // rumble has a single strength. The test reads the type in the shared effect, so that type
    // must already be set.
    if (SDL_HapticEffectSupported(haptic, &sLeftRightEffect) == SDL_TRUE)
    {
        hapticMode = kHapticModeLeftRight;
        return haptic;
    }
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE)
    {
        hapticMode = kHapticModeSimpleRumble;
        // SDL requires this before SDL_HapticRumblePlay, which Rumble calls in this mode.
        SDL_HapticRumbleInit(haptic);
        return haptic;
    }
    // The device can do neither kind of effect, so it is given back at once. The caller gets null
    // and hapticMode keeps its old value.
    SDL_HapticClose(haptic);
    return nullptr;
}

void ReportUnsupportedController(SDL_GameController* controller)
{
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    const uint16_t vendor = SDL_JoystickGetVendor(joystick);
    const uint16_t product = SDL_JoystickGetProduct(joystick);
    VEL_LOG(kLogError, "Couldn't identify GamePad with (vid = %x, pid = %x)", vendor, product);
    VEL_REPORT_NO_BREAK("false", nullptr, "Couldn't identify GamePad with (vid = %x, pid = %x)", vendor, product);
    SaveLoadError error;
    // Steam Input presents a virtual pad with ids of its own in place of the real device's, so the
    // player gets a different message for it.
    const bool steamInput = vendor == kSteamInputVendorId && product == kSteamInputProductId;
    error.mCode = steamInput ? kUnsupportedControllerSteamInput : kUnsupportedControllerPC;
    // The log entry and the report have already gone out; only the message on the screen depends
    // on the application being up.
    if (!App::Exists() || App::Instance()->GetScreenManager() == nullptr)
    {
        VEL_LOG(kLogError, "No screen manager to show the error %s", error.mCode.c_str());
        return;
    }
    App::Instance()->GetScreenManager()->ReportError(error);
}

bool MatchesModelEntry(const GamePadModelEntry& entry, uint16_t vendor, uint16_t product)
{
    const bool vendorSet = entry.mRequiredVendorId != kAnyGamePadId;
    const bool productSet = entry.mRequiredProductId != kAnyGamePadId;
    // A row that sets both ids needs both to match; a row that sets one is compared on that one
    // alone.
    if (vendorSet && productSet)
        return entry.mRequiredVendorId == vendor && entry.mRequiredProductId == product;
    if (vendorSet)
        return entry.mRequiredVendorId == vendor;
    if (productSet)
        return entry.mRequiredProductId == product;
    // A row without any id matches nothing. Otherwise it would claim every controller and hide the
    // rows after it.
    return false;
}
}  // namespace

void LoadGamePadMappings()
{
    SDL_zero(sLeftRightEffect);
    sLeftRightEffect.type = SDL_HAPTIC_LEFTRIGHT;
    // Starting values only: Rumble sets the length and both magnitudes again before the effect is
    // first run.
    sLeftRightEffect.leftright.length = SDL_HAPTIC_INFINITY;
    sLeftRightEffect.leftright.large_magnitude = kFullHapticMagnitude;
    sLeftRightEffect.leftright.small_magnitude = kFullHapticMagnitude;

    if (PlatformFile::FileExists(kResourceContent, kControllerDatabaseFile))
    {
        const std::string path = FileSystem::ResolvePath(kResourceContent, kControllerDatabaseFile);
        // The final 1 hands the stream to SDL, which closes it after reading. A failure is only
        // logged, and the built-in mappings are still added.
        if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromFile(path.c_str(), "rb"), 1) < 0)
            VEL_LOG(kLogError, "Could not read the controller mappings of %s: %s", path.c_str(), SDL_GetError());
    }
    else
    {
        VEL_LOG(kLogInfo, "Could not open file: %s", kControllerDatabaseFile);
    }

    for (const char* mapping : kBuiltInMappings)
        SDL_GameControllerAddMapping(mapping);

    // The table is this load's: a missing file leaves it empty.
    sGamePadModelCount = 0;
    FileStream stream;
    if (!stream.Open(kResourceGame, kGamePadModelsFile, PlatformFile::kModeReadBinary))
    {
        VEL_LOG(kLogInfo, "Could not open file: %s", kGamePadModelsFile);
        return;
    }
    const int64_t size = stream.GetSize();
    // A negative size is raised to 0 first, since converting it to size_t would ask for an
    // enormous string.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    // Cut to what was really read, so a short read leaves no padding of NULs behind the text.
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    ReadGamePadModels(bytes.data(), bytes.size());
}

std::string GetGamepadGuidText(const char* sdlGuidText)
{
    const char* end = sdlGuidText + strlen(sdlGuidText);
    // An empty text counts as all zeros too, because all_of is true for an empty range, so it also
    // becomes "xinput".
    const bool allZero = std::all_of(sdlGuidText, end, [](char c) { return c == '0'; });
    return allZero ? kXInputGuidText : sdlGuidText;
}

void ReadGamePadModels(const char* data, size_t size)
{
    // Reset here as well, so that a direct call replaces the table instead of adding to it, and a
    // failure further down leaves it empty.
    sGamePadModelCount = 0;
    const size_t markSize = GetByteOrderMarkSize(data, size);
    // The parser reads up to the first NUL.
    const std::string text(data + markSize, size - markSize);

    ConfigData* tree = ConfigData::Create(VBF_realloc, nullptr, 0, 0);
    if (tree == nullptr)
        return;
    // A syntax error leaves an empty root, which reads as an empty table.
    JsonParse(text.c_str(), &tree, kGamePadModelsSettings);
    // Looked up only now because JsonParse receives the address of the tree pointer and can
    // replace it.
    const int32_t root = ConfigData::Root(tree);
    if (ConfigData::Type(tree, root) == ConfigDataType::Object)
    {
        // Lives until the end of the block, so it covers every Intern call of the loop below.
        HashGuid::InternScope names(kMaxGamePadModels, kModelNameBytesLimit);
        const int count = ConfigData::ObjectSize(tree, root);
        // Entries beyond kMaxGamePadModels are dropped. The rows keep the order in which the tree
        // lists them, and DetectGamePadModel relies on that order.
        for (int i = 0; i < count && sGamePadModelCount < kMaxGamePadModels; ++i)
        {
            const char* name = ConfigData::ObjectKey(tree, root, i);
            GamePadModelEntry& entry = sGamePadModels[sGamePadModelCount++];
            // The slot may hold a row from an earlier load, and ReadModelEntry writes only the
            // keys it finds, so old values would otherwise show through.
            entry = GamePadModelEntry();
            entry.mName = HashGuid::Intern(name);
            ReadModelEntry(tree, ConfigData::ObjectValue(tree, root, i), name, entry);
        }
    }
    ConfigData::Free(tree);
}

// Takes over the controller and the haptic device: Close releases both. The haptic device may be
// null. The model is detected in the body because that needs mController to be set.
SDL2_GamePad::SDL2_GamePad(const char* name, const char* guid, SDL_GameController* controller, SDL_Haptic* haptic,
                           int32_t hapticMode)
    : mHapticMode(hapticMode),
      mName(name),
      mGuid(guid),
      mController(controller),
      mHaptic(haptic)
{
    DetectGamePadModel();
}

SDL2_GamePad::~SDL2_GamePad()
{
    Close();
}

void SDL2_GamePad::OnAdded(std::vector<SDL2_GamePad*>& pads, int32_t deviceIndex)
{
    // When the list is full the device is not opened at all, so there is nothing to release.
    if (pads.size() >= kMaxGamepads)
        return;
    // Clears older errors, so that the text logged below belongs to this attempt to open.
    SDL_ClearError();
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
    {
        VEL_LOG(kLogError, "CONTROLLER OPEN ERROR: %s", SDL_GetError());
        return;
    }
    // Must come before the pad is created: its constructor detects the model, and for a Steam
    // Input pad that reads the player index. OnRemoved later replaces this device index with the
    // pad's position in the list.
    SDL_GameControllerSetPlayerIndex(controller, deviceIndex);
    int32_t hapticMode = kHapticModeSimpleRumble;
    SDL_Haptic* haptic = OpenHaptic(controller, hapticMode);

    const char* name = SDL_GameControllerName(controller);
    const std::string guid = GetGuidText(controller);
    // SDL may have no name for the controller, and a std::string must not be built from null,
    // hence the empty text. The list holds plain pointers; OnRemoved deletes the pad it takes out.
    SDL2_GamePad* pad =
        VEL_NEW(SDL2_GamePad, name != nullptr ? name : "", guid.c_str(), controller, haptic, hapticMode);
    pads.push_back(pad);
    VEL_LOG(kLogInfo, "Gamepad added: Index = %d, Name = %s, GUID = %s", static_cast<int32_t>(pads.size()),
            pad->mName.c_str(), pad->mGuid.c_str());
    // Only the first pad's model matters enough to stop and tell the player.
    if (pads.size() == 1 && !IsSupportedModel(pad->mModel))
        ReportUnsupportedController(controller);
}

size_t SDL2_GamePad::OnRemoved(std::vector<SDL2_GamePad*>& pads, int32_t instanceId)
{
    // Takes SDL's instance id, not the device index that OnAdded receives. The lookup finds only
    // controllers that are still open, so it has to happen before the pad is deleted.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId);
    auto found = std::find_if(pads.begin(), pads.end(),
                              [controller](const SDL2_GamePad* pad) { return pad->mController == controller; });
    // The null test matters: an unknown id gives a null controller, which would compare equal to
    // the mController of a pad that was already closed.
    if (controller != nullptr && found != pads.end())
    {
        // Copied out first, because erase invalidates the iterator and the pad is still needed for
        // the delete.
        SDL2_GamePad* pad = *found;
        VEL_LOG(kLogInfo, "Gamepad removed: Index = %d, Name = %s, GUID = %s",
                static_cast<int32_t>(found - pads.begin()), pad->mName.c_str(), pad->mGuid.c_str());
        if (Player* player = PlayerManager::Instance().GetFirstPlayer())
            player->RequestPause();
        pads.erase(found);
        VEL_DELETE(pad);
    }
    // A Steam Input model is asked by player index, which follows the position.
    for (size_t i = 0; i < pads.size(); ++i)
    {
        // Runs even when no pad was removed. With three pads and the first one gone, the other two
        // move to player indices 0 and 1; the index is set before detection because detection may
        // read it.
        SDL_GameControllerSetPlayerIndex(pads[i]->mController, static_cast<int>(i));
        pads[i]->DetectGamePadModel();
    }
    return pads.size();
}

int32_t SDL2_GamePad::DetectGamePadModel()
{
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(mController);
    const uint16_t vendor = SDL_JoystickGetVendor(joystick);
    const uint16_t product = SDL_JoystickGetProduct(joystick);
    VEL_LOG(kLogInfo, "DetectGamePadModel (Vendor ID: 0x%x, Product ID: 0x%x)", vendor, product);

    // Checked before the table: these ids belong to the virtual pad, so the real model can only
    // come from Steam.
    if (vendor == kSteamInputVendorId && product == kSteamInputProductId)
    {
        VEL_LOG(kLogInfo, "Detected controller vid/pid that appears to be from Steam Input");
        const int32_t playerIndex = SDL_GameControllerGetPlayerIndex(mController);
        const int32_t model = SteamWrapper::Instance().GetGamepadModel(playerIndex);
        if (model == kGamepadModelNone)
        {
            VEL_LOG(kLogInfo, "Could not identify Steam Input controller (Player Index: %d)", playerIndex);
            // Nothing is changed here, so a model found earlier survives a moment in which Steam
            // gives no answer.
            return mModel;
        }
        VEL_LOG(kLogInfo, "Steam Input controller identified (GamePadModel: %d, Player Index: %d)", model, playerIndex);
        mModel = model;
        // Drops any row matched earlier, so its rumble multiplier no longer applies to this pad.
        mModelEntry = nullptr;
        mName = "Steam Input Virtual Controller (GamePadModel: " + std::to_string(model) + ")";
        return mModel;
    }

    const int32_t rows = std::min(sGamePadModelCount, kMaxGamePadModels);
    // The first match wins, so the order of the data file counts. A row with only vendor 0x054C
    // placed before one with vendor 0x054C and product 0x0CE6 would claim that product as well.
    for (int32_t i = 0; i < rows; ++i)
    {
        if (MatchesModelEntry(sGamePadModels[i], vendor, product))
        {
            mModel = sGamePadModels[i].mGamePadModelId;
            mModelEntry = &sGamePadModels[i];
            return mModel;
        }
    }

    // No row fits, so rumble is not scaled and SDL's own classification decides.
    mModelEntry = nullptr;
    const SDL_GameControllerType type = SDL_GameControllerGetType(mController);
    VEL_LOG(kLogInfo, "Falling back to SDL controller detection. Type: %d", static_cast<int32_t>(type));
    switch (type)
    {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        mModel = kGamepadModelXboxPad;
        break;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
        mModel = kGamepadModelPlayStation;
        break;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        mModel = kGamepadModelSwitchPro;
        break;
    case SDL_CONTROLLER_TYPE_PS5:
        mModel = kGamepadModelPlayStation5;
        break;
    // A type not listed above leaves mModel as it was, so a new pad keeps its initial value.
    default:
        break;
    }
    return mModel;
}

// Plays on the haptic device when the pad has one, otherwise through the game controller
// interface. The result is true only when SDL accepted the rumble; on the haptic path a request
// for silence returns false.
bool SDL2_GamePad::Rumble(float low, float high, int32_t durationMs)
{
    if (mModelEntry != nullptr)
    {
        const float multiplier = mModelEntry->mRumbleMultiplier;
        // The clamp keeps a large multiplier in range: 0.8 times 1.5 is 1.2 and becomes 1.0.
        low = std::clamp(low * multiplier, 0.0f, 1.0f);
        high = std::clamp(high * multiplier, 0.0f, 1.0f);
    }
    const uint16_t lowMotor = ToMotorValue(low);
    const uint16_t highMotor = ToMotorValue(high);
    // A negative duration wraps around: -1 becomes 4294967295, which is the value of
    // SDL_HAPTIC_INFINITY.
    const auto length = static_cast<uint32_t>(durationMs);

    if (mHaptic != nullptr)
    {
        if (low > 0.0f || high > 0.0f)
        {
            mLastLow = low;
            mLastHigh = high;
            if (mHapticMode == kHapticModeLeftRight)
            {
                // The effect is created on first use, silent, and then reused through its id. If
                // SDL cannot create it the id stays negative, the run below fails, and the next
                // call tries again.
                if (mHapticEffectId < 0)
                {
                    sLeftRightEffect.leftright.length = 0;
                    sLeftRightEffect.leftright.large_magnitude = 0;
                    sLeftRightEffect.leftright.small_magnitude = 0;
                    mHapticEffectId = SDL_HapticNewEffect(mHaptic, &sLeftRightEffect);
                }
                sLeftRightEffect.leftright.length = length;
                // The large motor takes the low strength and the small motor the high one.
                sLeftRightEffect.leftright.large_magnitude = lowMotor;
                sLeftRightEffect.leftright.small_magnitude = highMotor;
                // The stored effect has to receive the new values before it is run, or the device
                // would play the previous ones.
                SDL_HapticUpdateEffect(mHaptic, mHapticEffectId, &sLeftRightEffect);
                return SDL_HapticRunEffect(mHaptic, mHapticEffectId, kHapticRunOnce) == 0;
            }
            // This mode has one strength, so the stronger side decides: low 0.2 and high 0.7 play
            // at 0.7.
            return SDL_HapticRumblePlay(mHaptic, std::max(low, high), length) == 0;
        }
        if (mLastLow > 0.0f && mLastHigh > 0.0f)
            SDL_HapticStopAll(mHaptic);
        mLastLow = low;
        mLastHigh = high;
        return false;
    }
    // Reached with a null controller after Close, which clears both handles.
    if (mController == nullptr)
        return false;
    // The option Rumble is consulted here for the Switch Pro model alone; for other models this
    // method does not look at it.
    if (mModel == kGamepadModelSwitchPro && !ConfigOptions::Rumble)
        return false;
    // Each call replaces the rumble in progress, so two zero strengths stop the motors.
    return SDL_GameControllerRumble(mController, lowMotor, highMotor, length) == 0;
}

int32_t SDL2_GamePad::SetLightColor(uint8_t red, uint8_t green, uint8_t blue)
{
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(mController);
    // A pad without a light returns 0, the same value SDL gives for success, so callers cannot
    // tell the two apart.
    if (SDL_JoystickHasLED(joystick) != SDL_TRUE)
        return 0;
    return SDL_JoystickSetLED(joystick, red, green, blue);
}

// May be called more than once: each handle is set to null after its release, so the destructor
// finds nothing left to close after an explicit Close.
void SDL2_GamePad::Close()
{
    if (mHaptic != nullptr)
    {
        // The effect lives on the haptic device, so it is destroyed while that device is still
        // open. The haptic device in turn was opened from the controller's joystick and is closed
        // before it.
        if (mHapticEffectId >= 0)
            SDL_HapticDestroyEffect(mHaptic, mHapticEffectId);
        SDL_HapticClose(mHaptic);
        mHaptic = nullptr;
    }
    mHapticEffectId = -1;
    if (mController != nullptr)
    {
        SDL_GameControllerClose(mController);
        mController = nullptr;
    }
    // Errors left by the closing calls would otherwise turn up in a later SDL_GetError message.
    SDL_ClearError();
}

}  // namespace vel
