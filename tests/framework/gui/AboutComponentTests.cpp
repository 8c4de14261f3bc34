/*
 * Offers a list of addresses to the link and checks that plain http and https ones are taken,
 * while those with shell characters, a space, another scheme or no text are refused.
 */
#include "framework/gui/windows/AboutComponent.h"
#include "support/JuceAssertionCatcher.h"

#include <gtest/gtest.h>

TEST (AboutComponent, TheLinkTakesOnlyPlainWebAddresses)
{
    JuceAssertionCatcher assertions;

    // JUCE hands addresses to "/bin/sh -c" inside double quotes on Linux.
    struct Case
    {
        const char* url;
        bool taken;
    };
    const Case cases[] = {
        { "https://plugins.pelmor.audio/grolt?from=about&v=1", true },
        { "http://example.org/", true },
        { "https://x.org/$(touch /tmp/owned)", false },
        { "https://x.org/`id`", false },
        { "https://x.org/\"; id; \"", false },
        { "https://x.org/a b", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "", false },
    };

    mirvak::AboutComponent about;

    for (const auto& c : cases)
    {
        EXPECT_EQ (about.setLink ("link", c.url), c.taken) << c.url;
        // The return value alone is not enough: a refused address must not turn up in the button
        // either.
        EXPECT_EQ (about.getLinkButton().getURL().toString (true) == juce::URL (c.url).toString (true), c.taken) << c.url;
        // Moves the link elsewhere, so a match in the next case can only come from that case.
        about.setLink ("", "https://reset.example.org");
    }
}
