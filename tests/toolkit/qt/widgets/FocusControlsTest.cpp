/*
 * Exercises TFocusCheckBox, TByteLimitedEdit and TFocusButton with real key and mouse events in
 * shown windows. The checks cover arrow keys moving the focus with wrap-around, button keys
 * working only on the focused button, focus taken on press before the click, Esc and Enter going
 * nowhere, and a two-state check box that toggles anywhere in its rectangle. TFocusWindow builds
 * the shared dialog, and ByName turns a case's string into one of its controls so tables can name
 * controls as text.
 */
#include "TByteLimitedEdit.h"
#include "TFocusButton.h"
#include "TFocusCheckBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

namespace {

// A small window in focus order: check box, edit, button.
struct TFocusWindow {
    // window is declared before the pointers, so it exists when the initialisers pass &window. The
    // controls are created in the order check, edit, button, which sets their focus order, and
    // window deletes them.
    TFocusWindow()
        : check(new TFocusCheckBox(QStringLiteral("check"), &window))
        , edit(new TByteLimitedEdit(&window))
        , button(new TFocusButton(QStringLiteral("button"), &window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(check);
        layout->addWidget(edit);
        layout->addWidget(button);
        // ArrowKeyIntoAnEditSelectsItsText expects this "ab" to be selected when the edit is
        // entered.
        edit->setText(QStringLiteral("ab"));
    }
    // Any name other than "check" or "edit" yields the button.
    QWidget* ByName(const char* name) const
    {
        const QString wanted = QString::fromLatin1(name);
        if (wanted == QLatin1String("check"))
            return check;
        if (wanted == QLatin1String("edit"))
            return edit;
        return button;
    }
    QDialog window;
    TFocusCheckBox* check;
    TByteLimitedEdit* edit;
    TFocusButton* button;
};

} // namespace

// From the first control, Left and Up wrap to the last one, and from the last, Right and Down wrap
// to the first; each press must also leave the check box's state alone.
TEST(FocusControls, ArrowKeysMoveTheFocusWithWrapAround)
{
    const struct { const char* from; Qt::Key key; const char* to; } cases[] = {
        {"check",  Qt::Key_Right, "edit"},
        {"check",  Qt::Key_Down,  "edit"},
        {"check",  Qt::Key_Left,  "button"},
        {"check",  Qt::Key_Up,    "button"},
        {"button", Qt::Key_Right, "check"},
        {"button", Qt::Key_Down,  "check"},
        {"button", Qt::Key_Left,  "edit"},
        {"button", Qt::Key_Up,    "edit"},
    };
    TFocusWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    // One window serves all cases, and each case sets its own starting focus, so the cases do not
    // depend on one another.
    for (const auto& c : cases) {
        f.ByName(c.from)->setFocus();
        const bool checkedBefore = f.check->isChecked();
        PressKeyWhereFocused(c.key);
        EXPECT_TRUE(f.ByName(c.to)->hasFocus()) << c.from << " " << QTest::toString(c.key);
        EXPECT_EQ(f.check->isChecked(), checkedBefore) << c.from;
    }
}

TEST(FocusControls, ArrowKeyIntoAnEditSelectsItsText)
{
    TFocusWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    f.check->setFocus();
    PressKeyWhereFocused(Qt::Key_Down);
    ASSERT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(f.edit->selectedText(), QStringLiteral("ab"));
}

TEST(FocusControls, ButtonKeysPressItOnlyWhileItHasTheFocus)
{
    const struct { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; } keys[] = {
        {"Space",        Qt::Key_Space,  Qt::NoModifier},
        {"Return",       Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter,  Qt::KeypadModifier},
    };
    // Each key gets a fresh dialog whose button is not a default button: one click while it is
    // focused, none once the plain edit holds the focus, and the dialog stays open.
    for (const auto& k : keys) {
        // A plain edit lets Enter through to the window, where a default button would take it.
        QDialog window;
        auto* plainEdit = new QLineEdit(&window);
        auto* button = new TFocusButton(QStringLiteral("save"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(plainEdit);
        layout->addWidget(button);
        ASSERT_TRUE(ShowActive(window));
        QSignalSpy clicked(button, &QPushButton::clicked);

        button->setFocus();
        // The keypad Enter is sent with KeypadModifier, as a keypad key carries it.
        PressKeyWhereFocused(k.key, k.modifiers);
        EXPECT_EQ(clicked.count(), 1) << k.name << " on the focused button";

        plainEdit->setFocus();
        PressKeyWhereFocused(k.key, k.modifiers);
        EXPECT_EQ(clicked.count(), 1) << k.name << " in another control";
        EXPECT_TRUE(window.isVisible()) << k.name;
    }
}

// The button must have the focus after the press alone, with the edit's loss of focus already
// recorded, and the click must come only on release, after it.
TEST(FocusControls, MousePressGivesTheButtonTheFocusBeforeTheClick)
{
    TFocusWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    f.edit->setFocus();
    QStringList happenings;
    // The button is the context object, so both lambdas are disconnected when it is destroyed and
    // never touch the local list afterwards.
    QObject::connect(qApp, &QApplication::focusChanged, f.button, [&](QWidget* from, QWidget* to) {
        if (from == f.edit && to == f.button)
            happenings << QStringLiteral("edit left");
    });
    QObject::connect(f.button, &QPushButton::clicked, f.button, [&] { happenings << QStringLiteral("clicked"); });

    QTest::mousePress(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.button->hasFocus());
    EXPECT_EQ(happenings, QStringList{QStringLiteral("edit left")});
    QTest::mouseRelease(f.button, Qt::LeftButton);
    EXPECT_EQ(happenings, (QStringList{QStringLiteral("edit left"), QStringLiteral("clicked")}));
}

TEST(FocusControls, EscOnButtonAndCheckBoxAndEnterOnCheckBoxDoNothing)
{
    const struct { const char* name; const char* control; Qt::Key key; } cases[] = {
        {"Esc on the button",      "button", Qt::Key_Escape},
        {"Esc on the check box",   "check",  Qt::Key_Escape},
        {"Enter on the check box", "check",  Qt::Key_Return},
    };
    // Each case adds a default button; Esc or Return on the focused control must not click it or
    // the focus button, reject the dialog, or check the box.
    for (const auto& c : cases) {
        TFocusWindow f;
        auto* defaultButton = new QPushButton(QStringLiteral("default"), &f.window);
        // layout() is the QVBoxLayout made in TFocusWindow's constructor.
        f.window.layout()->addWidget(defaultButton);
        defaultButton->setDefault(true);
        ASSERT_TRUE(ShowActive(f.window));
        QSignalSpy defaultClicked(defaultButton, &QPushButton::clicked);
        QSignalSpy buttonClicked(f.button, &QPushButton::clicked);
        QSignalSpy rejected(&f.window, &QDialog::rejected);

        f.ByName(c.control)->setFocus();
        PressKeyWhereFocused(c.key);
        EXPECT_EQ(defaultClicked.count(), 0) << c.name;
        EXPECT_EQ(buttonClicked.count(), 0) << c.name;
        EXPECT_EQ(rejected.count(), 0) << c.name;
        EXPECT_FALSE(f.check->isChecked()) << c.name;
    }
}

TEST(FocusControls, CheckBoxHasTwoStates)
{
    TFocusWindow f;
    ASSERT_TRUE(ShowActive(f.window));
    f.check->setFocus();
    // Clicks and Space alternate between Checked and Unchecked with no partly checked step; each
    // step expects the state after its action.
    const struct { const char* action; bool space; Qt::CheckState after; } steps[] = {
        {"click",       false, Qt::Checked},
        {"click again", false, Qt::Unchecked},
        {"space",       true,  Qt::Checked},
        {"space again", true,  Qt::Unchecked},
        {"third click", false, Qt::Checked},
    };
    for (const auto& s : steps) {
        if (s.space)
            PressKeyWhereFocused(Qt::Key_Space);
        else
            QTest::mouseClick(f.check, Qt::LeftButton, Qt::NoModifier, QPoint(4, f.check->height() / 2));
        EXPECT_EQ(f.check->checkState(), s.after) << s.action;
    }
}

TEST(FocusControls, AClickAnywhereInTheCheckBoxsAreaTogglesIt)
{
    // The settings window gives the check box 105 x 17 pixels for a caption much shorter.
    QWidget window;
    auto* check = new TFocusCheckBox(QStringLiteral("abc"), &window);
    check->setGeometry(12, 180, 105, 17);
    window.resize(144, 235);
    ASSERT_TRUE(ShowActive(window));
    // Points are in check-box coordinates: x 104 and y 16 are the last pixels of the 105 by 17
    // rectangle and toggle it, while x 105 is one past it.
    const struct { const char* name; QPoint at; bool toggles; } clicks[] = {
        {"on the box",             QPoint(4, 8),    true},
        {"right of the caption",   QPoint(82, 8),   true},
        {"at the right edge",      QPoint(104, 8),  true},
        {"at the bottom edge",     QPoint(100, 16), true},
        {"just outside the right", QPoint(105, 8),  false},
    };
    for (const auto& c : clicks) {
        // before is read for each click, so every case checks a toggle against the state the
        // previous click left.
        const bool before = check->isChecked();
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(check->isChecked(), c.toggles ? !before : before) << c.name;
    }
}
