// The Win32 toolkit's window as the user meets it: its frame and controls built from the stored
// layout, the byte limit on typing, pasting and input-method characters, the list completion,
// the focus order, when leaving a control raises its OnExit, the error box and the end request.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbeForm.h"
#include "ToolkitTesting.h"

namespace {

// Reads the title in the ANSI code page into a fixed buffer, so anything past 255 bytes is cut
// off.
std::string TextOf(HWND hwnd)
{
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// GetWindowRect gives screen coordinates; mapping both corners (two POINTs) into the parent's
// client area yields the layout's coordinates.
RECT ClientRectOf(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The null terminator is copied too; once SetClipboardData succeeds, the clipboard owns the
// memory, so it is not freed here.
void PutOnClipboard(HWND owner, const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// The text of an edit control (a field or a combo box's text part) and what of it is selected.
struct TShownText {
    std::string text;
    std::string selected;
};

// EM_GETSEL counts UTF-16 units, so the selection is cut from the wide text and only then
// converted to ANSI bytes to compare with the tests' narrow strings.
TShownText ShownText(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    // The controls are Unicode windows and count their positions in UTF-16 units.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    wchar_t wide[256] = {};
    GetWindowTextW(edit, wide, 256);
    const std::wstring all(wide);
    char bytes[512] = {};
    WideCharToMultiByte(CP_ACP, 0, all.substr(start, end - start).c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    // The whole text comes through TextOf, in the same ANSI form as the selection.
    return {TextOf(edit), bytes};
}

// Shift is written into the thread's keyboard state so the controls see it held while the key
// messages are handled, then cleared so later keys are unshifted.
void PressKey(HWND hwnd, WPARAM key, bool shift = false)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // lParam 1 is a repeat count of one; the key-up value also sets the previous-state and
    // transition bits that a real release carries.
    SendMessageA(hwnd, WM_KEYDOWN, key, 1);
    SendMessageA(hwnd, WM_KEYUP, key, 0xC0000001);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Whether the face at that character height leaves any pixel of an underscore drawn alone.
bool UnderscoreShows(const char* face, int characterHeight)
{
    // A negative height asks for the character height rather than the cell height, matching the
    // layout's height checked by the caller.
    HFONT font = CreateFontA(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A white 32x32 bitmap with the underscore drawn at (4,4); any non-white pixel means its
    // stroke landed inside the bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 4, 4, "_", 1);
    bool shows = false;
    for (int y = 0; y < 32 && !shows; ++y) {
        for (int x = 0; x < 32 && !shows; ++x)
            shows = GetPixel(dc, x, y) != RGB(255, 255, 255);
    }
    // The original objects are selected back before the bitmap and font are deleted, since GDI
    // objects still selected into a DC should not be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return shows;
}

// The lowest row of the area, counted from its top, where text stands out from the background
// (the colour at the row's right end, which no short text reaches); -1 when nothing does.
int LowestTextRow(HWND hwnd, const RECT& area)
{
    // Forces any pending paint first, so the pixels read reflect the text just set.
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    int lowest = -1;
    for (int y = area.top; y < area.bottom; ++y) {
        // The background is taken per row from the rightmost pixel, so a gradient or a selection
        // band is compared with its own row.
        const COLORREF background = GetPixel(dc, area.right - 1, y);
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            // Worked threshold: black text on white differs by 765 and counts, while a light
            // anti-aliased edge at (200,200,200) differs by 165 and does not.
            if (std::abs(GetRValue(pixel) - GetRValue(background)) + std::abs(GetGValue(pixel) - GetGValue(background)) +
                    std::abs(GetBValue(pixel) - GetBValue(background)) > 192)
                lowest = y - area.top;
        }
    }
    ReleaseDC(hwnd, dc);
    return lowest;
}

int LowestTextRowInClient(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return LowestTextRow(hwnd, client);
}

}  // namespace

// The layout asks for a 200x150 client area, the caption "probe" and the frame's corner at
// (40,30), with no sizing border and no minimize or maximize box.
TEST(WindowWinTest, HasAFixedSingleBorderWithOnlyTheCloseBoxAndTheLayoutsClientArea)
{
    TProbeSession session;
    const LONG style = GetWindowLongA(session.Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    RECT client{};
    GetClientRect(session.Window(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_EQ(TextOf(session.Window()), "probe");
    RECT frame{};
    GetWindowRect(session.Window(), &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
}

TEST(WindowWinTest, StandsWhereItIsPutEvenOffTheScreen)
{
    // The static hook runs while the form is created, so it must be set before the session is
    // built.
    TProbeFrm::onCreate = [](TProbeFrm& form) {
        form.SetLeft(-500);
        form.SetTop(3000);
    };
    TProbeSession session;
    RECT frame{};
    GetWindowRect(session.Window(), &frame);
    EXPECT_EQ(frame.left, -500);
    EXPECT_EQ(frame.top, 3000);
    // The form reports the off-screen position back unchanged, with no clamping to the screen.
    EXPECT_EQ(session.form->Left(), -500);
    EXPECT_EQ(session.form->Top(), 3000);
}

TEST(WindowWinTest, PlacesEveryControlAtItsLayoutPositionAndSize)
{
    TProbeSession session;
    const TProbeFrm& form = *session.form;
    // The expected rectangles are in the parent's client coordinates, as ClientRectOf returns
    // them; class names compare without case.
    const struct {
        const TControl* control;
        const char* windowClass;
        RECT rect;
    } cases[] = {
        {form.first, "Edit", {76, 8, 133, 28}},
        {form.second, "Edit", {76, 32, 133, 52}},
        {form.names, "ComboBox", {76, 56, 133, 76}},
        {form.check, "Button", {12, 84, 117, 101}},
        {form.button, "Button", {8, 112, 121, 133}},
    };
    for (const auto& c : cases) {
        char windowClass[64] = {};
        GetClassNameA(TProbeSession::Hwnd(c.control), windowClass, sizeof windowClass);
        EXPECT_STRCASEEQ(windowClass, c.windowClass) << c.control->Name();
        const RECT rect = ClientRectOf(TProbeSession::Hwnd(c.control));
        EXPECT_EQ(rect.left, c.rect.left) << c.control->Name();
        EXPECT_EQ(rect.top, c.rect.top) << c.control->Name();
        EXPECT_EQ(rect.right, c.rect.right) << c.control->Name();
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.control->Name();
    }
    // A label stands where the layout puts it and sizes itself to its caption.
    const RECT label = ClientRectOf(TProbeSession::Hwnd(form.Label1));
    EXPECT_EQ(label.left, 8);
    EXPECT_EQ(label.top, 12);
    EXPECT_EQ(form.Label1->Caption(), "名前");
}

TEST(WindowWinTest, EveryControlUsesTheLayoutFontInTheJapaneseCharacterSet)
{
    TProbeSession session;
    for (const TControl* control : {static_cast<const TControl*>(session.form->first),
                                    static_cast<const TControl*>(session.form->names),
                                    static_cast<const TControl*>(session.form->button)}) {
        const auto font = reinterpret_cast<HFONT>(SendMessageA(TProbeSession::Hwnd(control), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << control->Name();
        LOGFONTA logFont{};
        GetObjectA(font, sizeof logFont, &logFont);
        EXPECT_EQ(logFont.lfCharSet, SHIFTJIS_CHARSET) << control->Name();
        // The face name is compared in ANSI bytes, as LOGFONTA returns it.
        EXPECT_STREQ(logFont.lfFaceName, "ＭＳ Ｐゴシック") << control->Name();
        // The layout's character height, or a few pixels more where the system's face for it
        // draws no underscore at the layout's height (Wine's substitute does not).
        const int height = -logFont.lfHeight;
        // Worked case: a height of 14 passes only if the face at 12 draws no underscore pixel; a
        // taller font with a working 12 fails.
        EXPECT_GE(height, 12) << control->Name();
        EXPECT_LE(height, 15) << control->Name();
        if (height > 12) {
            EXPECT_FALSE(UnderscoreShows(logFont.lfFaceName, 12)) << control->Name() << " is taller than needed";
        }
    }
}

// An underscore is the separator of names, and its one thin stroke lies below the line: in
// each place a name is shown, "_0" must show lower pixels than "0" does, inside the visible area.
TEST(WindowWinTest, AnUnderscoreShowsBelowTheLineInTheFieldsAndTheOpenList)
{
    TProbeSession session;
    TProbeFrm& form = *session.form;
    // Moving the focus away keeps a blinking caret out of the pixels read below.
    SetFocus(TProbeSession::Hwnd(form.button));  // no caret in the text
    Pump();
    const HWND fieldText = TProbeSession::TextPart(form.first);
    const HWND comboText = TProbeSession::TextPart(form.names);
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    // The box's info gives the handle of its drop-down list, whose rows are read in the third
    // case.
    ASSERT_TRUE(GetComboBoxInfo(TProbeSession::Hwnd(form.names), &combo));
    const struct {
        const char* name;
        std::function<int(const char*)> lowestRowOf;
    } cases[] = {
        {"an edit field",
         [&](const char* text) {
             form.first->SetText(text);
             return LowestTextRowInClient(fieldText);
         }},
        {"a combo box's text part",
         [&](const char* text) {
             form.names->SetText(text);
             return LowestTextRowInClient(comboText);
         }},
        {"a row of the open list",
         [&](const char* text) {
             // Each call opens the list and closes it again, so every case starts with the list
             // shut; the list is expected to hold entries "0" and "_0".
             SendMessageA(TProbeSession::Hwnd(form.names), CB_SHOWDROPDOWN, TRUE, 0);
             Pump();
             // Start index -1 searches the whole list from the top for an exact, case-insensitive
             // match.
             const LRESULT index = SendMessageA(combo.hwndList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text));
             RECT row{};
             SendMessageA(combo.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
             const int lowest = LowestTextRow(combo.hwndList, row);
             SendMessageA(TProbeSession::Hwnd(form.names), CB_SHOWDROPDOWN, FALSE, 0);
             return lowest;
         }},
    };
    for (const auto& c : cases) {
        const int digit = c.lowestRowOf("0");
        const int underscored = c.lowestRowOf("_0");
        // A digit row of -1 would mean nothing was drawn, making the comparison below meaningless.
        EXPECT_GE(digit, 0) << c.name << " shows no text";
        EXPECT_GT(underscored, digit) << c.name << ": the underscore of \"_0\" does not show";
    }
}

TEST(ByteLimitWinTest, TypingStopsAtFourBytesInWholeCharacters)
{
    const struct {
        const char* name;
        const char* shown;  // set by the program, caret at the end
        const char* typed;
        const char* expected;
    } cases[] = {
        {"single bytes beyond the limit", "", "123456", "1234"},
        {"double bytes beyond the limit", "", "あいう", "あい"},
        {"a double byte with one byte of room", "abc", "表", "abc"},
        {"a single byte after a double byte", "表", "ab", "表ab"},
        {"a program text longer than the limit", "12345", "6", "12345"},
    };
    TProbeSession session;
    for (const auto& c : cases) {
        TEdit& field = *session.form->first;
        field.SetText(c.shown);
        // A position past the end is clamped, putting the caret after the program's text.
        SendMessageA(TProbeSession::TextPart(&field), EM_SETSEL, 0x7FFF, 0x7FFF);
        TProbeSession::Type(&field, c.typed);
        // Worked cases against the 4-byte limit: "abc" plus the 2-byte "表" would make 5, so
        // nothing is added; "表ab" is 2+1+1 = 4 and fits.
        EXPECT_EQ(field.Text(), c.expected) << c.name;
    }
}

TEST(ByteLimitWinTest, DeletingFromALongProgramTextIsAlwaysPossible)
{
    TProbeSession session;
    TEdit& field = *session.form->first;
    field.SetText("12345");
    EXPECT_EQ(field.Text(), "12345");
    SendMessageA(TProbeSession::TextPart(&field), EM_SETSEL, 5, 5);
    // Backspace must work even though the text already exceeds the limit.
    TProbeSession::Type(&field, "\b");
    EXPECT_EQ(field.Text(), "1234");
}

TEST(ByteLimitWinTest, PastingKeepsOnlyWhatFitsInWholeCharacters)
{
    const struct {
        const char* name;
        const char* shown;
        bool selectAll;
        const char* clipboard;
        const char* expected;
    } cases[] = {
        {"double bytes into two bytes of room", "ab", false, "あいう", "abあ"},
        {"replacing a selected text", "1234", true, "表示テスト", "表示"},
        {"nothing fits", "1234", false, "5", "1234"},
    };
    TProbeSession session;
    for (const auto& c : cases) {
        TEdit& field = *session.form->second;
        field.SetText(c.shown);
        const HWND edit = TProbeSession::TextPart(&field);
        // With selectAll the range 0 to the end is selected; otherwise the caret is put after the
        // text.
        SendMessageA(edit, EM_SETSEL, c.selectAll ? 0 : 0x7FFF, 0x7FFF);
        // The clipboard gets the narrow bytes as CF_TEXT, so they are read in the ANSI code page.
        PutOnClipboard(session.Window(), c.clipboard);
        SendMessageA(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(field.Text(), c.expected) << c.name;
    }
}

TEST(ByteLimitWinTest, InputMethodCharactersCountAsTheirBytes)
{
    TProbeSession session;
    TEdit& field = *session.form->first;
    field.SetText("123");
    const HWND edit = TProbeSession::TextPart(&field);
    SendMessageA(edit, EM_SETSEL, 3, 3);
    const std::string kana = "あ";
    // A double-byte WM_IME_CHAR carries the lead byte in the high byte and the trail byte in the
    // low byte of wParam.
    const auto dbcs = static_cast<WPARAM>((static_cast<unsigned char>(kana[0]) << 8) | static_cast<unsigned char>(kana[1]));
    // The system turns an input method's character into a posted character message.
    SendMessageA(edit, WM_IME_CHAR, dbcs, 1);
    Pump();
    // "123" plus two bytes would be 5, so the character is refused; a single-byte '4' fits, and
    // after "12" the same character fits in exactly 4.
    EXPECT_EQ(field.Text(), "123");
    SendMessageA(edit, WM_IME_CHAR, '4', 1);
    Pump();
    EXPECT_EQ(field.Text(), "1234");
    field.SetText("12");
    SendMessageA(edit, EM_SETSEL, 2, 2);
    SendMessageA(edit, WM_IME_CHAR, dbcs, 1);
    Pump();
    EXPECT_EQ(field.Text(), "12あ");
}

TEST(ByteLimitWinTest, BindsTheComboBoxesTextPartToo)
{
    TProbeSession session;
    TComboBox& combo = *session.form->names;
    combo.SetText("");
    // Six single bytes are cut to the first four, as in the plain fields.
    TProbeSession::Type(&combo, "zzzzzz");
    EXPECT_EQ(combo.Text(), "zzzz");
}

TEST(ListCompletionWinTest, CompletesFromTheFirstEntryAndSelectsTheAddedRest)
{
    const struct {
        const char* name;
        const char* typed;  // into an empty text part
        const char* text;
        const char* selected;
    } cases[] = {
        {"an underscore completes to the first entry", "_", "_x", "x"},
        {"the next character picks a later entry", "_0", "_0", ""},
        {"letters compare without case, the typed case stays", "I", "Img", "mg"},
        {"a double-byte character completes whole", "写", "写真", "真"},
        {"no entry begins so: typed as usual", "q", "q", ""},
    };
    TProbeSession session;
    TComboBox& combo = *session.form->names;
    const HWND edit = TProbeSession::TextPart(&combo);
    for (const auto& c : cases) {
        combo.SetText("");
        TProbeSession::Type(&combo, c.typed);
        const TShownText shown = ShownText(edit);
        EXPECT_EQ(shown.text, c.text) << c.name;
        EXPECT_EQ(shown.selected, c.selected) << c.name;
    }
}

TEST(ListCompletionWinTest, BackspaceDeletesTheSelectionAndCompletesNothing)
{
    TProbeSession session;
    TComboBox& combo = *session.form->names;
    combo.SetText("");
    // "_" first completes to "_x" with "x" selected; the backspace removes only that selection and
    // must not complete again.
    TProbeSession::Type(&combo, "_");
    TProbeSession::Type(&combo, "\b");
    EXPECT_EQ(combo.Text(), "_");
}

TEST(ToolTipWinTest, OnlyTheComboBoxShowsItsHintAfterHalfASecondForTwoAndAHalf)
{
    TProbeSession session;
    // The form's tooltip control, whose registered tools and delays are read back directly.
    const HWND tip = session.form->Impl().toolTip;
    ASSERT_NE(tip, nullptr);
    std::vector<HWND> tools;
    const LRESULT count = SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)));
        // uId is read as the tool's window handle, so the list holds the windows the hint is
        // attached to.
        tools.push_back(reinterpret_cast<HWND>(tool.uId));
        EXPECT_STREQ(text, "名前のヒント");
    }
    // The pointer may rest on the text part or on the button beside it.
    const HWND combo = TProbeSession::Hwnd(session.form->names);
    const std::vector<HWND> expected{combo, TProbeSession::TextPart(session.form->names)};
    // Both handles, the combo first and its text part second, and no other tools.
    EXPECT_EQ(tools, expected);
    // The 500 ms rest before showing and the 2500 ms show time, as returned by the control.
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
}

TEST(FocusWinTest, TheFirstActivationPutsTheFocusInTheFirstControlWithItsTextSelected)
{
    // Setting the text during creation puts it there before the first activation, whose focus must
    // select it.
    TProbeFrm::onCreate = [](TProbeFrm& form) { form.first->SetText("123"); };
    TProbeSession session;
    EXPECT_TRUE(TProbeSession::HasFocus(session.form->first));
    EXPECT_EQ(ShownText(TProbeSession::TextPart(session.form->first)).selected, "123");
}

TEST(FocusWinTest, TabWalksTheFocusOrderAndWrapsAroundBothWays)
{
    TProbeSession session;
    const TProbeFrm& form = *session.form;
    form.second->SetText("ab");
    const TControl* order[] = {form.first, form.second, form.names, form.check, form.button};
    ASSERT_TRUE(TProbeSession::HasFocus(order[0]));
    // i runs to 5 and indexes with i % 5, so the fifth Tab must wrap from the button back to
    // order[0].
    for (int i = 1; i <= 5; ++i) {
        PressKey(GetFocus(), VK_TAB);
        EXPECT_TRUE(TProbeSession::HasFocus(order[i % 5])) << "Tab should reach " << order[i % 5]->Name();
        if (order[i % 5] == form.second) {
            // Entering a field by Tab selects its whole text.
            EXPECT_EQ(ShownText(TProbeSession::TextPart(form.second)).selected, "ab") << "entered by Tab";
        }
    }
    // Starting again from the first control, Shift+Tab goes backwards: i = 4 reaches the button
    // through the wrap, down to i = 0.
    for (int i = 4; i >= 0; --i) {
        PressKey(GetFocus(), VK_TAB, true);
        EXPECT_TRUE(TProbeSession::HasFocus(order[i])) << "Shift+Tab should reach " << order[i]->Name();
    }
}

TEST(FocusWinTest, ArrowKeysMoveTheFocusOnlyFromTheCheckBoxAndTheButton)
{
    TProbeSession session;
    TProbeFrm& form = *session.form;
    SetFocus(TProbeSession::Hwnd(form.check));
    // Down moves from the check box to the button, and Right from the button wraps to the first
    // field.
    PressKey(GetFocus(), VK_DOWN);
    EXPECT_TRUE(TProbeSession::HasFocus(form.button));
    PressKey(GetFocus(), VK_RIGHT);
    EXPECT_TRUE(TProbeSession::HasFocus(form.first));
    PressKey(GetFocus(), VK_RIGHT);
    EXPECT_TRUE(TProbeSession::HasFocus(form.first)) << "an edit field keeps its arrow keys";
}

TEST(FocusWinTest, EnterAndEscInAnEditFieldDoNothing)
{
    TProbeSession session;
    TEdit& field = *session.form->first;
    field.SetText("12");
    SendMessageA(TProbeSession::TextPart(&field), EM_SETSEL, 2, 2);
    // Both the key messages and the typed characters are sent, so neither path may change the
    // text, close the window or raise an event.
    PressKey(GetFocus(), VK_RETURN);
    TProbeSession::Type(&field, "\r\x1b");
    PressKey(GetFocus(), VK_ESCAPE);
    Pump();
    EXPECT_EQ(field.Text(), "12");
    EXPECT_TRUE(IsWindowVisible(session.Window()));
    EXPECT_TRUE(session.form->events.empty());
}

TEST(OnExitWinTest, ComesWhenTheFocusMovesToAnotherControlOfTheWindowOnly)
{
    TProbeSession session;
    TProbeFrm& form = *session.form;
    ASSERT_TRUE(TProbeSession::HasFocus(form.first));
    SetFocus(TProbeSession::TextPart(form.second));
    // Events are logged as "<handler> from <sender>", so moving to the second field raises only
    // the first field's OnExit.
    EXPECT_EQ(form.events, std::vector<std::string>{"firstExit from first"});

    // Another window of the program takes the focus, and gives it back: no event either way.
    form.events.clear();
    // A separate top-level window of the same process, used to take the focus and the activation
    // away.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 40, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(other);
    SetFocus(other);
    Pump();
    SetActiveWindow(session.Window());
    Pump();
    EXPECT_TRUE(TProbeSession::HasFocus(form.second)) << "the focus returns to the control that had it";
    DestroyWindow(other);
    EXPECT_TRUE(form.events.empty());

    // A click on the label leaves the focus where it is.
    SendMessageA(TProbeSession::Hwnd(form.Label1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(TProbeSession::Hwnd(form.Label1), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(form.events.empty());
}

TEST(OnExitWinTest, ComesBeforeTheClickedButtonIsPressed)
{
    TProbeSession session;
    TProbeFrm& form = *session.form;
    SetFocus(TProbeSession::TextPart(form.second));
    form.events.clear();
    const HWND button = TProbeSession::Hwnd(form.button);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    const std::vector<std::string> expected{"secondExit from second", "buttonClick from button"};
    // The OnExit of the field being left is logged before the button's click.
    EXPECT_EQ(form.events, expected);
}

namespace {

// What the callbacks saw of the last message box, so a test can assert on it after the box has
// closed.
struct TBoxSeen {
    std::string caption;
    std::vector<std::string> texts;    // of the box's static controls, in order
    std::vector<std::string> buttons;  // the captions of its visible buttons
    bool hasIcon = false;
};

// Globals, because the Win32 callbacks take no captures; each test resets them before showing a
// box.
TBoxSeen seenBox;
// How the box is closed: IDOK as its button does, IDCANCEL as Esc does.
WPARAM boxAnswer = IDOK;

// Buttons are recorded only when visible; a static with the icon style sets hasIcon, and every
// other static adds its text in enumeration order.
BOOL CALLBACK CollectStatic(HWND child, LPARAM /*unused*/)
{
    char windowClass[32] = {};
    GetClassNameA(child, windowClass, sizeof windowClass);
    if (lstrcmpiA(windowClass, "Button") == 0 && IsWindowVisible(child))
        seenBox.buttons.push_back(TextOf(child));
    if (lstrcmpiA(windowClass, "Static") != 0)
        return TRUE;
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seenBox.hasIcon = IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0) != 0;
    else
        seenBox.texts.push_back(TextOf(child));
    return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM /*unused*/)
{
    char windowClass[32] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    // "#32770" is the dialog class used by message boxes; other or hidden windows are skipped.
    if (std::string(windowClass) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    seenBox.caption = TextOf(window);
    EnumChildWindows(window, CollectStatic, 0);
    // Posting IDOK or IDCANCEL closes the box as its button or Esc would; returning FALSE stops
    // the enumeration at this box.
    PostMessageA(window, WM_COMMAND, boxAnswer, 0);
    return FALSE;
}

// The box's modal loop blocks the test, but it still dispatches this thread timer, so the box is
// found and answered from inside it; once a caption is recorded, later ticks do nothing.
void CALLBACK LookForBox(HWND /*unused*/, UINT /*unused*/, UINT_PTR /*unused*/, DWORD /*unused*/)
{
    if (seenBox.caption.empty())
        EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

}  // namespace

TEST(ErrorBoxWinTest, ShowsTheFailureWithTheClosingDotUnderTheApplicationTitle)
{
    TProbeSession session;
    // The application's title is taken from this name, so it is restored to empty after the box.
    SetExeNameForTests("C:\\tools\\VELMORA.EXE");
    seenBox = {};
    boxAnswer = IDOK;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForBox);
    // A throwing handler makes HandleEvent return false and show the box; the title "VELMORA.EXE"
    // is expected to read with only its first letter capital.
    const bool handled = session.application->HandleEvent(
        [](TObject*) { throw std::runtime_error("'abc' は整数ではありません"); }, nullptr);
    KillTimer(nullptr, timer);
    SetExeNameForTests(std::string());
    EXPECT_FALSE(handled);
    EXPECT_EQ(seenBox.caption, "Velmora");
    EXPECT_EQ(seenBox.texts, std::vector<std::string>{"'abc' は整数ではありません."});
    EXPECT_TRUE(seenBox.hasIcon);
    EXPECT_EQ(seenBox.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(IsWindow(session.Window())) << "the window stays after a failure";
}

TEST(InstructionBoxWinTest, ShowsTheTextWithoutAnIconUnderTheTitleAndEscClosesIt)
{
    TProbeSession session;
    SetExeNameForTests("C:\\tools\\velmora.exe");
    seenBox = {};
    // IDCANCEL stands for Esc, so the box must close by cancel as well.
    boxAnswer = IDCANCEL;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForBox);
    // Blocks until the timer answers the box; a lower-case executable name stays lower case in the
    // caption.
    session.application->ShowMessage("対象のJPEGファイルをこのアイコンに重ねることで変換されます");
    KillTimer(nullptr, timer);
    SetExeNameForTests(std::string());
    EXPECT_EQ(seenBox.caption, "velmora");
    EXPECT_EQ(seenBox.texts, std::vector<std::string>{"対象のJPEGファイルをこのアイコンに重ねることで変換されます"});
    EXPECT_FALSE(seenBox.hasIcon);
    EXPECT_EQ(seenBox.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(IsWindowEnabled(session.Window())) << "the window takes input again once the box is closed";
}

TEST(EndRequestWinTest, EndsTheLoopAfterWhatIsAlreadyWaiting)
{
    bool waitingHandled = false;
    // The hook posts a message, asks for the end and sets the flag only after Terminate returns,
    // so Terminate must only request the end and not leave at once.
    TProbeFrm::onCreate = [&waitingHandled](TProbeFrm& form) {
        PostMessageA(form.Impl().window, WM_NULL, 0, 0);
        Application->Terminate();
        waitingHandled = true;
    };
    int argc = 1;
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    TApplication application(argc, argv);
    TProbeFrm* form = nullptr;
    application.CreateForm(form);
    // Run must still return 0 and the application must report that it is ending.
    EXPECT_EQ(application.Run(), 0);
    EXPECT_TRUE(waitingHandled);
    EXPECT_TRUE(application.Ending());
    // The static hook is cleared so sessions in later tests do not run it.
    TProbeFrm::onCreate = nullptr;
}

