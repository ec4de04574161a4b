#include "TApplication.h"

#include <windows.h>

#include <commctrl.h>

#include "ToolkitPrivate_win.h"

struct TApplicationImpl {};

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : impl(std::make_unique<TApplicationImpl>())
{
    // The tool tip class lives in the common controls.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Application = this;
}

TApplication::~TApplication()
{
    forms.clear();
    Application = nullptr;
}

// Nothing to ready: the boxes speak in the system's own font.
void TApplication::PrepareForMainForm(TForm& /*form*/) {}

void TApplication::RunEventLoop()
{
    // The Unicode loop hands a typed double-byte character over whole, as one WM_CHAR; the
    // ANSI one would split it into two bytes that the controls cannot put together again.
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ending = true;
}

// A posted quit: the loop ends once the messages already waiting are handled.
void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::HasDisplay() const { return true; }

void TApplication::ShowErrorBox(const std::string& text)
{
    // Owned by the application, not by a window, and modal for all of its windows: it also
    // shows while no window is visible.
    MessageBoxA(nullptr, text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void TApplication::ShowMessage(const std::string& text)
{
    const HWND owner = mainForm != nullptr ? mainForm->Impl().window : nullptr;
    MessageBoxA(owner, text.c_str(), Title().c_str(), MB_OK);
}
