/*
 * Checks which addresses may be opened, that text put on an in-memory clipboard comes back, and
 * that a headless message box becomes a line on stderr and an entry in a list. The clipboard and
 * the message list are shared state, so the tests that use them reset them.
 */
#include "host/Clipboard.h"
#include "host/MessageBox.h"
#include "host/UrlOpener.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(HostUrlOpener, AcceptsOnlyPlainHttpAndHttpsAddresses)
{
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme matches in any letter case but must come first and have something after it; a
    // space, tab or newline within the address refuses it.
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/a?b=c&d", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"http://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-http://example.org", false},
        {"--help", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"http://a\tb", false},
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::IsOpenableUrl(c.url), c.ok) << c.url;

    host::RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.org"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // Two calls leave one entry: a refused address is not recorded.
    ASSERT_EQ(opener.Opened().size(), 1u);
    EXPECT_EQ(opener.Opened()[0], "https://example.org");

    // The system opener refuses before starting anything.
    host::SystemUrlOpener system;
    EXPECT_FALSE(system.Open("file:///etc/passwd"));
}

TEST(HostClipboard, MemoryClipboardRoundTrip)
{
    host::SetClipboard(std::make_unique<host::MemoryClipboard>());
    EXPECT_EQ(host::CurrentClipboard().GetText(), "");
    EXPECT_TRUE(host::CurrentClipboard().SetText("level 7"));
    EXPECT_EQ(host::CurrentClipboard().GetText(), "level 7");
    host::SetClipboard(nullptr);
}

TEST(HostMessageBox, HeadlessNoticesGoToStderr)
{
    // Entries from earlier message boxes would break the count of one below.
    host::ClearShownMessages();
    qmtest::StderrCapture captured;
    host::ShowMessageBox(host::MessageIcon::Error, "Caption", "Something failed");
    std::string err = captured.Take();
    // The stderr line ends in a newline; the recorded message does not.
    EXPECT_EQ(err, "Caption: Something failed\n");
    ASSERT_EQ(host::ShownMessages().size(), 1u);
    EXPECT_EQ(host::ShownMessages()[0], "Caption: Something failed");
}

} // namespace
