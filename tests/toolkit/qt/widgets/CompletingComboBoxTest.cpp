/*
 * Drives TCompletingComboBox with real key, mouse and wheel events and checks its text, selection,
 * list and focus afterwards. Key handling that needs no window uses TComboFixture, a bare combo
 * with a four-byte limit. Tests on the list, focus or a default button build a shown, active
 * window, either TComboBesideAnEdit or a local QWidget or QDialog. Table tests build fresh widgets
 * for each case and tag every expectation with the case name. Each test sets items and text before
 * showing the window, and waits for the popup window before clicking or highlighting its rows.
 */
#include "TCompletingComboBox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

namespace {

// Shared entry lists: in kSuffixes "_x" comes before "_0", so "_" completes to "_x", and kPrefixes
// starts with an empty entry, so the empty text can be picked from the list.
const QStringList kSuffixes = {QStringLiteral("_x"), QStringLiteral("0"), QStringLiteral("_0"), QStringLiteral("_1")};
const QStringList kPrefixes = {QString(), QStringLiteral("img"), QStringLiteral("pic")};

struct TComboFixture {
    // The limit is set before the items and the text, so it applies to every later keystroke; text
    // given here is not cut by it, since ByteLimitBindsTypingAndPastingOnly starts from five
    // bytes.
    explicit TComboFixture(const QStringList& items, const QString& text = QString())
    {
        combo.SetByteLimit(4);
        combo.SetItems(items);
        combo.setEditText(text);
    }
    // Tests call methods on the result without a null check, so they rely on the combo being
    // editable.
    QLineEdit* Edit() { return combo.lineEdit(); }
    // Held by value and never shown by the fixture; tests that need focus or an open list build a
    // shown window instead.
    TCompletingComboBox combo;
};

// A window with the combo box and a line edit side by side, the line edit first or second in
// the focus order.
struct TComboBesideAnEdit {
    // Both children are parented to window, which deletes them, and they are added to the layout
    // in the same order as the focus chain.
    explicit TComboBesideAnEdit(bool editFirst)
    {
        // The focus order is the order of creation.
        if (editFirst)
            other = new QLineEdit(&window);
        combo = new TCompletingComboBox(&window);
        if (!editFirst)
            other = new QLineEdit(&window);
        auto* layout = new QHBoxLayout(&window);
        // The casts give both branches of the conditional the common type QWidget*, since the two
        // widget pointer types do not convert to each other.
        layout->addWidget(editFirst ? static_cast<QWidget*>(other) : combo);
        layout->addWidget(editFirst ? static_cast<QWidget*>(combo) : other);
    }
    // Declared before the pointers and owns both widgets, so the pointers stay valid as long as
    // the fixture lives.
    QWidget window;
    TCompletingComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
};

// Opens the list and clicks the entry in the given row.
void PickEntry(TCompletingComboBox* combo, int row)
{
    // The popup must be shown and exposed first, because a row's visualRect only has meaning once
    // the list is laid out.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // ASSERT_TRUE in a void helper returns from the helper only, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect place = list->visualRect(list->model()->index(row, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport at the row's
    // centre.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

} // namespace

// SetItems keeps the entries in their given order, the empty one included, and replacing the items
// leaves the edit text alone; "ab" is an entry in neither list.
TEST(CompletingComboBox, KeepsTheListAsGivenAndTheText)
{
    TComboFixture f(kPrefixes, QStringLiteral("ab"));
    ASSERT_EQ(f.combo.count(), 3);
    EXPECT_EQ(f.combo.itemText(0), QString());
    EXPECT_EQ(f.combo.itemText(1), QStringLiteral("img"));
    EXPECT_EQ(f.combo.itemText(2), QStringLiteral("pic"));
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("ab"));

    f.combo.SetItems(kSuffixes);
    EXPECT_EQ(f.combo.itemText(1), QStringLiteral("0"));
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("ab"));
}

