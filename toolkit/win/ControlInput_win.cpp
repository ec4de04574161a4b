#include "ToolkitPrivate_win.h"

#include <commctrl.h>

#include "ListCompletion.h"
#include "TApplication.h"
#include "TypingLimit.h"

namespace {

const char kControlProperty[] = "velmora.control";
const char kOriginalProcProperty[] = "velmora.proc";

TControlImpl* ControlOf(HWND hwnd) { return static_cast<TControlImpl*>(GetPropA(hwnd, kControlProperty)); }

LRESULT CallOriginal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kOriginalProcProperty));
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

bool IsTextControl(const TControlImpl& control) { return control.kind == "TEdit" || control.kind == "TComboBox"; }

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// The focus-leave event: only for a move to another control of the same window, which the
// system names as the window that receives the focus.
void FocusLeft(TControlImpl& left, HWND next)
{
    TFormImpl& form = left.form->Impl();
    if (!form.exitEventsOn || next == nullptr)
        return;
    TControlImpl* entered = ControlOfWindow(form, next);
    if (entered == nullptr || entered == &left || !left.control->OnExit)
        return;
    Application->HandleEvent(left.control->OnExit, left.control);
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
    control.settingText = true;
    SetWindowTextA(control.textPart, completion->text.c_str());
    control.settingText = false;
    control.lastText = completion->text;
    SelectBytes(control.textPart, completion->selectionStart, completion->text.size());
    return true;
}

// A character typed into a combo box's text part, whole: the list may complete it.
bool TypedIntoCombo(TControlImpl& control, WPARAM character)
{
    if (character < 0x20 || character == 0x7F)
        return false;
    return CompleteTyped(control, TypedCharacter(character));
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
    if (control.kind == "TComboBox" && (key == VK_RETURN || key == VK_ESCAPE) &&
        SendMessageA(control.hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
        SendMessageA(control.hwnd, CB_SHOWDROPDOWN, FALSE, 0);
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
        if (control->kind == "TComboBox" && hwnd == control->textPart && TypedIntoCombo(*control, wParam))
            return 0;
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
    // A Unicode procedure: a typed character arrives whole, never as two bytes of the code page.
    const LONG_PTR original = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
    SetPropA(hwnd, kOriginalProcProperty, reinterpret_cast<HANDLE>(original));
}

}  // namespace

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

void KeepWithinByteLimit(TControlImpl& control)
{
    if (control.settingText || control.textPart == nullptr)
        return;
    const std::string text = WindowText(control.textPart);
    if (control.maxLength > 0) {
        const std::optional<TTypedText> limited = LimitTypedText(
            control.lastText, text, SelectionOf(control.textPart).end, static_cast<std::size_t>(control.maxLength));
        if (limited) {
            control.settingText = true;
            SetWindowTextA(control.textPart, limited->text.c_str());
            control.settingText = false;
            SelectBytes(control.textPart, limited->caret, limited->caret);
            control.lastText = limited->text;
            MessageBeep(MB_OK);
            return;
        }
    }
    control.lastText = text;
}
