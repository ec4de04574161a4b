// The error box's text: the closing "." rule, and the one stderr line for scripts with the file
// the failure stopped at.
#include "ErrorBoxText.h"

#include <gtest/gtest.h>

// The cases expect a full stop only after a last byte above '.', code 46. '/' (47), digits,
// letters and the last byte of any UTF-8 character (0x80 or more) get one. ')', ' ', '!', '-', '.'
// and control characters are 46 or below, so those messages stay as they are, and so does an empty
// message.
TEST(ErrorBoxText, AppendsAFullStopAfterACharacterAboveTheFullStop)
{
    const struct {
        const char* name;
        const char* message;
        const char* shown;
    } cases[] = {
        {"empty stays empty", "", ""},
        {"ends in a full stop", "done.", "done."},
        {"ends in a closing parenthesis", "(x)", "(x)"},
        {"ends in a space", "a ", "a "},
        {"ends in an exclamation mark", "stop!", "stop!"},
        {"ends in a hyphen", "a-", "a-"},
        {"ends in a control character", "a\n", "a\n"},
        {"ends in a slash, code 47", "a/", "a/."},
        {"ends in a digit", "JPEG エラー #41", "JPEG エラー #41."},
        {"ends in a letter", "abc", "abc."},
        {"ends in a Japanese character", "に書き込めません", "に書き込めません."},
        {"ends in a full-width parenthesis", "（x）", "（x）."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorBoxText(row.message), row.shown);
    }
}

// Line breaks inside the message are written as the two characters \n or \r, so a script that
// reads stderr line by line gets one line per failure, after the program name and ": ", with one
// real newline at the end.
TEST(ErrorBoxText, TheStderrLineStaysOneLine)
{
    EXPECT_EQ(ReportLineText("velmora", "JPEG エラー #41."), "velmora: JPEG エラー #41.\n");
    EXPECT_EQ(ReportLineText("velmora", "ファイル /p/a\nb.jpg は開けません."),
              "velmora: ファイル /p/a\\nb.jpg は開けません.\n");
    EXPECT_EQ(ReportLineText("Velmora", "a\r\nb"), "Velmora: a\\r\\nb\n");
}

// The cases expect the file and ": " in front unless the message already contains that exact path,
// or no file is given. "/p/a_x.jpg" does not contain "/p/a.jpg", so that message gets the prefix.
TEST(ErrorBoxText, TheStderrLineNamesTheFileTheFailureStoppedAt)
{
    const struct {
        const char* name;
        const char* file;
        const char* text;
        const char* line;
    } cases[] = {
        {"a message without a file name", "/p/IMG_0300.JPG", "JPEG エラー #52.",
         "/p/IMG_0300.JPG: JPEG エラー #52."},
        {"a message that names the file", "/p/a.jpg", "ファイル /p/a.jpg は開けません.", "ファイル /p/a.jpg は開けません."},
        {"a message that names another file", "/p/a.jpg", "ファイル /p/a_x.jpg を作成できません.",
         "/p/a.jpg: ファイル /p/a_x.jpg を作成できません."},
        {"a failure outside any file", "", "/p/velmora.ini に書き込めません.", "/p/velmora.ini に書き込めません."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FailureLineText(row.file, row.text), row.line);
    }
}
