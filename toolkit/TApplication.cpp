// What the application object does alike on every system; the rest is each backend's own.
#include "TApplication.h"

#include <cstdio>

#include "AppTitle.h"
#include "Display.h"
#include "ErrorBoxText.h"
#include "FailedFile.h"
#include "HandlerCall.h"
#include "Process.h"
#include "ToolkitTesting.h"

TApplication* Application = nullptr;

namespace {

std::string& ExeNameOverride()
{
    static std::string path;
    return path;
}

}  // namespace

void SetExeNameForTests(const std::string& path) { ExeNameOverride() = path; }

std::string TApplication::Title() const { return ApplicationTitle(ExeName()); }

std::string TApplication::ExeName() const
{
    return ExeNameOverride().empty() ? ProgramFilePath() : ExeNameOverride();
}

void TApplication::ReportLine(const std::string& text)
{
    std::fputs(ReportLineText(Title(), text).c_str(), stderr);
    std::fflush(stderr);
}

bool TApplication::HandleEvent(const TNotifyEvent& handler, TObject* sender)
{
    return CallHandler(handler, sender, [this](const std::string& message) { ShowException(message); });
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
    if (mainForm == nullptr)
        PrepareForMainForm(*created);
    forms.push_back(std::move(form));
    const bool createdWell = !created->OnCreate || HandleEvent(created->OnCreate, created);
    if (mainForm == nullptr) {
        creationFailed = !createdWell;
        mainForm = created;
    }
}

int TApplication::Run()
{
    if (mainForm != nullptr)
        mainForm->Show();
    RunEventLoop();
    return creationFailed ? 1 : 0;
}

bool TApplication::Ending() const { return ending; }
TForm* TApplication::MainForm() const { return mainForm; }

void TApplication::ShowException(const std::string& message)
{
    const std::string text = ErrorBoxText(message);
    // Only the line names the file; the box shows the message exactly.
    ReportLine(FailureLineText(TakeFailedFile(), text));
    ShowErrorBox(text);
}