TEST(CompletingComboBox, TypedCharacterCompletesToTheFirstMatchingEntry)
{
    // Each case starts from a fresh combo; text is the whole result and selected is the completed
    // tail left selected, which the next keystroke replaces.
    const struct {
        const char* name;
        QStringList items;
        QString start;
        int cursor; // -1: at the end
        QString typed;
        QString text;
        QString selected;
    } cases[] = {
        {"underscore into empty suffix",     kSuffixes, QString(), -1, QStringLiteral("_"),  QStringLiteral("_x"),  QStringLiteral("x")},
        {"then zero replaces the rest",      kSuffixes, QString(), -1, QStringLiteral("_0"), QStringLiteral("_0"),  QString()},
        {"zero alone",                       kSuffixes, QString(), -1, QStringLiteral("0"),  QStringLiteral("0"),   QString()},
        {"small i into empty prefix",        kPrefixes, QString(), -1, QStringLiteral("i"),  QStringLiteral("img"), QStringLiteral("mg")},
        {"capital I keeps its case",         kPrefixes, QString(), -1, QStringLiteral("I"),  QStringLiteral("Img"), QStringLiteral("mg")},
        {"mixed case keeps what was typed",  kPrefixes, QString(), -1, QStringLiteral("pI"), QStringLiteral("pIc"), QStringLiteral("c")},
        {"typed through to the end",         kPrefixes, QString(), -1, QStringLiteral("img"), QStringLiteral("img"), QString()},
        {"no match is typed as usual",       kPrefixes, QString(), -1, QStringLiteral("q"),  QStringLiteral("q"),   QString()},
        {"no match replaces the selection",  kPrefixes, QString(), -1, QStringLiteral("iq"), QStringLiteral("iq"),  QString()},
        {"past an entry within the limit",   kPrefixes, QString(), -1, QStringLiteral("imgxy"), QStringLiteral("imgx"), QString()},
        {"without selection the whole text", kPrefixes, QStringLiteral("pi"), 1, QStringLiteral("c"), QStringLiteral("pic"), QString()},
        {"text not in the list",             kPrefixes, QStringLiteral("ab"), -1, QStringLiteral("c"), QStringLiteral("abc"), QString()},
    };
    // Example: "_" gives "_x" with "x" selected, then "0" replaces "x" and, since "_0" is itself
    // an entry, nothing is left selected. "pI" matches "pic" without regard to case but keeps the
    // typed letters, giving "pIc". "imgxy" stops at "imgx", the four-byte limit.
    for (const auto& c : cases) {
        TComboFixture f(c.items, c.start);
        // With -1 the caret stays where setEditText leaves it, at the end of the text.
        if (c.cursor >= 0)
            f.Edit()->setCursorPosition(c.cursor);
        // Keys go to the combo itself; the next test sends them to its line edit.
        TypeText(&f.combo, c.typed);
        EXPECT_EQ(f.combo.currentText(), c.text) << c.name;
        EXPECT_EQ(f.Edit()->selectedText(), c.selected) << c.name;
    }
}

// Completion must also happen when the line edit receives the keys directly.
TEST(CompletingComboBox, TypingIntoTheTextPartCompletesAsWell)
{
    TComboFixture f(kPrefixes);
    TypeText(f.Edit(), QStringLiteral("p"));
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("pic"));
    EXPECT_EQ(f.Edit()->selectedText(), QStringLiteral("ic"));
}

// The first Backspace removes only the selected tail "x", leaving "_", and must not complete it
// back to "_x"; the second deletes the underscore.
TEST(CompletingComboBox, BackspaceDeletesAndCompletesNothing)
{
    TComboFixture f(kSuffixes);
    TypeText(&f.combo, QStringLiteral("_"));
    ASSERT_EQ(f.combo.currentText(), QStringLiteral("_x"));

    QTest::keyClick(&f.combo, Qt::Key_Backspace);
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("_"));
    EXPECT_FALSE(f.Edit()->hasSelectedText());

    QTest::keyClick(&f.combo, Qt::Key_Backspace);
    EXPECT_EQ(f.combo.currentText(), QString());
}

