#include "ToolkitStyle_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace {

// A one-pixel line of every other pixel, as the home platform draws its focus rectangle.
void DrawDottedRectangle(QPainter& painter, const QRect& r, const QColor& color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::Dense4Pattern));
    painter.setBrushOrigin(r.topLeft());
    painter.drawRect(r.left(), r.top(), r.width(), 1);
    painter.drawRect(r.left(), r.bottom(), r.width(), 1);
    painter.drawRect(r.left(), r.top(), 1, r.height());
    painter.drawRect(r.right(), r.top(), 1, r.height());
    painter.restore();
}

// How far inside a push button's edge its focus rectangle runs, around the caption.
constexpr int kButtonFocusInset = 3;

}  // namespace

TToolkitStyle::TToolkitStyle(QStyle* base) : QProxyStyle(base) {}

int TToolkitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TToolkitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // Qt's own styles draw the mark faintly, or only after the keyboard was used.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        DrawDottedRectangle(*painter, option->rect, option->palette.color(QPalette::WindowText));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TToolkitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Some styles mark a focused push button by its frame's colour alone.
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
        const int inset = kButtonFocusInset;
        DrawDottedRectangle(*painter, option->rect.adjusted(inset, inset, -inset, -inset),
                            option->palette.color(QPalette::ButtonText));
    }
}

void InstallToolkitStyle()
{
    if (dynamic_cast<TToolkitStyle*>(QApplication::style()) != nullptr)
        return;
    // The application owns the new style, and the new style the old one.
    QApplication::setStyle(new TToolkitStyle(QApplication::style()));
}
