/*
 * Holds the conversions built on the C library to the results of std::from_chars and
 * std::to_chars: the same error code, the same end position and the same value or text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/FloatChars.h"

namespace velmora {
namespace {

// The browser build reads and writes floats through the C library; it must agree with the standard
// conversions the desktop build uses, or a save file or a script would read differently there.
TEST(FloatChars, CLibraryReadsWhatTheStandardReads) {
    // Several of these are texts on which strtod and from_chars differ: from_chars refuses a
    // leading plus or space, and reads only the 0 of "0x10".
    const char* cases[] = {"0",      "1.5",  "-2.25", "1e3", "35.0", "0.1",      "1e400",
                           "1e-400", "12ab", "",      "+1",  " 1",   "0x10",     "abc",
                           ".5",     "5.",   "-",     "inf", "1e",   "3.000001", "-0"};
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const char* end = text + std::strlen(text);
        double standard = -7;
        double fallback = -7;
        auto want = std::from_chars(text, end, standard);
        auto got = c_library::FromChars(text, end, fallback);
        EXPECT_EQ(got.ec, want.ec);
        // After an error only the codes are compared. On success the end position counts too:
        // "12ab" must stop after two characters.
        if (want.ec == std::errc()) {
            EXPECT_EQ(got.ptr - text, want.ptr - text);
            EXPECT_EQ(fallback, standard);
        }
    }
}

TEST(FloatChars, CLibraryWritesTheShortestTextThatReadsBack) {
    const double values[] = {0.0,       35.0,   0.1,
                             1.0 / 3.0, 12.34,  100000.0,
                             1e-7,      5999.5, std::numeric_limits<double>::max()};
    for (double value : values) {
        for (bool wholeFixed : {false, true}) {
            // Fixed notation is compared for whole numbers only. It matters for 100000, whose
            // shortest text is 1e+05 but whose fixed text is 100000.
            if (wholeFixed && std::trunc(value) != value) {
                continue;
            }
            SCOPED_TRACE(value);
            // The largest double takes 309 digits in fixed notation, so a usual small number
            // buffer would not do.
            char standard[400];
            char fallback[400];
            auto want = wholeFixed ? std::to_chars(standard, standard + sizeof standard, value,
                                                   std::chars_format::fixed)
                                   : std::to_chars(standard, standard + sizeof standard, value);
            auto got = c_library::ToChars(fallback, fallback + sizeof fallback, value, wholeFixed);
            ASSERT_EQ(got.ec, std::errc());
            EXPECT_EQ(std::string(fallback, got.ptr), std::string(standard, want.ptr));
        }
    }
}

TEST(FloatChars, CLibraryReportsATooSmallBuffer) {
    // One third needs far more than three characters, so the call must report the error instead of
    // cutting the text short.
    char buffer[3];
    EXPECT_EQ(c_library::ToChars(buffer, buffer + sizeof buffer, 1.0 / 3.0, false).ec,
              std::errc::value_too_large);
}

}  // namespace
}  // namespace velmora
