#include "TApplication.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMargins>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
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

// Whether a platform named for Qt needs a display that did not answer. Its plugin would only
// fail, and some write their complaints to stderr themselves.
bool NeedsAbsentDisplay(const QByteArray& entry, const TDisplayProbe& display)
{
    const QByteArray name = entry.split(':').first().trimmed();
    if (name.startsWith("xcb"))
        return !display.XAccepts();
    if (name.startsWith("wayland"))
        return !display.WaylandAccepts();
    return false;
}

// Picks the Qt platform before Qt starts. Without a reachable display it is offscreen, whatever
// the environment names (a desktop session's QT_QPA_PLATFORM=xcb is often kept over ssh): Qt
// would abort, or try the named platforms first and leave their complaints on stderr. With a
// display the environment's choice stands as far as its displays answer; the display that
// answered comes after it, and offscreen last, in case Qt still cannot open what answered.
void ChooseQtPlatform(const TDisplayProbe& display)
{
    if (display.Kind() == TDisplayKind::None) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    QList<QByteArray> list;
    for (const QByteArray& entry : qgetenv("QT_QPA_PLATFORM").split(';')) {
        if (!entry.trimmed().isEmpty() && !NeedsAbsentDisplay(entry, display))
            list << entry;
    }
    const QByteArray answered = display.Kind() == TDisplayKind::X11 ? "xcb" : "wayland";
    if (!list.contains(answered))
        list << answered;
    if (!list.contains("offscreen") && !list.contains("minimal"))
        list << "offscreen";
    qputenv("QT_QPA_PLATFORM", list.join(';'));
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

// The frame the window manager put around a shown window; none for a hidden one.
QMargins FrameOf(const QWidget* window)
{
    if (window == nullptr || !window->isVisible())
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// A box whose frame is centred on its screen. Qt places a box without a parent window by a
// guess at the frame (ten pixels wide and forty high), well above and left of the middle; the
// box's frame will be as the main window's.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon icon, const QString& title, const QString& text, const QWidget* mainWindow)
        : QMessageBox(icon, title, text, QMessageBox::Ok), frame(FrameOf(mainWindow))
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Settles the box's size first, and places it as Qt would.
        QMessageBox::showEvent(event);
        if (event->spontaneous() || screen() == nullptr)
            return;
        const QRect area = screen()->availableGeometry();
        const QSize outer = size().grownBy(frame);
        move(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
             area.y() + (area.height() - outer.height()) / 2 + frame.top());
    }

private:
    QMargins frame;
};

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

namespace {

QWidget* MainWindowOf(const TApplicationImpl& impl)
{
    return impl.mainForm != nullptr ? WindowOf(*impl.mainForm) : nullptr;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : impl(std::make_unique<TApplicationImpl>())
{
    if (QCoreApplication::instance() == nullptr) {
        const TDisplayProbe display;
        ChooseQtPlatform(display);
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
    TCentredMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString::fromStdString(text),
                           MainWindowOf(*impl));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::ShowMessage(const std::string& text)
{
    if (!impl->hasDisplay)
        return;
    TCentredMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Title()), QString::fromStdString(text),
                           MainWindowOf(*impl));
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
