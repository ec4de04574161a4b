/*
 * Puts the toolkit's control classes over Qt widgets. Each control holds a TControlImpl with its
 * name and a guarded pointer to its widget, and every accessor reaches that widget through As,
 * cast to the Qt class its kind is built on. Strings cross between std::string and QString as
 * UTF-8.
 */
#include "TControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ToolkitPrivate_qt.h"

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

template <class TWidget>
TWidget* As(const TControl& control)
{
    // The cast is unchecked, so the widget made for a control must be of the class its kind
    // expects here.
    return static_cast<TWidget*>(WidgetOf(control));
}

}  // namespace

TControl::TControl(std::unique_ptr<TControlImpl> impl) : impl(std::move(impl)) {}
TControl::~TControl() = default;

const std::string& TControl::Name() const { return impl->name; }
// The position is Qt's, relative to the widget's parent.
int TControl::Left() const { return impl->widget->x(); }
int TControl::Top() const { return impl->widget->y(); }
int TControl::Width() const { return impl->widget->width(); }
int TControl::Height() const { return impl->widget->height(); }

TLabel::TLabel(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TLabel::Caption() const { return As<QLabel>(*this)->text().toStdString(); }

TEdit::TEdit(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TEdit::Text() const { return As<QLineEdit>(*this)->text().toStdString(); }
void TEdit::SetText(const std::string& text) { As<QLineEdit>(*this)->setText(Utf8(text)); }

TComboBox::TComboBox(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TComboBox::Text() const { return As<QComboBox>(*this)->currentText().toStdString(); }
// Only the edit line's text changes; no entry becomes current.
void TComboBox::SetText(const std::string& text) { As<QComboBox>(*this)->setEditText(Utf8(text)); }

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    const QComboBox* combo = As<QComboBox>(*this);
    // Rows are read in order; a combo box with no rows gives an empty vector.
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

TCheckBox::TCheckBox(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
// Check boxes and buttons both read through QAbstractButton, their common base.
std::string TCheckBox::Caption() const { return As<QAbstractButton>(*this)->text().toStdString(); }
bool TCheckBox::Checked() const { return As<QAbstractButton>(*this)->isChecked(); }
void TCheckBox::SetChecked(bool checked) { As<QAbstractButton>(*this)->setChecked(checked); }

TButton::TButton(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TButton::Caption() const { return As<QAbstractButton>(*this)->text().toStdString(); }
