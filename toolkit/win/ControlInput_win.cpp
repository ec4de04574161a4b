#include "ToolkitPrivate_win.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "ByteLength.h"
#include "ByteLimit.h"
#include "FocusLeave.h"
#include "ListCompletion.h"
#include "TApplication.h"
#include "TextEncoding.h"

namespace {

const char kControlProperty[] = "velmora.control";
const char kOriginalProcProperty[] = "velmora.proc";

TControlImpl* ControlOf(HWND hwnd) { return static_cast<TControlImpl*>(GetPropA(hwnd, kControlProperty)); }

// The controls are subclassed with Unicode procedures, so a typed character arrives whole as
// one WM_CHAR, also where the system's narrow encoding needs two bytes for it.
LRESULT CallOriginal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kOriginalProcProperty));
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// Selections in the system's narrow encoding. The edit controls count positions in characters
// of their own, so the text before a position tells how many bytes it is.
struct TByteSelection {
    std::size_t start = 0;
    std::size_t end = 0;
};

std::wstring WideText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::size_t NarrowLength(const std::wstring& text, std::size_t characters)
{
    const int length = static_cast<int>(std::min(characters, text.size()));
    if (length == 0)
        return 0;
    return static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr));
}

std::size_t WideLength(const std::string& text, std::size_t bytes)
{
    const int length = static_cast<int>(std::min(bytes, text.size()));
    if (length == 0)
        return 0;
    return static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0));
}

TByteSelection SelectionOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WideText(edit);
    return {NarrowLength(text, start), NarrowLength(text, end)};
}

// Sets the text, bound by no limit and running no handler, and selects from start to end.
void SetTextAndSelection(TControlImpl& control, const std::string& text, std::size_t start, std::size_t end)
{
    control.settingText = true;
    SetWindowTextA(control.textPart, text.c_str());
    control.settingText = false;
    control.lastText = text;
    SendMessageW(control.textPart, EM_SETSEL, WideLength(text, start), WideLength(text, end));
}

bool IsTextControl(const TControlImpl& control) { return control.kind == "TEdit" || control.kind == "TComboBox"; }

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// The focus-leave event, for a move to another control of the same window, which the system
// names as the window that receives the focus.
void FocusLeft(TControlImpl& left, HWND next)
{
    TFormImpl& form = left.form->Impl();
    TControlImpl* entered = next != nullptr ? ControlOfWindow(form, next) : nullptr;
    const TFocusMove move{left.control, entered != nullptr ? entered->control : nullptr, true,
                          form.exitEventsOn};
    if (RaisesOnExit(move))
        Application->HandleEvent(move.left->OnExit, move.left);
}

// Completes the text part of a combo box from its list as the character is typed; true when
// the character was taken so.
bool CompleteTyped(TControlImpl& control, const std::string& typed)
{
    const TByteSelection selection = SelectionOf(control.textPart);
    const std::string text = WindowText(control.textPart);
    const std::string front = text.substr(0, selection.start == selection.end ? text.size() : selection.start);
    const std::optional<TCompletion> completion = CompleteFromList(front, typed, control.items);
    if (!completion)
        return false;
    SetTextAndSelection(control, completion->text, completion->selectionStart, completion->text.size());
    return true;
}

// A typed character in the system's narrow encoding, whole: one or two bytes.
std::optional<std::string> NarrowCharacter(WPARAM typed)
{
    if (typed < 0x20 || typed == 0x7F || (typed >= 0xD800 && typed <= 0xDFFF))
        return std::nullopt;
    const wchar_t wide = static_cast<wchar_t>(typed);
    char bytes[8] = {};
    BOOL unmapped = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, &unmapped);
    if (length <= 0 || unmapped)
        return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(length));
}

