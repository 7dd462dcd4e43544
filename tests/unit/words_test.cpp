// Filling a message's pattern: values of every kind the messages use, in a
// translation's own order, and messages longer than the first buffer.
#include <gtest/gtest.h>

#include <string>

#include "language/words.h"

namespace {

TEST(Words, FormatFillsThePattern) {
    EXPECT_EQ(language::format("picture kept in %s", "/home/a/b.png"), "picture kept in /home/a/b.png");
    EXPECT_EQ(language::format("%d of %zu (%lld)", -2, static_cast<std::size_t>(3), 4LL), "-2 of 3 (4)");
    // A translation's numbered values come in at run time, as a catalogue's do.
    const std::string reordered = "%2$s için bilinmeyen seçenek '%1$s'";
    EXPECT_EQ(language::format(_(reordered.c_str()), "--x", "info"), "info için bilinmeyen seçenek '--x'");
    EXPECT_EQ(language::format("%s", ""), "");
    for (std::size_t size : {510u, 511u, 512u, 513u, 4000u}) {
        const std::string long_name(size, 'x');
        const std::string filled = language::format("[%s]", long_name.c_str());
        EXPECT_EQ(filled, "[" + long_name + "]") << size;
    }
}

TEST(Words, UntranslatedMessagesAreThemselves) {
    // No language chosen in the tests: every message is its English.
    EXPECT_STREQ(_("picture kept in %s"), "picture kept in %s");
    EXPECT_STREQ(language::translate_plural("%d region", "%d regions", 1), "%d region");
    EXPECT_STREQ(language::translate_plural("%d region", "%d regions", 2), "%d regions");
}

}  // namespace
