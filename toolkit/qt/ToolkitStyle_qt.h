// The look the toolkit gives its windows over the style Qt picked for the desktop.
#pragma once

#include <QProxyStyle>

// Focus marks on buttons and check boxes are a dotted rectangle around the caption, shown
// whenever they hold the focus, as on the program's home platform; buttons of message boxes
// carry no icon of the desktop theme.
class TToolkitStyle : public QProxyStyle {
public:
    // Takes the base style over.
    explicit TToolkitStyle(QStyle* base);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// Puts the toolkit's style over the application's current one; once is enough.
void InstallToolkitStyle();
