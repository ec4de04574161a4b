/*
 * Checks how SplitCommandLine cuts a command line into items and how CommandLineArguments drops
 * the first item. Per the cases, control characters, tabs and spaces separate items. Quotes switch
 * a quoted stretch on and off and are themselves dropped, and a backslash never escapes. Empty or
 * unclosed quotes add no item of their own, and a zero byte ends the line.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp932Text.h"

namespace {

using TItems = std::vector<std::string>;

struct TLineCase {
    const char* name;
    std::string line;
    TItems items;
};

const std::string kExample = R"("C:\Program Files\velmora.exe" "C:\My Pictures\a.jpg" C:\b.jpg)";

}  // namespace

TEST(CommandLine, SplitsIntoItems)
{
    // The line with control characters is built from adjoining literals so that the c and d after
    // \x01 and \x1F are not read as further hex digits of those escapes.
    const TLineCase cases[] = {
        {"quoted paths and a plain one", kExample,
         {R"(C:\Program Files\velmora.exe)", R"(C:\My Pictures\a.jpg)", R"(C:\b.jpg)"}},
        {"program alone", "velmora.exe", {"velmora.exe"}},
        {"empty line", "", {}},
        {"only spaces", "   ", {}},
        {"runs of separators", "  a   b  ", {"a", "b"}},
        {"tabs and control characters separate", "a\tb\x01" "c\x1F" "d\re\nf", {"a", "b", "c", "d", "e", "f"}},
        {"backslash before a closing quote is no escape", R"(p "C:\dir\" b)", {"p", R"(C:\dir\)", "b"}},
        {"backslashes before an opening quote", R"(p \\"x y")", {"p", R"(\\x y)"}},
        {"quoted stretch inside a path", R"(p C:\My" "Pictures\a.jpg)", {"p", R"(C:\My Pictures\a.jpg)"}},
        {"stretches that touch form one item", R"(p "a"b"c d")", {"p", "abc d"}},
        {"pair of quotes between items", R"(p "" b)", {"p", "b"}},
        {"pairs of quotes before an item", R"(p """"b)", {"p", "b"}},
        {"only pairs of quotes", R"(p "" """")", {"p"}},
        {"pair of quotes inside an item", R"(p x""y)", {"p", "xy"}},
        {"no item holds a quote", R"(p "x""y")", {"p", "xy"}},
        {"lone quote at the end", R"(p ")", {"p"}},
        {"pair and lone quote at the end", R"(p """)", {"p"}},
        {"quote at the end of an item", R"(p b")", {"p", "b"}},
        {"unclosed quote runs to the end", "p \"b c\td", {"p", "b c\td"}},
        {"quoted space", R"(p " ")", {"p", " "}},
        {"zero byte ends the line", std::string("p a\0b", 5), {"p", "a"}},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCommandLine(c.line, Cp932Encoding()), c.items);
    }
}

TEST(CommandLine, CharactersAreTakenWhole)
{
    using namespace Cp932;
    // In CP932 a trail byte equal to a backslash must stay inside its character, and the quote
    // after it must still close the stretch. The single byte 0xA0 between the half-width kana is
    // above 127 and does not separate.
    const struct {
        const char* name;
        const TTextEncoding& encoding;
        std::string line;
        TItems items;
    } cases[] = {
        {"utf-8 bytes above 127 do not separate", Utf8Encoding(), u8"velmora 写真.jpg \"ｱ b\"",
         {"velmora", u8"写真.jpg", u8"ｱ b"}},
        {"cp932 half-width katakana", Cp932Encoding(), "p " + kHalfA + "\xA0" + kHalfA, {"p", kHalfA + "\xA0" + kHalfA}},
        {"cp932 second byte is a backslash", Cp932Encoding(), "p \"C:\\" + kHyo + "\" " + kSo + "x",
         {"p", "C:\\" + kHyo, kSo + "x"}},
        {"cp932 japanese path with spaces", Cp932Encoding(), "p \"C:\\" + kSha + kShin + " " + kA + ".jpg\"",
         {"p", "C:\\" + kSha + kShin + " " + kA + ".jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCommandLine(c.line, c.encoding), c.items);
    }
}

TEST(CommandLine, ArgumentsFollowTheProgramName)
{
    // Only the first item, the program's name, is dropped; an empty line or a program alone gives
    // no arguments.
    EXPECT_EQ(CommandLineArguments(kExample, Cp932Encoding()), (TItems{R"(C:\My Pictures\a.jpg)", R"(C:\b.jpg)"}));
    EXPECT_EQ(CommandLineArguments("velmora.exe", Cp932Encoding()), TItems{});
    EXPECT_EQ(CommandLineArguments("", Cp932Encoding()), TItems{});
    // The program's name is the first item, even after a pair of quotes.
    EXPECT_EQ(CommandLineArguments(R"("" velmora.exe a.jpg)", Cp932Encoding()), TItems{"a.jpg"});
}
