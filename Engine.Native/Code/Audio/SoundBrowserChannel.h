#pragma once
// The developer channel of the sound browser: a local datagram socket "lumenfold-calyx.sock" over
// which an outside tool makes a running game select and play a cue ("Play: <cue name>"). Only the
// current user can reach it: it lies in $XDG_RUNTIME_DIR when that is an absolute folder owned by
// the user and closed to others, else in the folder "DevChannel" of the per-user data folder,
// made for it with mode 0700; the socket itself gets mode 0600. A message longer than
// kMaxMessageBytes is dropped by the reader.
#include <cstddef>
#include <string>
#include <string_view>

namespace vel::SoundBrowserChannel
{

constexpr size_t kMaxMessageBytes = 1024;
constexpr const char* kSocketName = "lumenfold-calyx.sock";

// The socket's path; with `create` the fallback folder is made when missing. Empty (and logged)
// when no private folder is available or the path is too long for a socket address.
std::string GetSocketPath(bool create);

// Sends one message to the channel of the current user; false (logged) when no game listens or
// the message is too long.
bool Send(std::string_view message);

}  // namespace vel::SoundBrowserChannel
