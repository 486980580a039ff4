// Opening starts "xdg-open" and returns; a thread collects its exit.
#include "Linux/Code/ShellOpen.h"

#include "FakeOpener.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ShellOpenConcurrencyTest, OpensHttpAndHttpsAddressesAsOneArgument)
{
    test::FakeOpener opener;
    EXPECT_TRUE(OpenUrl("https://example.org/page?a=1&b=$(id) `x`"));
    // The opener is a separate process, so its output has to be waited for. The unexpanded $(id)
    // and backquotes show that no shell reads the address.
    EXPECT_EQ(opener.WaitForLines(1), "https://example.org/page?a=1&b=$(id) `x`\n");
    EXPECT_TRUE(OpenUrl("HTTP://example.org"));
    // WaitForLines gives all the text recorded so far, hence both lines. The scheme matches in
    // either case and is passed on as written.
    EXPECT_EQ(opener.WaitForLines(2), "https://example.org/page?a=1&b=$(id) `x`\nHTTP://example.org\n");
}

TEST(ShellOpenConcurrencyTest, RefusesOtherAddresses)
{
    test::FakeOpener opener;
    LogCapture capture;
    const char* refused[] = {
        "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "-h", "http:/x", "http://",
        "example.org",        "https://a\nb",        "https://a\x7f",     "",
    };
    for (const char* address : refused)
        EXPECT_FALSE(OpenUrl(address)) << address;
    EXPECT_EQ(capture.Count("only http and https addresses are opened"), std::size(refused));
    EXPECT_TRUE(OpenUrl("http://last.example"));
    // The text must hold this address alone; a refused one that had reached the opener would
    // appear here too.
    EXPECT_EQ(opener.WaitForLines(1), "http://last.example\n");
}

TEST(ShellOpenConcurrencyTest, OpensExistingFoldersOnly)
{
    test::FakeOpener opener;
    test::TempDir dir;
    dir.Write("file.txt", "x");
    LogCapture capture;
    EXPECT_FALSE(OpenFolder(dir.File("file.txt")));
    EXPECT_FALSE(OpenFolder(dir.File("absent")));
    // A regular file and a missing path get the same message, hence two.
    EXPECT_EQ(capture.Count("not an existing folder"), 2u);
    EXPECT_TRUE(OpenFolder(dir.Path()));
    EXPECT_EQ(opener.WaitForLines(1), dir.Path() + "\n");
}
}  // namespace
}  // namespace vel
