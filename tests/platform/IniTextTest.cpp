/*
 * Tests the pure text functions behind the INI layer on strings, with no file involved.
 * FindIniValue looks a key up in a section. SingleLineValue cuts a value to one line. SetIniValue
 * returns the whole text with one key set and every other byte kept. Each test is a table of cases
 * run in a loop, with the case name streamed into the failure message, so a new rule only needs a
 * new row.
 */
#include "IniText.h"

#include <gtest/gtest.h>

namespace {

// Lookup rules, as the rows fix them: section and key names match ignoring ASCII case only. Spaces
// and tabs around names and values are trimmed. One matching outer pair of double or single quotes
// comes off. A line whose first non-blank character is ';' is a comment. Only the first matching
// section and the first matching key in it count.
TEST(IniTextTest, FindsTheValueOfAKeyInItsSection)
{
    // One lookup case: text to search, section and key asked for, and the expected result.
    const struct {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        // nullopt means no such key, which is distinct from an empty string: "name_bottom=" yields
        // "" and not nullopt.
        std::optional<std::string> value;
    } cases[] = {
        {"plain form", "[main]\nleft=205\ntop=126\n", "main", "top", "126"},
        {"CRLF line ends", "[main]\r\nleft=205\r\ntop=126\r\n", "main", "left", "205"},
        {"last line without line end", "[main]\nleft=205", "main", "left", "205"},
        {"empty value is a value", "[main]\nname_bottom=\n", "main", "name_bottom", ""},
        {"empty value at CRLF", "[main]\r\nname_bottom=\r\n", "main", "name_bottom", ""},
        {"missing key", "[main]\nleft=205\n", "main", "top", std::nullopt},
        {"missing section", "[other]\nleft=205\n", "main", "left", std::nullopt},
        {"empty text", "", "main", "left", std::nullopt},
        {"key of another section", "[main]\nx=1\n[other]\nleft=7\n", "main", "left", std::nullopt},
        {"section after another", "[other]\nleft=7\n[main]\nleft=9\n", "main", "left", "9"},
        {"key before any section", "left=7\n[main]\n", "main", "left", std::nullopt},
        {"section name in other case", "[MAIN]\nleft=5\n", "main", "left", "5"},
        {"key name in other case", "[main]\nLeft=5\n", "main", "left", "5"},
        {"only ASCII letters fold", "[main]\nnαme=5\n", "main", "nΑme", std::nullopt},
        {"spaces around names and value", "  [ main ]  \n  left  =  5  \n", "main", "left", "5"},
        {"tabs around the value", "[main]\nleft=\t5\t\n", "main", "left", "5"},
        {"spaces inside a value stay", "[main]\nname_top=a  b\n", "main", "name_top", "a  b"},
        {"double quotes are taken off", "[main]\nname_top=\" a \"\n", "main", "name_top", " a "},
        {"single quotes are taken off", "[main]\nname_top='b'\n", "main", "name_top", "b"},
        {"unmatched quotes stay", "[main]\nname_top=\"b'\n", "main", "name_top", "\"b'"},
        {"a lone quote stays", "[main]\nname_top=\"\n", "main", "name_top", "\""},
        {"only the outer pair goes", "[main]\nname_top=\"\"b\"\"\n", "main", "name_top", "\"b\""},
        {"comment line", "[main]\n;left=1\nleft=2\n", "main", "left", "2"},
        {"indented comment line", "[main]\n  ; left=1\n", "main", "left", std::nullopt},
        {"semicolon inside a value", "[main]\nname_top=a;b\n", "main", "name_top", "a;b"},
        {"equals sign inside a value", "[main]\nname_top=a=b\n", "main", "name_top", "a=b"},
        {"line without equals sign", "[main]\nleft\n", "main", "left", std::nullopt},
        {"first key of a name counts", "[main]\nleft=1\nleft=2\n", "main", "left", "1"},
        {"first section of a name counts", "[main]\nx=1\n[main]\nleft=2\n", "main", "left", std::nullopt},
        {"section line with text after it", "[main] ; settings\nleft=3\n", "main", "left", "3"},
        {"unclosed bracket opens no section", "[main]\n[other\nleft=4\n", "main", "left", "4"},
        {"UTF-8 mark before the first line", "\xEF\xBB\xBF[main]\nleft=6\n", "main", "left", "6"},
        {"Japanese value", "[main]\nname_top=写真_\n", "main", "name_top", "写真_"},
        {"blank lines between", "\n\n[main]\n\n\nleft=8\n\n", "main", "left", "8"},
        {"a value ends at a NUL byte", std::string("[main]\nx=a\0b\n", 13), "main", "x", "a"},
    };
    // FindIniValue returns std::optional<std::string>, so a missing key and an empty value compare
    // differently here.
    for (const auto& c : cases)
        EXPECT_EQ(FindIniValue(c.text, c.section, c.key), c.value) << c.name;
}

// SingleLineValue keeps everything before the first LF, CR or NUL. Example:
// "a\r\n[evil]\r\nleft=1" becomes "a", so a stored value can never start a new section line.
// Spaces and quotes are kept because trimming and unquoting happen only when reading.
TEST(IniTextTest, SingleLineValueEndsAtTheFirstLineBreakOrNul)
{
    // One case: the value passed in and the prefix that would be stored.
    const struct {
        const char* name;
        std::string value;
        std::string stored;
    } cases[] = {
        {"plain", "_x", "_x"},
        {"empty", "", ""},
        {"LF", "a\nb", "a"},
        {"CR", "a\rb", "a"},
        {"CR LF", "a\r\n[evil]\r\nleft=1", "a"},
        {"NUL", std::string("a\0b", 3), "a"},
        {"line break first", "\nleft=1", ""},
        {"spaces and quotes stay", " \"a\" ", " \"a\" "},
    };
    // A leading line break gives an empty stored value, as in "\nleft=1" giving "".
    for (const auto& c : cases)
        EXPECT_EQ(SingleLineValue(c.value), c.stored) << c.name;
}

// SetIniValue changes at most one line or adds one. It replaces the first key of that name in the
// first matching section, writing the key with its old spelling and indent but the value bare.
// Otherwise it adds the key after the section's last key line, ahead of blank and comment lines.
// Failing that, it appends the section at the end. The text's line end style is reused, and a last
// line without a line end first gets one.
TEST(IniTextTest, SetsOneKeyAndLeavesEveryOtherLine)
{
    // Every case writes into section "main". The "result" field is the entire expected text, so
    // any change to an untouched line fails the test.
    const struct {
        const char* name;
        std::string text;
        const char* key;
        std::string value;
        // The expected text, byte for byte.
        std::string result;
    } cases[] = {
        {"new text", "", "left", "205", "[main]\nleft=205\n"},
        {"replaces a value", "[main]\nleft=1\ntop=2\n", "left", "205", "[main]\nleft=205\ntop=2\n"},
        {"replaces an empty value", "[main]\nname_top=\nkomoji=0\n", "name_top", "p_",
         "[main]\nname_top=p_\nkomoji=0\n"},
        {"stores an empty value", "[main]\nname_top=p_\n", "name_top", "", "[main]\nname_top=\n"},
        {"adds a key after the last key", "[main]\nleft=1\n\n[other]\na=b\n", "top", "126",
         "[main]\nleft=1\ntop=126\n\n[other]\na=b\n"},
        {"adds a key to an empty section", "[main]\n\n; about other\n[other]\n", "left", "1",
         "[main]\nleft=1\n\n; about other\n[other]\n"},
        {"adds a key after a last line without line end", "[main]\nleft=1", "top", "2",
         "[main]\nleft=1\ntop=2\n"},
        {"adds a key after a lone section line", "[main]", "left", "1", "[main]\nleft=1\n"},
        {"adds the section at the end", "; mine\n[other]\na=b\n", "left", "1",
         "; mine\n[other]\na=b\n[main]\nleft=1\n"},
        {"adds the section after a last line without line end", "[other]\na=b", "left", "1",
         "[other]\na=b\n[main]\nleft=1\n"},
        {"keeps CRLF when replacing", "[main]\r\nleft=1\r\ntop=2\r\n", "left", "205",
         "[main]\r\nleft=205\r\ntop=2\r\n"},
        {"keeps CRLF when adding a key", "[main]\r\nleft=1\r\n", "top", "2", "[main]\r\nleft=1\r\ntop=2\r\n"},
        {"keeps CRLF when adding the section", "[other]\r\na=b\r\n", "left", "1",
         "[other]\r\na=b\r\n[main]\r\nleft=1\r\n"},
        {"keeps the spelling and indent of a key", "[MAIN]\n  Left = 1 \n", "left", "205", "[MAIN]\n  Left=205\n"},
        {"replaces only the first key of a name", "[main]\nleft=1\nleft=2\n", "left", "9",
         "[main]\nleft=9\nleft=2\n"},
        {"adds to the first section of a name", "[main]\nx=1\n[main]\nleft=2\n", "left", "9",
         "[main]\nx=1\nleft=9\n[main]\nleft=2\n"},
        {"a commented key is no key", "[main]\n;left=1\n", "left", "9", "[main]\nleft=9\n;left=1\n"},
        {"a key of another section is not touched", "[other]\nleft=1\n[main]\ntop=2\n", "left", "9",
         "[other]\nleft=1\n[main]\ntop=2\nleft=9\n"},
        {"keeps the UTF-8 mark", "\xEF\xBB\xBF[main]\nleft=1\n", "left", "9", "\xEF\xBB\xBF[main]\nleft=9\n"},
        {"stores spaces and quotes as given", "[main]\nname_top=a\n", "name_top", " \"q\" ",
         "[main]\nname_top= \"q\" \n"},
        {"a line break cannot add lines", "[main]\nname_top=a\n", "name_top", "b\n[evil]\nleft=1",
         "[main]\nname_top=b\n"},
        {"a CR cannot add lines", "[main]\r\nname_top=a\r\n", "name_top", "b\r\nleft=1",
         "[main]\r\nname_top=b\r\n"},
    };
    // Values with line breaks show the SingleLineValue cut applied on write. "b\n[evil]\nleft=1"
    // stores only "b".
    for (const auto& c : cases)
        EXPECT_EQ(SetIniValue(c.text, "main", c.key, c.value), c.result) << c.name;
}

// A fifth argument gives the line end to use when the text has none to copy. An empty text or a
// lone "[main]" takes "\r\n", but a text already holding LF keeps LF.
TEST(IniTextTest, ATextWithoutLineEndsTakesTheGivenOne)
{
    // One case: the text before and after setting left=1.
    const struct {
        const char* name;
        std::string text;
        // The expected text after the call.
        std::string result;
    } cases[] = {
        {"a new text", "", "[main]\r\nleft=1\r\n"},
        {"a lone section line", "[main]", "[main]\r\nleft=1\r\n"},
        {"a text with LF keeps LF", "[main]\nx=2\n", "[main]\nx=2\nleft=1\n"},
    };
    // Every case passes "\r\n" as the fallback line end.
    for (const auto& c : cases)
        EXPECT_EQ(SetIniValue(c.text, "main", "left", "1", "\r\n"), c.result) << c.name;
}

// Two successive edits on one CRLF file with comments, spaced "Left = 99" in another section, a
// junk line without '=', a quoted value and a last line without a line end.
TEST(IniTextTest, KeepsAMixOfLinesByteForByte)
{
    // Everything a hand-edited file may hold, in an order that a rewrite would disturb.
    const std::string text =
        "; velmora settings\r\n"
        "\r\n"
        "[window]\r\n"
        "Left = 99\r\n"
        "\r\n"
        "[main]\r\n"
        "; crop\r\n"
        "x = 10\r\n"
        "  junk line\r\n"
        "name_top=\"pre\"\r\n"
        "\r\n"
        "[zzz]\r\n"
        "x=1";
    // Replacing x rewrites only "x = 10" as "x=20". The "Left" in [window] is not touched because
    // it lies in another section.
    const std::string afterX = SetIniValue(text, "main", "x", "20");
    // Everything except the x line matches the input exactly, including the missing line end after
    // the final "x=1".
    EXPECT_EQ(afterX,
              "; velmora settings\r\n\r\n[window]\r\nLeft = 99\r\n\r\n[main]\r\n; crop\r\n"
              "x=20\r\n  junk line\r\nname_top=\"pre\"\r\n\r\n[zzz]\r\nx=1");
    // The new key lands right after name_top, the last key line of [main], and before the blank
    // line. The junk line does not count as a key.
    EXPECT_EQ(SetIniValue(afterX, "main", "left", "5"),
              "; velmora settings\r\n\r\n[window]\r\nLeft = 99\r\n\r\n[main]\r\n; crop\r\n"
              "x=20\r\n  junk line\r\nname_top=\"pre\"\r\nleft=5\r\n\r\n[zzz]\r\nx=1");
}

}  // namespace
