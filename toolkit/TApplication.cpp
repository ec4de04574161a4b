// What the application object does alike on every system; the rest is each backend's own.
#include "TApplication.h"

#include <cstdio>

#include "AppTitle.h"
#include "ErrorBoxText.h"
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