// With four bytes: "12345" set in code stays whole but typing adds nothing to it, Ctrl+V of
// "abcdef" into an empty text keeps "abcd", and a context-menu paste after "x" keeps "xabc",
// filling the three bytes left.
TEST(CompletingComboBox, ByteLimitBindsTypingAndPastingOnly)
{
    TComboFixture f(kSuffixes, QStringLiteral("12345"));
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("12345"));
    TypeText(&f.combo, QStringLiteral("a"));
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("12345"));

    f.combo.setEditText(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
    QTest::keyClick(&f.combo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("abcd"));

    f.combo.setEditText(QStringLiteral("x"));
    // end(false) moves the caret to the end without selecting, so the paste appends instead of
    // replacing.
    f.Edit()->end(false);
    EXPECT_TRUE(PasteByContextMenu(f.Edit())) << "the text part has no paste in a context menu";
    EXPECT_EQ(f.combo.currentText(), QStringLiteral("xabc"));
}

// Row 0 is the empty entry, so picking it must clear the text; row 2 must set "pic". Each pick
// must also close the list.
TEST(CompletingComboBox, PickingAnEntryReplacesTheText)
{
    const struct { const char* name; int row; QString text; } cases[] = {
        {"the empty first entry empties the prefix", 0, QString()},
        {"a named entry",                            2, QStringLiteral("pic")},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* combo = new TCompletingComboBox(&window);
        combo->SetItems(kPrefixes);
        combo->setEditText(QStringLiteral("img"));
        ASSERT_TRUE(ShowActive(window));
        PickEntry(combo, c.row);
        EXPECT_EQ(combo->currentText(), c.text) << c.name;
        EXPECT_FALSE(combo->view()->isVisible()) << c.name;

        // The same entry once more, after the text was typed over.
        combo->setFocus();
        // With all selected, "q" replaces the whole text, and "q" starts no entry, so nothing is
        // completed.
        combo->lineEdit()->selectAll();
        TypeText(combo, QStringLiteral("q"));
        ASSERT_EQ(combo->currentText(), QStringLiteral("q")) << c.name;
        PickEntry(combo, c.row);
        EXPECT_EQ(combo->currentText(), c.text) << c.name << ", picked again";
    }
}

// The dialog has a default button, so a Return or Enter that leaked out would click it and a
// leaked Esc would reject the dialog; the spies catch both. With row 2 highlighted, Return and
// Enter take "pic", while Esc closes the list and keeps "ab".
TEST(CompletingComboBox, EnterTakesTheHighlightedEntryAndEscOnlyClosesTheList)
{
    const struct { const char* name; Qt::Key key; QString text; } keys[] = {
        {"Return", Qt::Key_Return, QStringLiteral("pic")},
        {"Enter",  Qt::Key_Enter,  QStringLiteral("pic")},
        {"Esc",    Qt::Key_Escape, QStringLiteral("ab")},
    };
    for (const auto& k : keys) {
        QDialog window;
        auto* combo = new TCompletingComboBox(&window);
        auto* defaultButton = new QPushButton(QStringLiteral("default"), &window);
        defaultButton->setDefault(true);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(defaultButton);
        combo->SetItems(kPrefixes);
        combo->setEditText(QStringLiteral("ab"));
        ASSERT_TRUE(ShowActive(window));
        combo->setFocus();
        // The spies are made after showing and focusing, so they count only the key presses below.
        QSignalSpy clicked(defaultButton, &QPushButton::clicked);
        QSignalSpy rejected(&window, &QDialog::rejected);

        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
        // Row 2 is highlighted directly, so the expected text does not depend on the row the list
        // opened on.
        combo->view()->setCurrentIndex(combo->model()->index(2, 0));
        PressKeyWhereFocused(k.key);

        EXPECT_FALSE(combo->view()->isVisible()) << k.name;
        EXPECT_EQ(combo->currentText(), k.text) << k.name;
        EXPECT_TRUE(window.isVisible()) << k.name;
        EXPECT_EQ(clicked.count(), 0) << k.name;
        EXPECT_EQ(rejected.count(), 0) << k.name;

        // With the list closed, the same key in the text part does nothing.
        combo->setEditText(QStringLiteral("cd"));
        QTest::keyClick(combo, k.key);
        EXPECT_EQ(combo->currentText(), QStringLiteral("cd")) << k.name;
        EXPECT_TRUE(window.isVisible()) << k.name;
        EXPECT_EQ(clicked.count(), 0) << k.name;
    }
}

