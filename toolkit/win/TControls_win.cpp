/*
 * Thin wrappers that read the state of Win32 control windows when asked. Each TControl owns a
 * TControlImpl. Position, size, captions, text and check state are queried from the window on each
 * call; only a combo box's items come from the list kept in the impl. Text that the program sets
 * goes through SetControlText, which raises settingText around the write and then records the text
 * as lastText.
 */
#include "TControls.h"

#include "ToolkitPrivate_win.h"

namespace {

// GetWindowRect gives screen coordinates. Mapping both corners into the parent's client space
// gives a position relative to the parent: a control at screen (300,200), in a parent whose client
// origin is at screen (100,50), reports left 200 and top 150.
RECT ChildRect(const TControlImpl& impl)
{
    RECT rect{};
    GetWindowRect(impl.hwnd, &rect);
    MapWindowPoints(nullptr, GetParent(impl.hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Text set by the program shows whole, bound by no limit, and runs no handler.
void SetControlText(TControlImpl& impl, const std::string& text)
{
    impl.settingText = true;
    SetWindowTextA(impl.textPart, text.c_str());
    impl.settingText = false;
    // lastText is set after the write, so it holds exactly the text the program gave.
    impl.lastText = text;
}

}  // namespace

TControl::TControl(std::unique_ptr<TControlImpl> impl) : impl(std::move(impl)) {}
TControl::~TControl() = default;

const std::string& TControl::Name() const { return impl->name; }
int TControl::Left() const { return ChildRect(*impl).left; }
int TControl::Top() const { return ChildRect(*impl).top; }
// Each call reads the window rectangle twice, once for each edge.
int TControl::Width() const { return ChildRect(*impl).right - ChildRect(*impl).left; }
int TControl::Height() const { return ChildRect(*impl).bottom - ChildRect(*impl).top; }

TLabel::TLabel(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TLabel::Caption() const { return WindowText(Impl().hwnd); }

TEdit::TEdit(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TEdit::Text() const { return WindowText(Impl().textPart); }
void TEdit::SetText(const std::string& text) { SetControlText(Impl(), text); }

TComboBox::TComboBox(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TComboBox::Text() const { return WindowText(Impl().textPart); }
void TComboBox::SetText(const std::string& text) { SetControlText(Impl(), text); }
// A copy of the list kept in the impl; it is not read back from the window.
std::vector<std::string> TComboBox::Items() const { return Impl().items; }

TCheckBox::TCheckBox(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TCheckBox::Caption() const { return WindowText(Impl().hwnd); }
// Only BST_CHECKED counts, so an indeterminate state reads as false.
bool TCheckBox::Checked() const { return SendMessageA(Impl().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked)
{
    SendMessageA(Impl().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TButton::TButton(std::unique_ptr<TControlImpl> impl) : TControl(std::move(impl)) {}
std::string TButton::Caption() const { return WindowText(Impl().hwnd); }
