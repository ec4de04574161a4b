// A small form of the tests' own, built by the Win32 toolkit from its stored layout, with an
// application object around it and helpers that drive its controls through window messages.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TApplication.h"
#include "TForm.h"
#include "ToolkitPrivate_win.h"

class TProbeFrm : public TForm {
public:
    TProbeFrm() : TForm("Probe.layout.json")
    {
        Publish("Label1", Label1);
        Publish("first", first);
        Publish("second", second);
        Publish("names", names);
        Publish("check", check);
        Publish("button", button);
        Publish("FormCreate", &TProbeFrm::FormCreate);
        Publish("firstExit", &TProbeFrm::firstExit);
        Publish("secondExit", &TProbeFrm::secondExit);
        Publish("buttonClick", &TProbeFrm::buttonClick);
    }

    TLabel* Label1 = nullptr;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    TComboBox* names = nullptr;
    TCheckBox* check = nullptr;
    TButton* button = nullptr;

    // What the handlers saw, in order: the handler's name and its sender's name.
    std::vector<std::string> events;
    // Runs as the creation event, when set.
    static std::function<void(TProbeFrm&)> onCreate;

    void FormCreate(TObject* /*Sender*/)
    {
        if (onCreate)
            onCreate(*this);
    }
    void firstExit(TObject* Sender) { Record("firstExit", Sender); }
    void secondExit(TObject* Sender) { Record("secondExit", Sender); }
    void buttonClick(TObject* Sender) { Record("buttonClick", Sender); }

private:
    void Record(const std::string& handler, TObject* sender)
    {
        auto* control = dynamic_cast<TControl*>(sender);
        events.push_back(handler + " from " + (control != nullptr ? control->Name() : "?"));
    }
};

inline std::function<void(TProbeFrm&)> TProbeFrm::onCreate;

// Handles what waits in the queue, a few rounds, so that posted and timer messages arrive;
// through the Unicode functions, as the program's own loop does.
inline void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// The application and the probe form, shown and active, as the event loop would show it.
class TProbeSession {
public:
    TProbeSession()
    {
        application = std::make_unique<TApplication>(argc, argv);
        application->Initialize();
        application->CreateForm(form);
        ShowWindow(Window(), SW_SHOW);
        SetForegroundWindow(Window());
        Pump();
    }
    ~TProbeSession()
    {
        application.reset();
        TProbeFrm::onCreate = nullptr;
    }
    TProbeSession(const TProbeSession&) = delete;
    TProbeSession& operator=(const TProbeSession&) = delete;

    HWND Window() const { return form->Impl().window; }
    static HWND Hwnd(const TControl* control) { return control->Impl().hwnd; }
    // Where the control takes typed text: an edit field itself, a combo box's edit part.
    static HWND TextPart(const TControl* control)
    {
        return control->Impl().textPart != nullptr ? control->Impl().textPart : control->Impl().hwnd;
    }
    static bool HasFocus(const TControl* control)
    {
        const HWND focus = GetFocus();
        return focus != nullptr && (focus == Hwnd(control) || IsChild(Hwnd(control), focus));
    }

    // Types the text's bytes as the keyboard does for a window of the ANSI code page: one
    // character message per byte, a double-byte character's lead byte first.
    static void Type(const TControl* control, const std::string& text)
    {
        for (const char c : text)
            SendMessageA(TextPart(control), WM_CHAR, static_cast<unsigned char>(c), 1);
    }

    int argc = 1;
    char name[8] = "probe";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<TApplication> application;
    TProbeFrm* form = nullptr;
};
