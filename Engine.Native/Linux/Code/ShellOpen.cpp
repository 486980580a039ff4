/*
 * Checks web addresses, adds campaign parameters to links of the tracked domains and hands the
 * result to one receiver: the installed opener, the store overlay or the desktop opener, tried in
 * that order. Folders skip the first two and go straight to the desktop opener once they are known
 * to exist. The domain settings are copied in and out under a lock, while the opener pointer is
 * plain main-thread state.
 */
#include "Linux/Code/ShellOpen.h"

#include "Code/App.h"
#include "Code/Helpers/Localization/Language.h"
#include "Linux/Code/PlatformIdentity.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"

#include <mutex>
#include <strings.h>

namespace vel
{
namespace
{
constexpr const char* kOpener = "xdg-open";

bool HasScheme(std::string_view address, std::string_view scheme)
{
    return address.size() > scheme.size() && strncasecmp(address.data(), scheme.data(), scheme.size()) == 0;
}

bool HasControlCharacters(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Guards sDomains alone. Readers get a copy, so no reference to the strings outlives the lock.
std::mutex sDomainsLock;
TrackedLinkDomains sDomains;
UrlOpener sUrlOpener = nullptr;  // main thread

bool IsTracked(std::string_view address)
{
    const TrackedLinkDomains domains = GetTrackedLinkDomains();
    // The domain may stand anywhere in the address. An empty domain would be found in every
    // address, so it is skipped, and clearing both settings turns tracking off.
    for (const std::string* domain : {&domains.mSite, &domains.mInvite})
        if (!domain->empty() && address.find(*domain) != std::string_view::npos)
            return true;
    return false;
}

bool Open(const std::string& target)
{
    const std::string command = GetDefaultBrowserCommand();
    const char* arguments[] = {target.c_str()};
    return Process::SpawnDetached(command.c_str(), arguments, 1);
}
}  // namespace

TrackedLinkDomains GetTrackedLinkDomains()
{
    std::lock_guard<std::mutex> lock(sDomainsLock);
    return sDomains;
}

void SetUrlOpener(UrlOpener opener)
{
    sUrlOpener = opener;
}

void SetTrackedLinkDomains(const TrackedLinkDomains& domains)
{
    std::lock_guard<std::mutex> lock(sDomainsLock);
    sDomains = domains;
}

std::string GetTrackedUrl(std::string_view address, std::string_view storeName)
{
    std::string tracked(address);
    if (!IsTracked(address))
        return tracked;
    // An address that holds a query already is extended, not given a second '?'.
    tracked += address.find('?') == std::string_view::npos ? '?' : '&';
    tracked += "utm_source=inGame&utm_medium=";
    tracked += storeName;
    tracked += "&utm_campaign=";
    tracked += kAppName;
    tracked += "&utm_content=";
    tracked += Language::sCurrent.mCode.c_str();
    return tracked;
}

bool OpenUrl(std::string_view address)
{
    // Tested before anything is added or handed on, so the installed opener sees accepted
    // addresses only.
    if (!(HasScheme(address, "http://") || HasScheme(address, "https://")) || HasControlCharacters(address))
    {
        VEL_LOG(kLogError, "Refusing to open %s: only http and https addresses are opened",
                std::string(address).c_str());
        return false;
    }
    const std::string tracked = GetTrackedUrl(address, GetStoreName());
    // Asked before the overlay, so an installed opener also receives links that the overlay would
    // have shown.
    if (sUrlOpener != nullptr)
        return sUrlOpener(tracked);
    if (GetStoreKind() == kLaunchPlatformSteam && SteamWrapper::Instance().IsOverlayEnabled())
    {
        SteamWrapper::Instance().OpenWebPageInOverlay(tracked.c_str());
        return true;
    }
    return Open(tracked);
}

std::string GetDefaultBrowserCommand()
{
    return kOpener;
}

bool OpenFolder(std::string_view path)
{
    std::string folder = FileSystem::ResolveSystemPath(path);
    // The resolved path is what gets tested and opened; the log shows the path as the caller gave
    // it.
    if (folder.empty() || !FileSystem::IsDirectory(folder))
    {
        VEL_LOG(kLogError, "Cannot show %s: not an existing folder", std::string(path).c_str());
        return false;
    }
    return Open(folder);
}

}  // namespace vel
