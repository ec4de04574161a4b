/*
 * Turns a stored layout into a hidden window and its controls. BuildForm scales every control's
 * position and size by how large the layout's font renders here. For each control, in layout
 * order, it creates the widget, places it, adds its hint and wires its events. Tab order, field
 * binding, form events and focus-leave watching then run over the finished control list, so they
 * come after the loop.
 */
#include "FormBuilder_qt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ControlWidgets_qt.h"
#include "FocusLeave_qt.h"
#include "TApplication.h"

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QStringList Utf8List(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << Utf8(text);
    return list;
}

QFont FontOf(const TLayoutForm& layout)
{
    QFont font;
    font.setFamilies(Utf8List(layout.fontFamilies));
    font.setPixelSize(layout.fontPixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The ratio between the height the font's characters render at here and the text height the
// layout was made for; every position and size is scaled by it.
double ScaleFor(const QFont& font, int layoutTextHeight)
{
    const int rendered = QFontInfo(font).pixelSize();
    // A font that reports no pixel size, or a layout without a text height, leaves the layout's
    // sizes unchanged.
    if (rendered <= 0 || layoutTextHeight <= 0)
        return 1.0;
    // For example, 15 rendered pixels against a layout height of 12 give a scale of 1.25.
    return static_cast<double>(rendered) / layoutTextHeight;
}

// Rounds halves away from zero: at scale 1.25, 10 becomes 13 and 100 becomes 125.
int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }

void SetUpWindow(QWidget& window, const TLayoutForm& layout, const QFont& font, double scale)
{
    // Title bar with the system menu and the close box; no minimise or maximise box.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(Utf8(layout.caption));
    window.setFont(font);
    QPalette palette = window.palette();
    // The window's background takes the colour that buttons use.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // The client area is fixed at the scaled layout size, so the user cannot resize it; the
    // position below stays unscaled.
    window.setFixedSize(Scaled(layout.clientWidth, scale), Scaled(layout.clientHeight, scale));
    window.move(layout.left, layout.top);
}

std::unique_ptr<TControl> NewControl(const TLayoutControl& entry, QWidget* parent)
{
    auto impl = std::make_unique<TControlImpl>();
    impl->name = entry.name;
    if (entry.kind == "TLabel") {
        QLabel* label = NewLabelWidget(parent);
        label->setText(Utf8(entry.caption));
        impl->widget = label;
        return std::make_unique<TLabel>(std::move(impl));
    }
    if (entry.kind == "TEdit") {
        impl->widget = NewEditWidget(parent, entry.maxLength);
        return std::make_unique<TEdit>(std::move(impl));
    }
    if (entry.kind == "TComboBox") {
        impl->widget = NewComboWidget(parent, entry.maxLength, Utf8List(entry.items));
        return std::make_unique<TComboBox>(std::move(impl));
    }
    if (entry.kind == "TCheckBox") {
        QCheckBox* check = NewCheckWidget(parent);
        check->setText(Utf8(entry.caption));
        impl->widget = check;
        return std::make_unique<TCheckBox>(std::move(impl));
    }
    if (entry.kind == "TButton") {
        QPushButton* button = NewButtonWidget(parent);
        button->setText(Utf8(entry.caption));
        impl->widget = button;
        return std::make_unique<TButton>(std::move(impl));
    }
    // Any kind not handled above stops the build with this error.
    throw std::logic_error("stored layout: control " + entry.name + " has unknown kind " + entry.kind);
}

void Place(QWidget& widget, const TLayoutControl& entry, double scale)
{
    widget.setGeometry(Scaled(entry.left, scale), Scaled(entry.top, scale), Scaled(entry.width, scale),
                       Scaled(entry.height, scale));
    // A label sizes itself to its caption.
    if (entry.autoSize)
        widget.resize(widget.sizeHint());
}

// The button's click runs its OnClick through the application, which shows a failure.
void ConnectClick(TControl& control)
{
    auto* button = dynamic_cast<TButton*>(&control);
    // A button is connected only if its OnClick was already set by WireEvents in BuildForm; a
    // handler set later is never connected.
    if (button == nullptr || !button->OnClick)
        return;
    QObject::connect(static_cast<QAbstractButton*>(WidgetOf(control)), &QAbstractButton::clicked,
                     [button] { Application->HandleEvent(button->OnClick, button); });
}

void SetTabOrder(TFormImpl& impl, const TLayoutForm& layout)
{
    std::vector<std::pair<int, QWidget*>> order;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        // A negative tabOrder, the reading default, keeps a control out of the tab chain. Index i
        // matches in both lists because BuildForm pushes controls in layout order.
        if (layout.controls[i].tabOrder >= 0)
            order.emplace_back(layout.controls[i].tabOrder, WidgetOf(*impl.controls[i]));
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    // The widget with the lowest tab order gets the first focus; there is none when no control has
    // a tab stop.
    impl.firstFocus = order.empty() ? nullptr : order.front().second;
}

}  // namespace

void BuildForm(TForm& form, TFormImpl& impl, const TLayoutForm& layout)
{
    impl.window = std::make_unique<TFormWindow>(form);
    const QFont font = FontOf(layout);
    const double scale = ScaleFor(font, layout.layoutTextHeight);
    SetUpWindow(*impl.window, layout, font, scale);

    for (const TLayoutControl& entry : layout.controls) {
        std::unique_ptr<TControl> control = NewControl(entry, impl.window.get());
        Place(*WidgetOf(*control), entry, scale);
        if (entry.showHint)
            InstallHint(WidgetOf(*control), Utf8(entry.hint));
        // Events are wired before ConnectClick, so the button's OnClick is already set when
        // ConnectClick checks it.
        impl.wiring.WireEvents(*control, entry);
        ConnectClick(*control);
        impl.controls.push_back(std::move(control));
    }
    SetTabOrder(impl, layout);
    // Fields are bound once every control exists, so a published field may name any control of the
    // layout.
    impl.wiring.BindFields(impl.controls);
    impl.wiring.WireFormEvents(form, layout);
    // This comes last because the filter walks impl.controls, and the widgets inside them, as they
    // stand now.
    InstallFocusLeaveEvents(impl);
}
