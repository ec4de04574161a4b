#include "TApplication.h"

#include <windows.h>

#include <commctrl.h>

#include "Display.h"
#include "ErrorBoxText.h"
#include "FailedFile.h"
#include "ToolkitPrivate_win.h"

struct TApplicationImpl {
    std::vector<std::unique_ptr<TForm>> forms;
    TForm* mainForm = nullptr;
    bool creationFailed = false;
    // Set when the end request is taken from the queue.
    bool ending = false;
};

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : impl(std::make_unique<TApplicationImpl>())
{
    // The tool tip class lives in the common controls.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Application = this;
}

TApplication::~TApplication()
{
    impl->forms.clear();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // The display's colour depth is read once, before any window exists.
    DisplayColorBits();
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form, const std::function<void()>& clearReference)
{
    try {
        form->Construct();
    } catch (...) {
        // Only to clear the reference to the form that never came to be; the failure goes on.
        clearReference();
        throw;
    }
    TForm* created = form.get();
    impl->forms.push_back(std::move(form));
    const bool createdWell = !created->OnCreate || HandleEvent(created->OnCreate, created);
    if (impl->mainForm == nullptr) {
        impl->creationFailed = !createdWell;
        impl->mainForm = created;
    }
}

int TApplication::Run()
{
    if (impl->mainForm != nullptr)
        impl->mainForm->Show();
    // The Unicode loop hands a typed double-byte character over whole, as one WM_CHAR; the
    // ANSI one would split it into two bytes that the controls cannot put together again.
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    impl->ending = true;
    return impl->creationFailed ? 1 : 0;
}

// A posted quit: the loop ends once the messages already waiting are handled.
void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::HasDisplay() const { return true; }
bool TApplication::Ending() const { return impl->ending; }
TForm* TApplication::MainForm() const { return impl->mainForm; }

void TApplication::ShowException(const std::string& message)
{
    const std::string text = ErrorBoxText(message);
    // Only the line names the file; the box shows the message exactly.
    ReportLine(FailureLineText(TakeFailedFile(), text));
    // Owned by the application, not by a window, and modal for all of its windows: it also
    // shows while no window is visible.
    MessageBoxA(nullptr, text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void TApplication::ShowMessage(const std::string& text)
{
    const HWND owner = impl->mainForm != nullptr ? impl->mainForm->Impl().window : nullptr;
    MessageBoxA(owner, text.c_str(), Title().c_str(), MB_OK);
}