// Down moves from row 0 ("_x") to row 1 ("0") and Return takes it; after the text is typed over
// with "q", highlighting the same row 1 and pressing Return must set "0" again.
TEST(CompletingComboBox, DownThenEnterTakesTheNextEntryEvenWhenTheTextWasTypedOver)
{
    QWidget window;
    auto* combo = new TCompletingComboBox(&window);
    combo->SetItems(kSuffixes);
    // Index 0 makes "_x" the starting text and the row the list opens on.
    combo->setCurrentIndex(0);
    ASSERT_TRUE(ShowActive(window));
    combo->setFocus();

    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    PressKeyWhereFocused(Qt::Key_Down);
    PressKeyWhereFocused(Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), QStringLiteral("0"));

    // Typed over, the text no longer is an entry; the entry it came from is taken again.
    combo->lineEdit()->selectAll();
    TypeText(combo, QStringLiteral("q"));
    ASSERT_EQ(combo->currentText(), QStringLiteral("q"));
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    PressKeyWhereFocused(Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), QStringLiteral("0"));
}

// Opening the list highlights the entry equal to the edit text, in any letter case, or no row (-1)
// when the text is no entry, and leaves the text as it is. In the first case the index is 0 but
// the text is "_1", so the highlight follows the text to row 3.
TEST(CompletingComboBox, TheOpenListStartsOnTheTextsEntry)
{
    const struct { const char* name; QStringList items; int current; QString text; int highlighted; } cases[] = {
        {"typed text that is an entry",         kSuffixes, 0,  QStringLiteral("_1"), 3},
        {"the entry last picked",               kSuffixes, 2,  QStringLiteral("_0"), 2},
        {"the empty entry for an empty text",   kPrefixes, 1,  QString(),            0},
        {"an entry in other letter case",       kPrefixes, -1, QStringLiteral("PIC"), 2},
        {"a text that is no entry: none",       kSuffixes, 0,  QStringLiteral("ab"), -1},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* combo = new TCompletingComboBox(&window);
        combo->SetItems(c.items);
        // setCurrentIndex runs before setEditText, so the edit text ends as c.text even where it
        // differs from the chosen entry.
        combo->setCurrentIndex(c.current);
        combo->setEditText(c.text);
        ASSERT_TRUE(ShowActive(window));
        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window())) << c.name;
        EXPECT_EQ(combo->view()->currentIndex().row(), c.highlighted) << c.name;
        EXPECT_EQ(combo->currentText(), c.text) << c.name << ": opening changes no text";
        combo->hidePopup();
    }
}

// With the other edit focused, wheel notches in both directions on the combo and on its line edit
// must neither change "_x" nor move the focus.
TEST(CompletingComboBox, TheWheelNeitherTakesTheFocusNorChangesTheEntry)
{
    TComboBesideAnEdit f(true);
    TCompletingComboBox* combo = f.combo;
    QLineEdit* other = f.other;
    combo->SetItems(kSuffixes);
    combo->setCurrentIndex(0);
    ASSERT_TRUE(ShowActive(f.window));
    other->setFocus();

    // Qt::WheelFocus is StrongFocus plus a wheel bit; masking out StrongFocus leaves only that
    // bit, which must be clear in the combo's policy.
    EXPECT_FALSE(combo->focusPolicy() & Qt::WheelFocus & ~Qt::StrongFocus) << "the wheel would give it the focus";
    for (QWidget* target : {static_cast<QWidget*>(combo), static_cast<QWidget*>(combo->lineEdit())}) {
        // 120 is one wheel notch in Qt's angle-delta units, eighths of a degree; the sign picks
        // the direction.
        for (const int notch : {-120, 120}) {
            const QPointF inside(target->width() / 2.0, target->height() / 2.0);
            // Built by hand and sent straight to target, so it reaches the widget wherever the
            // mouse pointer is; only the vertical angle delta is set.
            QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            EXPECT_EQ(combo->currentText(), QStringLiteral("_x")) << notch;
            EXPECT_TRUE(other->hasFocus()) << notch;
        }
    }
}

