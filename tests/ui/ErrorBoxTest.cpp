// The error box as a failing handler shows it: the box's look and caption, and its stderr line.
#include <gtest/gtest.h>

#include "FailedFile.h"
#include "FormSession.h"

namespace {

// The error box of a failure that leaves a handler, as the user and a script see it.
struct TFailureShown {
    // The boxes the answerer recorded while the handler ran, in the order they were seen.
    std::vector<TBoxSeen> boxes;
    std::string stderrText;
    // HandleEvent's result, which is false once a failure has left the handler.
    bool handlerResult = true;
};

// Sets the exe name override so that Title derives from exeName. It then runs the handler through
// HandleEvent with no sender. Afterwards it clears the override, so that ExeName falls back to the
// program's real path for later tests.
TFailureShown ShowFailureOf(const std::string& exeName, const TNotifyEvent& handler)
{
    TTempDir dir;
    SetExeNameForTests(exeName);
    TBareCommandLine commandLine;
    TApplication application(commandLine.argc, commandLine.argv);
    TFailureShown shown;
    {
        TBoxAnswerer answerer;
        TStderrCapture capture(dir / "stderr");
        shown.handlerResult = application.HandleEvent(handler, nullptr);
        shown.stderrText = capture.Text();
        shown.boxes = answerer.seen;
    }
    SetExeNameForTests(std::string());
    return shown;
}

}  // namespace

TEST(ErrorBox, ShowsTheMessageWithTheErrorIconUnderTheApplicationTitle)
{
    const TFailureShown shown = ShowFailureOf("/opt/tools/VELMORA.EXE", [](TObject*) {
        throw std::runtime_error("ファイル /tmp/写真/a.jpg は開けません");
    });
    EXPECT_FALSE(shown.handlerResult);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Velmora");
    // The last character ん is multi-byte, so its last byte is above '.' and ErrorBoxText appends
    // ".".
    EXPECT_EQ(shown.boxes[0].text, "ファイル /tmp/写真/a.jpg は開けません.");
    EXPECT_EQ(shown.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown.boxes[0].buttonCount, 1);
    EXPECT_EQ(shown.stderrText, "Velmora: ファイル /tmp/写真/a.jpg は開けません.\n");
}

TEST(ErrorBox, AFailureOfAnotherKindIsCaughtAsWellAndShowsAnEmptyBox)
{
    const TFailureShown shown = ShowFailureOf("/usr/bin/velmora", [](TObject*) { throw 42; });
    EXPECT_FALSE(shown.handlerResult);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "velmora");
    // A thrown int is no std::exception, so CallHandler passes an empty message, and ErrorBoxText
    // returns an empty message unchanged.
    EXPECT_EQ(shown.boxes[0].text, "");
    // The stderr line is the title and ": " with nothing after it.
    EXPECT_EQ(shown.stderrText, "velmora: \n");
}

TEST(ErrorBox, AHandlerThatReturnsShowsNothing)
{
    bool ran = false;
    const TFailureShown shown = ShowFailureOf("/usr/bin/velmora", [&ran](TObject*) { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown.handlerResult);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_EQ(shown.stderrText, "");
}

TEST(ErrorBox, TheBoxKeepsTheMessageWhileTheLineNamesTheFile)
{
    const TFailureShown shown = ShowFailureOf("/usr/bin/velmora", [](TObject*) {
        // The file at work when the failure leaves the handler; FailureLineText puts it only in
        // front of the stderr line, since the box text does not name it.
        const TFileAtWork atWork("/tmp/写真/IMG_0300.JPG");
        throw std::runtime_error("JPEG エラー #52");
    });
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, "JPEG エラー #52.");
    EXPECT_EQ(shown.stderrText, "velmora: /tmp/写真/IMG_0300.JPG: JPEG エラー #52.\n");

    // The name went with that failure; a later one outside any file's work shows none.
    const TFailureShown later = ShowFailureOf("/usr/bin/velmora", [](TObject*) {
        throw std::runtime_error("JPEG エラー #52");
    });
    EXPECT_EQ(later.stderrText, "velmora: JPEG エラー #52.\n");
}
