/*
 * Exercises a text buffer of fixed capacity: appending different types, shrinking, clearing, and
 * what is kept when the text no longer fits.
 */
#include "platform/text/TextBuffer.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(TextBufferTest, AppendsTextNumbersAndBools) {
    platform::TextBuffer buffer(64);
    buffer.Append("x=");
    buffer.Append(-42);
    buffer.Append(' ');
    buffer.Append(std::numeric_limits<std::uint64_t>::max());
    buffer.Append(' ');
    buffer.Append(true);
    buffer.Append(std::string_view(" end"));
    EXPECT_EQ(buffer.View(), "x=-42 18446744073709551615 True end");
    // Equal lengths show that the terminator sits right behind the text.
    EXPECT_EQ(std::strlen(buffer.CStr()), buffer.Size());
    EXPECT_FALSE(buffer.Truncated());

    buffer.Resize(5);
    EXPECT_EQ(buffer.View(), "x=-42");
    EXPECT_STREQ(buffer.CStr(), "x=-42");
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_STREQ(buffer.CStr(), "");
    EXPECT_EQ(buffer.Capacity(), 64u);
}

TEST(TextBufferTest, OverflowCutsAtACharacterBoundary) {
    platform::TextBuffer buffer(6);
    buffer.Append("ab");
    // Two of six bytes are used. The second e-acute would need bytes 6 and 7, so it is dropped
    // whole and the size stays 5.
    buffer.Append("c\xC3\xA9\xC3\xA9"); // c, e-acute twice: 5 bytes, only 4 fit
    EXPECT_EQ(buffer.View(), "abc\xC3\xA9");
    EXPECT_TRUE(buffer.Truncated());
    // One byte is still free, so z fits and the number after it adds nothing.
    buffer.Append('z');
    buffer.Append(12345);
    EXPECT_EQ(buffer.View(), "abc\xC3\xA9z");
    EXPECT_EQ(buffer.Size(), 6u);

    buffer.Clear();
    EXPECT_FALSE(buffer.Truncated());
    buffer.Append("123456");
    EXPECT_FALSE(buffer.Truncated()) << "filling to capacity exactly is no overflow";
}

} // namespace