// "I" completes to "Img" with the typed capital kept, End drops the selection, and leaving with
// Tab must not turn the text into the entry "img".
TEST(CompletingComboBox, LeavingKeepsTheTypedLetterCase)
{
    // false puts the combo first in the focus order, so Tab from it reaches the other edit.
    TComboBesideAnEdit f(false);
    TCompletingComboBox* combo = f.combo;
    QLineEdit* other = f.other;
    combo->SetItems(kPrefixes);
    ASSERT_TRUE(ShowActive(f.window));
    combo->setFocus();

    TypeText(combo, QStringLiteral("I"));
    QTest::keyClick(combo, Qt::Key_End);
    ASSERT_EQ(combo->currentText(), QStringLiteral("Img"));
    PressKeyWhereFocused(Qt::Key_Tab);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Img"));
}

// Entering by Tab selects the whole text; a mouse click instead puts the caret at the click, and x
// = 1 lies before the first character, so the caret lands at 0.
TEST(CompletingComboBox, KeyboardEntrySelectsAllAndAClickPlacesTheCaret)
{
    TComboBesideAnEdit f(true);
    TCompletingComboBox* combo = f.combo;
    QLineEdit* other = f.other;
    combo->SetItems(kPrefixes);
    combo->setEditText(QStringLiteral("abcd"));
    // Wide enough that the text does not scroll, so the left edge is the caret's first place.
    combo->setMinimumWidth(120);
    ASSERT_TRUE(ShowActive(f.window));
    other->setFocus();

    PressKeyWhereFocused(Qt::Key_Tab);
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("abcd"));

    other->setFocus();
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(1, combo->lineEdit()->height() / 2));
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_FALSE(combo->lineEdit()->hasSelectedText());
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
}

// Draws the open list with a small font fixed in pixels and checks, for each row holding an
// underscore, that some text is drawn and that its lowest pixels lie above the row's last pixel
// line.
TEST(CompletingComboBox, TheOpenListsRowsHoldTheirTextsWhole)
{
    QWidget window;
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    window.setFont(font);
    auto* combo = new TCompletingComboBox(&window);
    combo->SetItems(kSuffixes);
    combo->setCurrentIndex(0);
    ASSERT_TRUE(ShowActive(window));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));

    // Each row drawn alone: an entry's underscore is its lowest stroke, pixels that stand out
    // from the row's background (the highlight too) and must lie inside the row, clear of its
    // bottom edge.
    for (const int row : {0, 2, 3}) {
        // Rows 0, 2 and 3 are "_x", "_0" and "_1"; row 1, "0", has no underscore and is not
        // checked.
        const QRect place = list->visualRect(list->model()->index(row, 0));
        const QImage image = list->viewport()->grab(place).toImage();
        int lowestText = -1;
        for (int y = 0; y < image.height(); ++y) {
            // The rightmost pixel of each pixel line stands for that line's background, highlight
            // included, as the short entries do not reach it.
            const int background = qGray(image.pixel(image.width() - 1, y));
            // Only the left half is scanned, where the short texts are drawn.
            for (int x = 0; x < image.width() / 2; ++x) {
                // A grey difference above 96 counts as a text pixel; lowestText ends as the last
                // line holding any.
                if (std::abs(qGray(image.pixel(x, y)) - background) > 96)
                    lowestText = y;
            }
        }
        EXPECT_GE(lowestText, 0) << "row " << row << " shows no text";
        // image.height() - 1 is the row's bottom line, so text must end at least one line above
        // it.
        EXPECT_LT(lowestText, image.height() - 1) << "row " << row << " of height " << image.height()
                                                 << ": the underscore touches or passes the row's bottom";
    }
}
