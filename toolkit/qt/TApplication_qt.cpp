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

#include "DisplayProbe.h"
#include "ToolkitPrivate_qt.h"
#include "ToolkitStyle_qt.h"

namespace {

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

QWidget* MainWindowOf(TForm* mainForm) { return mainForm != nullptr ? WindowOf(*mainForm) : nullptr; }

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

struct TApplicationImpl {
    // The arguments are file names for the program, never options for Qt, so Qt sees only
    // the program's name.
    int qtArgc = 1;
    char* qtArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> ownQtApplication;
    bool hasDisplay = true;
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
    forms.clear();
    QCoreApplication::removeTranslator(&impl->qtTexts);
    Application = nullptr;
}

void TApplication::PrepareForMainForm(TForm& form)
{
    // The boxes and menus of the program speak in the main window's font, also those that the
    // creation event's failure shows; a face of the system's own would mix in other glyphs.
    QApplication::setFont(WindowOf(form)->font());
}

void TApplication::RunEventLoop()
{
    // Without a display nobody can use the window, so the program ends after what is waiting.
    if (!impl->hasDisplay)
        Terminate();
    ending = false;
    QApplication::exec();
}

void TApplication::Terminate()
{
    // Qt closes the windows itself once the request is taken.
    QMetaObject::invokeMethod(
        &impl->endRequests,
        [this] {
            ending = true;
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

bool TApplication::HasDisplay() const { return impl->hasDisplay; }

void TApplication::ShowErrorBox(const std::string& text)
{
    if (!impl->hasDisplay)
        return;
    // Owned by the application, not by a window: it also shows while no window is visible.
    TCentredMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString::fromStdString(text),
                           MainWindowOf(mainForm));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::ShowMessage(const std::string& text)
{
    if (!impl->hasDisplay)
        return;
    TCentredMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Title()), QString::fromStdString(text),
                           MainWindowOf(mainForm));
    // Enter, Esc and the close box all answer the one button.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (mainForm != nullptr)
        box.setScreen(WindowOf(*mainForm)->screen());
    box.exec();
}