bool HandleKeyDown(TControlImpl& control, WPARAM key)
{
    TFormImpl& form = control.form->Impl();
    if (key == VK_TAB) {
        MoveFocus(form, control, !ShiftDown());
        return true;
    }
    const bool arrowsMove = control.kind == "TCheckBox" || control.kind == "TButton";
    if (arrowsMove && (key == VK_RIGHT || key == VK_DOWN)) {
        MoveFocus(form, control, true);
        return true;
    }
    if (arrowsMove && (key == VK_LEFT || key == VK_UP)) {
        MoveFocus(form, control, false);
        return true;
    }
    if (control.kind == "TButton" && key == VK_RETURN) {
        SendMessageA(control.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TControlImpl* control = ControlOf(hwnd);
    if (control == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    TFormImpl& form = control->form->Impl();
    switch (message) {
    case WM_KEYDOWN:
        SendMessageA(form.toolTip, TTM_POP, 0, 0);
        if (HandleKeyDown(*control, wParam))
            return 0;
        break;
    case WM_CHAR:
        // Tab, Enter and Esc are the window's keys, never characters of a field.
        if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 0x1B)
            return 0;
        if (control->kind == "TComboBox" && hwnd == control->textPart) {
            const std::optional<std::string> typed = NarrowCharacter(wParam);
            if (typed && CompleteTyped(*control, *typed))
                return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SendMessageA(form.toolTip, TTM_POP, 0, 0);
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallOriginal(hwnd, message, wParam, lParam);
        FocusLeft(*control, reinterpret_cast<HWND>(wParam));
        return result;
    }
    case WM_NCDESTROY: {
        const LRESULT result = CallOriginal(hwnd, message, wParam, lParam);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(GetPropA(hwnd, kOriginalProcProperty)));
        RemovePropA(hwnd, kControlProperty);
        RemovePropA(hwnd, kOriginalProcProperty);
        return result;
    }
    default:
        break;
    }
    return CallOriginal(hwnd, message, wParam, lParam);
}

void Subclass(HWND hwnd, TControlImpl& control)
{
    SetPropA(hwnd, kControlProperty, &control);
    const LONG_PTR original = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
    SetPropA(hwnd, kOriginalProcProperty, reinterpret_cast<HANDLE>(original));
}

}  // namespace

std::string WindowText(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void InstallControlInput(TControlImpl& control)
{
    if (control.kind == "TLabel")
        return;
    Subclass(control.hwnd, control);
    if (control.textPart != nullptr && control.textPart != control.hwnd)
        Subclass(control.textPart, control);
}

TControlImpl* ControlOfWindow(TFormImpl& form, HWND hwnd)
{
    for (TControlImpl* control : form.focusOrder) {
        if (hwnd == control->hwnd || hwnd == control->textPart || IsChild(control->hwnd, hwnd))
            return control;
    }
    return nullptr;
}

void MoveFocus(TFormImpl& form, TControlImpl& from, bool forward)
{
    const std::size_t count = form.focusOrder.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (form.focusOrder[i] != &from)
            continue;
        TControlImpl& next = *form.focusOrder[(i + (forward ? 1 : count - 1)) % count];
        const HWND target = next.textPart != nullptr ? next.textPart : next.hwnd;
        SetFocus(target);
        // Entering a field by the keyboard selects its whole text.
        if (GetFocus() == target && IsTextControl(next))
            SendMessageW(target, EM_SETSEL, 0, -1);
        return;
    }
}

namespace {

// The length, in whole characters of after, of the front part that both texts share.
std::size_t SharedFront(std::string_view before, std::string_view after, std::size_t end)
{
    std::size_t pos = 0;
    while (pos < end) {
        const std::size_t length = NativeEncoding().CharLength(after, pos);
        if (pos + length > end || after.substr(pos, length) != before.substr(pos, length))
            break;
        pos += length;
    }
    return pos;
}

}  // namespace

void KeepWithinByteLimit(TControlImpl& control)
{
    if (control.settingText || control.textPart == nullptr)
        return;
    const std::string after = WindowText(control.textPart);
    const std::string before = control.lastText;
    control.lastText = after;
    if (control.maxLength <= 0 || AnsiByteLength(after) <= AnsiByteLength(before) ||
        AnsiByteLength(after) <= static_cast<std::size_t>(control.maxLength))
        return;
    // The control tells only the text after a change (typed, pasted, dropped or from an input
    // method) and the caret behind what went in: the rest of the text on either side is what
    // both texts share.
    const std::size_t caret = std::min(SelectionOf(control.textPart).end, after.size());
    const std::size_t front = SharedFront(before, after, caret);
    const std::string tail = after.substr(caret);
    if (tail.size() > before.size() - front || before.compare(before.size() - tail.size(), tail.size(), tail) != 0)
        return;  // not one insertion: nothing to take back
    const std::string inserted = after.substr(front, caret - front);
    const int replacedBytes = static_cast<int>(AnsiByteLength(std::string_view(before).substr(
        front, before.size() - front - tail.size())));
    const int room = RoomFor(control.maxLength, static_cast<int>(AnsiByteLength(before)), replacedBytes);
    const std::string fits = FittingInsertion(inserted, room);
    // Nothing of it fits: the text stays as it was, with the caret where the input began.
    const std::string kept = fits.empty() ? before : after.substr(0, front) + fits + tail;
    const std::size_t newCaret = front + fits.size();
    SetTextAndSelection(control, kept, newCaret, newCaret);
    MessageBeep(MB_OK);
}
