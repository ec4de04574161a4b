/*
 * Runs form windows through one window procedure. The procedure finds its TForm through the
 * pointer stored in the window's user data at WM_NCCREATE. It then routes control notifications,
 * restores focus on activation, colours static controls and handles closing. Construct hands the
 * stored layout and the impl, with its published fields and handlers, to BuildForm, which creates
 * the window; Show only displays it, so Construct must run first. The destructor clears the user
 * data before destroying the window, so messages that come during destruction get default
 * handling.
 */
#include "TForm.h"

#include "Layout.h"
#include "TApplication.h"
#include "ToolkitPrivate_win.h"

namespace {

// Zero user data, as before WM_NCCREATE or after the destructor has run, yields nullptr.
TForm* FormOf(HWND hwnd) { return reinterpret_cast<TForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Compares the child handle with each control's main window, not its text part; returns nullptr
// when none matches.
TControlImpl* ControlWithId(TFormImpl& impl, HWND child)
{
    for (const auto& control : impl.controls) {
        if (control->Impl().hwnd == child)
            return &control->Impl();
    }
    return nullptr;
}

// Only a button click reaches a user handler, through Application->HandleEvent. Edit and combo
// typing goes to the byte-limit check, and a combo selection updates lastText.
void Command(TForm& form, WORD code, HWND child)
{
    TControlImpl* control = ControlWithId(form.Impl(), child);
    if (control == nullptr)
        return;
    if (control->kind == "TButton" && code == BN_CLICKED) {
        auto* button = static_cast<TButton*>(control->control);
        if (button->OnClick)
            Application->HandleEvent(button->OnClick, button);
        return;
    }
    if ((control->kind == "TEdit" && code == EN_CHANGE) ||
        (control->kind == "TComboBox" && code == CBN_EDITCHANGE)) {
        KeepWithinByteLimit(*control);
        return;
    }
    if (control->kind == "TComboBox" && code == CBN_SELCHANGE) {
        // A picked entry replaces the text; typing after it starts from there.
        const LRESULT picked = SendMessageA(control->hwnd, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL returns a negative value when nothing is selected, which the sign check
        // rejects. The size check skips an index past the stored items: picked 3 with 3 items
        // changes nothing.
        if (picked >= 0 && static_cast<std::size_t>(picked) < control->items.size())
            control->lastText = control->items[static_cast<std::size_t>(picked)];
    }
}

// Coming back to the window puts the focus where it was, or into the first control the first
// time, with an edit field's text selected as when it is entered by Tab.
void Activated(TFormImpl& impl)
{
    // IsWindow rejects a remembered handle whose window has since been destroyed.
    if (impl.lastFocus != nullptr && IsWindow(impl.lastFocus)) {
        SetFocus(impl.lastFocus);
        return;
    }
    // The first control gets the focus only once. After that, with nothing remembered, activation
    // leaves the focus alone.
    if (impl.activatedBefore || impl.focusOrder.empty())
        return;
    impl.activatedBefore = true;
    TControlImpl& first = *impl.focusOrder.front();
    // For an edit the text part is the edit itself; a control without one gets the focus on its
    // own window.
    const HWND target = first.textPart != nullptr ? first.textPart : first.hwnd;
    SetFocus(target);
    if (first.textPart != nullptr)
        SendMessageW(target, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The creation parameter is stored as the form pointer before any later message looks it up;
    // messages that come earlier find no form and get default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    TForm* form = FormOf(hwnd);
    if (form == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    TFormImpl& impl = form->Impl();
    switch (message) {
    case WM_COMMAND:
        Command(*form, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        // On deactivation the focused window is remembered only when it is a child of this form.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(hwnd, focus))
                impl.lastFocus = focus;
        } else {
            Activated(impl);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels and the check box are drawn in the window's colour, the 3-D face.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The brush comes from GetSysColorBrush, so nothing here deletes it.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
        // Closing the main form ends the program; nothing else is asked or saved.
        impl.exitEventsOn = false;
        // The window is hidden, not destroyed; it lasts until the TForm destructor. Once the event
        // loop has ended no further quit is posted.
        ShowWindow(hwnd, SW_HIDE);
        if (Application != nullptr && Application->MainForm() == form && !Application->Ending())
            Application->Terminate();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

std::string FormWindowClass(const std::string& className)
{
    // A class name is registered once; later calls find it and return at once.
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), className.c_str(), &existing))
        return className;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // The background is given as a system colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    RegisterClassExA(&windowClass);
    return className;
}

TForm::TForm(const std::string& layoutName) : impl(std::make_unique<TFormImpl>())
{
    impl->layoutName = layoutName;
}

TForm::~TForm()
{
    // The window goes first, taking its controls; no event may reach a handler meanwhile.
    impl->exitEventsOn = false;
    if (impl->window != nullptr) {
        // With the user data cleared first, FormProc treats messages sent during DestroyWindow as
        // belonging to no form.
        SetWindowLongPtrA(impl->window, GWLP_USERDATA, 0);
        DestroyWindow(impl->window);
    }
    // The font is deleted only after the window that used it is gone.
    if (impl->font != nullptr)
        DeleteObject(impl->font);
}

namespace {

RECT WindowRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

}  // namespace

int TForm::Left() const { return WindowRect(impl->window).left; }
int TForm::Top() const { return WindowRect(impl->window).top; }

void TForm::SetLeft(int left)
{
    // Top() re-reads the current position so that only the left edge moves; SWP_NOSIZE makes the
    // zero size be ignored.
    SetWindowPos(impl->window, nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetTop(int top)
{
    SetWindowPos(impl->window, nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TForm::Caption() const { return WindowText(impl->window); }
bool TForm::Visible() const { return IsWindowVisible(impl->window) != 0; }
// Sent, not posted: FormProc handles WM_CLOSE before Close returns, hiding the window and, for the
// main form, ending the loop.
void TForm::Close() { SendMessageA(impl->window, WM_CLOSE, 0, 0); }

void TForm::PublishField(const std::string& name, std::function<bool(TControl&)> bind)
{
    impl->wiring.fields[name] = std::move(bind);
}

void TForm::PublishHandler(const std::string& name, TNotifyEvent handler)
{
    impl->wiring.handlers[name] = std::move(handler);
}

void TForm::Construct() { BuildForm(*this, *impl, ReadStoredLayout(impl->layoutName)); }

void TForm::Show()
{
    // The system's request to start minimised or maximised applies to the first window shown.
    ShowWindow(impl->window, SW_SHOWDEFAULT);
    UpdateWindow(impl->window);
    SetForegroundWindow(impl->window);
}
