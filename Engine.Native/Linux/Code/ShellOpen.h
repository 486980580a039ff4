#pragma once
// Opening web pages and folders in the user's programs through "xdg-open", started from an
// argument vector (never a shell) without waiting for it.
#include <string_view>

namespace vel
{
// Opens an "http://" or "https://" address (scheme in any letter case) in the default browser.
// Any other address, or one holding control characters, is refused with an error line. True when
// the opener started.
bool OpenUrl(std::string_view address);
// Shows an existing folder in the file manager; false (with an error line) for anything else.
bool OpenFolder(std::string_view path);
}  // namespace vel
