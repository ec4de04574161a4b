// The window as a Japanese user sees it: Qt's own texts in Japanese, one font in menus and
// boxes, the program's icon, box buttons without theme icons and focus marks that show.
#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include "FormSession.h"

namespace {

// Opens a field's context menu as a right click does; the menu belongs to the field.
QMenu* OpenContextMenu(QWidget* field)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &request);
    return field->findChild<QMenu*>();
}

// The captions of a menu's entries, without their shortcuts.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            captions << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return captions;
}

QString RenderedFamily(const QWidget& widget) { return QFontInfo(widget.font()).family(); }

// Whether the picture holds the red of the crop frame in the program's icon.
bool HoldsTheIconsRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 150 && c.green() < 90 && c.blue() < 70)
                return true;
        }
    }
    return false;
}

// The longest run, in any pixel row, of pixels that alternate between dark and light, as a
// dotted line does; text and solid frames give short runs only.
int LongestDottedRun(const QImage& image)
{
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 1; x < image.width(); ++x) {
            const int before = qGray(image.pixel(x - 1, y));
            const int here = qGray(image.pixel(x, y));
            const bool alternates = (before < 110 && here > 170) || (before > 170 && here < 110);
            run = alternates ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A desktop theme's style: icons on the buttons of boxes.
class TIconButtonsStyle : public QProxyStyle {
public:
    TIconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::green);
        return icon == SP_DialogOkButton ? QIcon(pixmap) : QProxyStyle::standardIcon(icon, option, widget);
    }
};

// Puts a desktop theme's style in place for one test; the plain style comes back afterwards.
struct TDesktopThemeStyle {
    TDesktopThemeStyle() { QApplication::setStyle(new TIconButtonsStyle); }
    ~TDesktopThemeStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

}  // namespace

TEST(Look, TheFieldsContextMenusAreJapaneseInTheWindowsFontAndPasteWithinTheLimit)
{
    TFormSession session;
    const QStringList japanese = {
        QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"), QStringLiteral("切り取り(&T)"),
        QStringLiteral("コピー(&C)"),   QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
        QStringLiteral("すべてを選択"),
    };
    auto* suffixText = static_cast<QComboBox*>(TFormSession::Widget(session.form->cbNM))->lineEdit();
    const struct { const char* name; QLineEdit* field; } fields[] = {
        {"an edit field",           static_cast<QLineEdit*>(TFormSession::Widget(session.form->xx))},
        {"a combo box's text part", suffixText},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        f.field->setText(QStringLiteral("1"));
        f.field->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("23456"));
        QMenu* menu = OpenContextMenu(f.field);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(*menu), japanese);
        EXPECT_EQ(RenderedFamily(*menu), RenderedFamily(*session.Window()));

        // The Japanese paste entry is still the one that keeps to the length limit.
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("貼り付け")))
                action->trigger();
        }
        menu->close();
        EXPECT_EQ(f.field->text(), QStringLiteral("1234"));
    }
}

TEST(Look, BoxesSpeakInTheWindowsFontWithoutThemeIconsOnTheirButtons)
{
    const TDesktopThemeStyle desktop;
    TFormSession session;
    const QString windowFamily = RenderedFamily(*session.Window());
    ASSERT_EQ(windowFamily, QStringLiteral("IPAPGothic")) << "the layout's font is not installed";

    struct TBoxLook {
        QString textFamily;
        QString buttonFamily;
        bool buttonHasIcon = true;
        bool carriesTheIcon = false;
    };
    std::vector<TBoxLook> looks;
    TBoxAnswerer answerer;
    answerer.whileOpen = [&looks] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QAbstractButton* ok = box->buttons().first();
        looks.push_back({text != nullptr ? RenderedFamily(*text) : QString(), RenderedFamily(*ok),
                         !ok->icon().isNull(), HoldsTheIconsRed(box->windowIcon().pixmap(32).toImage())});
    };
    session.application->ShowException("ファイル a.jpg は開けません");
    session.application->ShowMessage("対象のJPEGファイルをこのアイコンに重ねることで変換されます");

    ASSERT_EQ(looks.size(), 2u);
    for (const TBoxLook& look : looks) {
        EXPECT_EQ(look.textFamily, windowFamily);
        EXPECT_EQ(look.buttonFamily, windowFamily);
        EXPECT_FALSE(look.buttonHasIcon);
        EXPECT_TRUE(look.carriesTheIcon);
    }
}

TEST(Look, TheWindowCarriesTheProgramsIcon)
{
    TFormSession session;
    const QIcon icon = session.Window()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(HoldsTheIconsRed(icon.pixmap(32).toImage()));
    EXPECT_TRUE(HoldsTheIconsRed(icon.pixmap(16).toImage()));
}

TEST(Look, TheFocusedButtonAndCheckBoxShowADottedRectangle)
{
    TFormSession session;
    const struct { const char* name; const TControl* control; } controls[] = {
        {"the button",    session.form->Button1},
        {"the check box", session.form->chkKOMOJI},
    };
    const int status = session.Run([&] {
        for (const auto& c : controls) {
            SCOPED_TRACE(c.name);
            QWidget* widget = TFormSession::Widget(c.control);
            EXPECT_LT(LongestDottedRun(widget->grab().toImage()), 8) << "before it has the focus";
            widget->setFocus(Qt::MouseFocusReason);
            EXPECT_GE(LongestDottedRun(widget->grab().toImage()), 24) << "with the focus";
        }
        session.form->Close();
    });
    EXPECT_EQ(status, 0);
}
