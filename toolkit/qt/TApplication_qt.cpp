#include "TApplication.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "AppTitle.h"
#include "Display.h"
#include "DisplayProbe.h"
#include "ErrorBoxText.h"
#include "FailedFile.h"
#include "HandlerCall.h"
#include "Process.h"
#include "ToolkitPrivate_qt.h"
#include "ToolkitStyle_qt.h"
#include "ToolkitTesting.h"

TApplication* Application = nullptr;

namespace {

std::string& ExeNameOverride()
{
    static std::string path;
    return path;
}

// Picks the Qt platform before Qt starts. Without a reachable display it is offscreen, whatever
// the environment names (a desktop session's QT_QPA_PLATFORM=xcb is often kept over ssh): Qt
// would abort, or try the named platforms first and leave their complaints on stderr. With a
// display the environment's choice stands, and Qt's list of platforms to try in turn gets
// offscreen last, in case Qt still cannot open what answered the probe.
void ChooseQtPlatform(TDisplayKind display)
{
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (display == TDisplayKind::None)
        platforms = "offscreen";
    else if (platforms.isEmpty())
        platforms = display == TDisplayKind::X11 ? "xcb" : "wayland";
    const QList<QByteArray> list = platforms.split(';');
    if (!list.contains("offscreen") && !list.contains("minimal"))
        platforms += ";offscreen";
    qputenv("QT_QPA_PLATFORM", platforms);
}

// Qt's own notes and warnings are for developers; the program's stderr carries only its lines.
void KeepQtNotesQuiet(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    std::fputs((message.toStdString() + "\n").c_str(), stderr);
}

// The program's own icon among its resources, as the desktop entry installs it.
const char* const kApplicationIcon = ":/application/icon.svg";

bool IsHeadlessPlatform(const QString& name)
{
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

}  // namespace

void SetExeNameForTests(const std::string& path) { ExeNameOverride() = path; }

struct TApplicationImpl {
    // The arguments are file names for the program, never options for Qt, so Qt sees only
    // the program's name.
    int qtArgc = 1;
    char* qtArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> ownQtApplication;  // before the forms: it outlives them
    std::vector<std::unique_ptr<TForm>> forms;
    TForm* mainForm = nullptr;
    bool hasDisplay = true;
    bool creationFailed = false;
    // Set when the end request is taken: Qt then closes the windows itself.
    bool ending = false;
    // Receives the end requests, so that a request still queued dies with the application.
    QObject endRequests;
    // Qt's own texts (the edit fields' context menus, the boxes' buttons) in Japanese, like
    // every other text of the program, whatever the system's language.
    QTranslator qtTexts;
};

TApplication::TApplication(int& argc, char** argv) : impl(std::make_unique<TApplicationImpl>())
{
    if (QCoreApplication::instance() == nullptr) {
        const TDisplayProbe display;
        ChooseQtPlatform(display.Kind());
        qInstallMessageHandler(KeepQtNotesQuiet);
        impl->qtArgv[0] = argc > 0 ? argv[0] : const_cast<char*>("velmora");
        impl->ownQtApplication = std::make_unique<QApplication>(impl->qtArgc, impl->qtArgv);
        impl->hasDisplay = !IsHeadlessPlatform(QGuiApplication::platformName());
    }
    // The end of the program is the end request alone, made when the main form closes.
    QApplication::setQuitOnLastWindowClosed(false);
    if (impl->qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&impl->qtTexts);
    InstallToolkitStyle();
    // Every window and box of the program carries it, as does the desktop entry.
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kApplicationIcon)));
    Application = this;
}

TApplication::~TApplication()
{
    impl->forms.clear();
    QCoreApplication::removeTranslator(&impl->qtTexts);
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
    // The boxes and menus of the program speak in the main window's font, also those that the
    // creation event's failure shows; a face of the system's own would mix in other glyphs.
    if (impl->mainForm == nullptr)
        QApplication::setFont(WindowOf(*created)->font());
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
    // Without a display nobody can use the window, so the program ends after what is waiting.
    if (!impl->hasDisplay)
        Terminate();
    impl->ending = false;
    QApplication::exec();
    return impl->creationFailed ? 1 : 0;
}

void TApplication::Terminate()
{
    TApplicationImpl* state = impl.get();
    QMetaObject::invokeMethod(
        &impl->endRequests,
        [state] {
            state->ending = true;
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

std::string TApplication::Title() const { return ApplicationTitle(ExeName()); }

std::string TApplication::ExeName() const
{
    return ExeNameOverride().empty() ? ProgramFilePath() : ExeNameOverride();
}

bool TApplication::HasDisplay() const { return impl->hasDisplay; }
bool TApplication::Ending() const { return impl->ending; }
TForm* TApplication::MainForm() const { return impl->mainForm; }

void TApplication::ReportLine(const std::string& text)
{
    std::fputs(ReportLineText(Title(), text).c_str(), stderr);
    std::fflush(stderr);
}

void TApplication::ShowException(const std::string& message)
{
    const std::string text = ErrorBoxText(message);
    // Only the line names the file; the box shows the message exactly.
    ReportLine(FailureLineText(TakeFailedFile(), text));
    if (!impl->hasDisplay)
        return;
    // Owned by the application, not by a window: it also shows while no window is visible.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::ShowMessage(const std::string& text)
{
    if (!impl->hasDisplay)
        return;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Title()), QString::fromStdString(text),
                    QMessageBox::Ok);
    // Enter, Esc and the close box all answer the one button.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (impl->mainForm != nullptr)
        box.setScreen(WindowOf(*impl->mainForm)->screen());
    box.exec();
}

bool TApplication::HandleEvent(const TNotifyEvent& handler, TObject* sender)
{
    return CallHandler(handler, sender, [this](const std::string& message) { ShowException(message); });
}
