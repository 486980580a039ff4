#pragma once
// Opening web pages and folders in the user's programs through "xdg-open", started from an
// argument vector (never a shell) without waiting for it. Main thread.
#include <string>
#include <string_view>

namespace vel
{
// The two web domains whose links carry tracking parameters: the maker's own site and its
// community invites. Settings of the process, "orvane.example" and "invite.example" by default.
struct TrackedLinkDomains
{
    std::string mSite = "orvane.example";
    std::string mInvite = "invite.example";
};
TrackedLinkDomains GetTrackedLinkDomains();
void SetTrackedLinkDomains(const TrackedLinkDomains& domains);

// Opens an "http://" or "https://" address (scheme in any letter case). A link to one of the two
// tracked domains gets the query
// "utm_source=inGame&utm_medium=<store name>&utm_campaign=Orvane II&utm_content=<language>",
// joined with '&' when the address holds a query already. On the store with its overlay enabled
// the page opens there; otherwise the default browser command starts with the address as its one
// argument. Any other address, or one holding control characters, is refused with an error line.
// True when the page was handed on.
bool OpenUrl(std::string_view address);
// The address OpenUrl opens for `address` under `storeName`.
std::string GetTrackedUrl(std::string_view address, std::string_view storeName);
// While set, OpenUrl hands the address it would open (the tracked one) here instead of starting
// the browser, and answers what it answers: the seam through which tools and tests watch links.
using UrlOpener = bool (*)(const std::string& address);
void SetUrlOpener(UrlOpener opener);
// The program that opens addresses with the desktop's default browser: "xdg-open".
std::string GetDefaultBrowserCommand();
// Shows an existing folder in the file manager; false (with an error line) for anything else.
bool OpenFolder(std::string_view path);
}  // namespace vel
