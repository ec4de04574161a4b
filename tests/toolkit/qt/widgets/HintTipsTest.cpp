/*
 * Checks the hover hint that InstallHintTip attaches to a completing combo box. It drives the
 * pointer with enter, leave and move events sent straight to chosen widgets, and polls
 * VisibleHintTip for the tooltip label on screen. Each test builds its own THintWindow and shows
 * it active. QElapsedTimer then bounds how soon the tip appears and how long it stays. The tests
 * also check where the tip stands against the pointer, which inputs hide it, and that a move
 * inside the combo's text part restarts the wait.
 */
#include "HintTips.h"
#include "TCompletingComboBox.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

namespace {

// The text the shown label must carry, and the text whose rendered width the label must fit in
// full.
const QString kHint = QStringLiteral("ファイル名の先頭に付加する名前です");

// A window with a hinted combo box beside a plain edit field.
struct THintWindow {
    // The window owns both children through their parent pointers, so the raw pointers stay valid
    // as long as the fixture lives.
    THintWindow()
        : combo(new TCompletingComboBox(&window))
        , plain(new QLineEdit(&window))
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(plain);
        // Only the combo gets a hint; the plain edit is the control expected to stay silent and
        // the one that later receives the key presses and clicks.
        InstallHintTip(combo, kHint);
    }
    QWidget window;
    TCompletingComboBox* combo;
    QLineEdit* plain;
};

QPoint PointIn(QWidget* widget)
{
    // Global position of the same local point that PointerEnters uses, three pixels in and at
    // mid-height, so the tip's place can be compared with where the pointer entered.
    return widget->mapToGlobal(QPoint(3, widget->height() / 2));
}

void PointerEnters(QWidget* widget)
{
    const QPoint local(3, widget->height() / 2);
    // The local point is passed for both the local and the second position, and its global mapping
    // as the screen position.
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

void PointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

void PointerMoves(QWidget* widget, const QPoint& local)
{
    // Sent to the given widget itself, so a move can be aimed at a child such as the combo's line
    // edit.
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Timers never fire early, so measured lower bounds hold however busy the machine is.
bool TipShowsWithin(int ms)
{
    // qWaitFor processes events while polling and returns false only when the time runs out before
    // a tip is visible.
    return QTest::qWaitFor([] { return VisibleHintTip() != nullptr; }, ms);
}

bool TipGoneWithin(int ms)
{
    return QTest::qWaitFor([] { return VisibleHintTip() == nullptr; }, ms);
}

} // namespace

TEST(HintTips, ShownAfterARestOnlyOnAHintedControl)
{
    THintWindow f;
    ASSERT_TRUE(ShowActive(f.window));

    PointerEnters(f.plain);
    // 700 ms is longer than the half-second rest, so a tip would have had time to appear if the
    // plain edit had one.
    QTest::qWait(700);
    EXPECT_EQ(VisibleHintTip(), nullptr) << "the plain edit has no hint";
    // Leaving first keeps the pointer's stay on the plain edit from carrying into the combo's
    // wait.
    PointerLeaves(f.plain);

    QElapsedTimer resting;
    resting.start();
    PointerEnters(f.combo);
    ASSERT_TRUE(TipShowsWithin(1500));
    // 495 rather than 500 leaves a few milliseconds of slack for rounding between the tip's timer
    // and this clock.
    EXPECT_GE(resting.elapsed(), 495) << "shown before the pointer rested half a second";
    QLabel* tip = VisibleHintTip();
    EXPECT_EQ(tip->text(), kHint);

    const QPoint pointer = PointIn(f.combo);
    // The tip's top-left must sit at the pointer's x and from 1 to 32 pixels below its y.
    EXPECT_GT(tip->y(), pointer.y()) << "below the pointer";
    EXPECT_LE(tip->y(), pointer.y() + 32) << "just below the pointer";
    EXPECT_EQ(tip->x(), pointer.x());
    EXPECT_GE(tip->width(), tip->fontMetrics().horizontalAdvance(kHint)) << "the whole text";
    // The label must use the system tooltip colours, not the window's own palette.
    EXPECT_EQ(tip->palette().color(QPalette::ToolTipBase), QToolTip::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(tip->palette().color(QPalette::ToolTipText), QToolTip::palette().color(QPalette::ToolTipText));
}

TEST(HintTips, HiddenAfterTheShowTimeAndNotAgainUntilThePointerComesBack)
{
    THintWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    PointerEnters(f.combo);
    ASSERT_TRUE(TipShowsWithin(1500));
    QElapsedTimer shown;
    shown.start();
    ASSERT_TRUE(TipGoneWithin(4000));
    // A tip hidden after less than 2.4 s of showing counts as too early; up to 4 s is allowed for
    // it to go.
    EXPECT_GE(shown.elapsed(), 2400) << "hidden too early";

    // A move inside the combo without leaving it must not rearm the hint after it timed out.
    PointerMoves(f.combo, QPoint(5, 5));
    QTest::qWait(700);
    EXPECT_EQ(VisibleHintTip(), nullptr) << "shown again without leaving";

    PointerLeaves(f.combo);
    // Leaving and entering again rearms it.
    PointerEnters(f.combo);
    EXPECT_TRUE(TipShowsWithin(1500)) << "not shown after coming back";
}

TEST(HintTips, KeyPressClickAndLeavingHideTheTip)
{
    // Each case gets a fresh window, so one action's effect cannot leak into the next case.
    const struct { const char* name; void (*act)(THintWindow&); } cases[] = {
        {"key press",   [](THintWindow& f) { QTest::keyClick(f.plain, Qt::Key_A); }},
        {"modifier key", [](THintWindow& f) { QTest::keyClick(f.plain, Qt::Key_Shift); }},
        {"mouse click", [](THintWindow& f) { QTest::mouseClick(f.plain, Qt::LeftButton); }},
        {"leaving",     [](THintWindow& f) { PointerLeaves(f.combo); }},
    };
    for (const auto& c : cases) {
        THintWindow f;
        ASSERT_TRUE(ShowActive(f.window));
        PointerEnters(f.combo);
        ASSERT_TRUE(TipShowsWithin(1500)) << c.name;
        // Key presses and clicks land on the plain edit, not the combo, yet the combo's tip must
        // still go at once.
        c.act(f);
        EXPECT_EQ(VisibleHintTip(), nullptr) << c.name;
        // Waiting past the rest time checks that the pointer, still on the combo, does not bring
        // the tip back.
        QTest::qWait(700);
        EXPECT_EQ(VisibleHintTip(), nullptr) << c.name << ": shown again";
    }
}

TEST(HintTips, ARestOnTheTextPartCountsAndMovingRestartsTheWait)
{
    THintWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    QWidget* textPart = f.combo->lineEdit();
    PointerEnters(f.combo);
    // Worked case: the move comes 300 ms into the wait, so a wait that was not restarted would
    // show the tip about 200 ms after the move and fail the 495 ms bound.
    QTest::qWait(300);
    const QPoint local(10, textPart->height() / 2);
    QElapsedTimer sinceMove;
    sinceMove.start();
    PointerMoves(textPart, local);
    ASSERT_TRUE(TipShowsWithin(1500));
    EXPECT_GE(sinceMove.elapsed(), 495) << "the move should restart the wait";
    // The tip follows the last move, so its x equals the global x of local point (10, mid-height)
    // in the text part.
    EXPECT_EQ(VisibleHintTip()->x(), textPart->mapToGlobal(local).x()) << "at the pointer's last place";
}
