#pragma once
// Helpers of the script host's Script page (the Lua watch and thread views of the debug display),
// shared by its ImGui and text forms. Main thread only: they read the game's Lua state.
#include <cstdint>
#include <string_view>

struct ImGuiInputTextCallbackData;

namespace vel
{

// Tab completion of a watch or threads filter: the word after the last "." is completed from the
// keys (not holding functions) of the table the earlier segments name, starting at the globals.
// One candidate replaces the word and gets a "." after it; several extend the word to the longest
// prefix they share, letters compared without case and taken from the first candidate. Always 0.
int TextEditCallback(ImGuiInputTextCallbackData* data);
// The text is at least as long as the prefix and begins with its bytes.
bool StartsWith(std::string_view text, std::string_view prefix);
// The integer read from the first decimal digit on; -1 for an empty text or one without a digit.
int32_t ParseFirstInt(std::string_view text);
// The thing is the first player's focus: the input-focus thing of the player's unit when there is
// one, else the thing under the mouse cursor. False without a player unit or a running world.
bool IsFocusedThing(int32_t thingId);

}  // namespace vel
