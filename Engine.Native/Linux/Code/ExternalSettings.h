#pragma once
// Settings the game must not carry in its source or its settings file (service addresses, keys,
// accounts): each is read from an environment variable of its name or, when that is not set, from
// the line "NAME=value" of "Services.cfg" in the per-user folder (UserFolders.h). Lines starting
// with '#' and lines without '=' are skipped; spaces around the name and the value are dropped.
// Values are never logged. Any thread; the file is read on every call.
#include <string>
#include <string_view>

namespace vel
{

constexpr const char* kExternalSettingsFileName = "Services.cfg";

// The value, or empty when neither the environment nor the file has one.
std::string GetExternalSetting(const char* name);
// True when the text holds a space, a control character or DEL: no address or account does.
bool HasSpaceOrControl(std::string_view text);

}  // namespace vel
