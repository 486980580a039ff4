/*
 * Works out the socket path that the game and the sending tool share, and sends single datagrams
 * to it. Both sides use GetSocketPath, so they meet only when they see the same runtime folder or
 * the same data folder. The fallback folder is made only for a caller that passes `create`; Send
 * does not.
 */
#include "Code/Audio/SoundBrowserChannel.h"

#include "Linux/Code/UserFolders.h"
#include "Platform/Os/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vel
{

namespace
{

constexpr const char* kChannelFolderName = "DevChannel";
constexpr mode_t kPrivateFolderMode = 0700;

// A folder that exists, belongs to this user and that no other user may enter or list.
bool IsPrivateFolder(const std::string& folder)
{
    // lstat does not follow links, so a symbolic link to a folder is refused.
    struct stat status = {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string ChannelFolder(bool create)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    std::string data = create ? UserFolders::EnsureDataFolder() : UserFolders::GetDataFolder();
    if (data.empty())
        return {};
    std::string folder = data + "/" + kChannelFolderName;
    // An existing folder is no failure, but it may have another owner or wider rights, so the
    // check below covers it as well.
    if (create && mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

std::string SoundBrowserChannel::GetSocketPath(bool create)
{
    const std::string folder = ChannelFolder(create);
    if (folder.empty())
    {
        VEL_LOG(kLogError, "Sound browser channel: no folder that only this user can enter");
        return {};
    }
    std::string path = folder + "/" + kSocketName;
    // Equality is refused too, because the terminator needs a byte: with the 108 bytes of sun_path
    // on Linux, 107 characters still fit.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
    {
        VEL_LOG(kLogError, "Sound browser channel: the path %s is too long for a socket", path.c_str());
        return {};
    }
    return path;
}

bool SoundBrowserChannel::Send(std::string_view message)
{
    if (message.size() > kMaxMessageBytes)
    {
        VEL_LOG(kLogError, "Sound browser channel: a message of %zu bytes is longer than %zu", message.size(),
                kMaxMessageBytes);
        return false;
    }
    const std::string path = GetSocketPath(false);
    if (path.empty())
        return false;
    const int socketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
    {
        VEL_LOG(kLogError, "Sound browser channel: socket failed: %s", std::strerror(errno));
        return false;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const ssize_t sent = sendto(socketFd, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address),
                                sizeof(address));
    // Saved before close, which may change errno.
    const int error = errno;
    close(socketFd);
    // A failed send gives -1, which also differs from the size of an empty message.
    if (sent != static_cast<ssize_t>(message.size()))
    {
        VEL_LOG(kLogError, "Sound browser channel: sending to %s failed: %s", path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace vel
