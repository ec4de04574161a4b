#include "ToolkitPrivate_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "FormWiring.h"
#include "TApplication.h"

namespace {

// Child window identifiers start above IDOK and IDCANCEL, so no control is taken for either.
constexpr int kFirstControlId = 100;
// The tool tips' timing: shown after the pointer rests this long, hidden after this long.
constexpr int kToolTipRestMs = 500;
constexpr int kToolTipShowMs = 2500;
// The window: a title bar with the system menu and the close box, a single fixed border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// How much taller than the layout's the controls' text may be made for the underscore to show.
constexpr int kMostPixelsTallerForTheUnderscore = 3;

// The screen's device context with a font selected into it, for measuring that font.
class TFontMeasure {
public:
    explicit TFontMeasure(HFONT font) : dc(GetDC(nullptr)), old(SelectObject(dc, font)) {}
    ~TFontMeasure()
    {
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    TFontMeasure(const TFontMeasure&) = delete;
    TFontMeasure& operator=(const TFontMeasure&) = delete;
    HDC get() const { return dc; }

private:
    HDC dc;
    HGDIOBJ old;
};

struct TFontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TFontDeleter>;

// The layout's face at a character height of that many pixels, in the Japanese character set.
TFontHandle FontOfHeight(const TLayoutForm& layout, int characterHeight)
{
    const std::string face = layout.fontFamilies.empty() ? std::string() : layout.fontFamilies.front();
    return TFontHandle(CreateFontA(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   VARIABLE_PITCH | FF_SWISS, face.c_str()));
}

// Whether the font draws an underscore at all. An outline face can round its one thin stroke
// away to nothing at small heights; the system then draws no pixel of it, and a name's
// separator vanishes from the fields and the list.
bool DrawsUnderscore(HFONT font)
{
    const TFontMeasure measure(font);
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const DWORD bitmapSize = GetGlyphOutlineA(measure.get(), '_', GGO_BITMAP, &metrics, 0, nullptr, &identity);
    return bitmapSize != GDI_ERROR && bitmapSize > 0;
}

// The font the controls draw with: the layout's, or where the system's face for it draws no
// underscore at the layout's height, that face a pixel or two taller, where it does.
TFontHandle ControlFont(const TLayoutForm& layout)
{
    for (int taller = 0; taller <= kMostPixelsTallerForTheUnderscore; ++taller) {
        TFontHandle font = FontOfHeight(layout, layout.fontPixelSize + taller);
        if (font != nullptr && DrawsUnderscore(font.get()))
            return font;
    }
    return FontOfHeight(layout, layout.fontPixelSize);
}

// The ratio between the character height the layout's font renders at here and the text height
// the layout was made for; every position and size is scaled by it.
double ScaleFor(const TLayoutForm& layout)
{
    const TFontHandle font = FontOfHeight(layout, layout.fontPixelSize);
    TEXTMETRICA metrics{};
    GetTextMetricsA(TFontMeasure(font.get()).get(), &metrics);
    const int rendered = metrics.tmHeight - metrics.tmInternalLeading;
    if (rendered <= 0 || layout.layoutTextHeight <= 0)
        return 1.0;
    return static_cast<double>(rendered) / layout.layoutTextHeight;
}

int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }

SIZE TextSize(HFONT font, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint32A(TFontMeasure(font).get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Our narrow text as the system's wide text.
std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    std::wstring wide(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}

struct TChildKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

TChildKind ChildKindOf(const TLayoutControl& entry)
{
    if (entry.kind == "TLabel")
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    if (entry.kind == "TEdit")
        return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    if (entry.kind == "TComboBox")
        return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    if (entry.kind == "TCheckBox")
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    if (entry.kind == "TButton")
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    throw std::logic_error("stored layout: control " + entry.name + " has unknown kind " + entry.kind);
}

std::unique_ptr<TControl> ControlObject(const std::string& kind, std::unique_ptr<TControlImpl> impl)
{
    if (kind == "TLabel")
        return std::make_unique<TLabel>(std::move(impl));
    if (kind == "TEdit")
        return std::make_unique<TEdit>(std::move(impl));
    if (kind == "TComboBox")
        return std::make_unique<TComboBox>(std::move(impl));
    if (kind == "TCheckBox")
        return std::make_unique<TCheckBox>(std::move(impl));
    return std::make_unique<TButton>(std::move(impl));
}

RECT ChildRect(const TLayoutControl& entry, HFONT font, double scale)
{
    RECT rect{Scaled(entry.left, scale), Scaled(entry.top, scale), 0, 0};
    int width = Scaled(entry.width, scale);
    int height = Scaled(entry.height, scale);
    if (entry.autoSize) {  // a label sizes itself to its caption
        const SIZE text = TextSize(font, entry.caption);
        width = text.cx;
        height = text.cy;
    }
    if (entry.kind == "TComboBox")  // the height a drop-down combo box is given holds its list
        height += Scaled(16, scale) * static_cast<int>(std::max<std::size_t>(entry.items.size(), 1)) + 4;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

// A drop-down combo box takes its closed height from its font; its selection field is made as
// tall as the layout's height leaves room for. Systems add their own margin to the height
// asked for, so the box is measured again after each request and the request corrected.
void FitClosedHeight(HWND combo, int height)
{
    LRESULT requested = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 4; ++attempt) {
        RECT rect{};
        GetWindowRect(combo, &rect);
        const int excess = (rect.bottom - rect.top) - height;
        if (excess == 0 || requested <= excess)
            return;
        requested -= excess;
        SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), requested);
    }
}

std::unique_ptr<TControl> NewControl(TForm& form, TFormImpl& impl, const TLayoutControl& entry, int id,
                                     double scale)
{
    const TChildKind kind = ChildKindOf(entry);
    const RECT rect = ChildRect(entry, impl.font, scale);
    // Unicode controls: an ANSI combo box gives its text part an ANSI edit, which cannot put a
    // double-byte character typed as two bytes together again.
    HWND hwnd = CreateWindowExW(kind.exStyle, kind.windowClass, Wide(entry.caption).c_str(),
                                WS_CHILD | WS_VISIBLE | kind.style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, impl.window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
    if (hwnd == nullptr)
        throw std::runtime_error("cannot create control " + entry.name);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(impl.font), FALSE);

    auto control = std::make_unique<TControlImpl>();
    control->name = entry.name;
    control->kind = entry.kind;
    control->hwnd = hwnd;
    control->maxLength = entry.maxLength;
    control->items = entry.items;
    control->form = &form;
    if (entry.kind == "TEdit")
        control->textPart = hwnd;
    if (entry.kind == "TComboBox") {
        FitClosedHeight(hwnd, Scaled(entry.height, scale));
        for (const std::string& item : entry.items)
            SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(hwnd, &info);
        control->textPart = info.hwndItem;
    }
    TControlImpl* raw = control.get();
    std::unique_ptr<TControl> object = ControlObject(entry.kind, std::move(control));
    raw->control = object.get();
    return object;
}

void AddToolTip(TFormImpl& impl, const TControlImpl& control, const std::string& hint)
{
    if (impl.toolTip == nullptr) {
        impl.toolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                       impl.window, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(impl.toolTip, TTM_SETDELAYTIME, TTDT_INITIAL, kToolTipRestMs);
        SendMessageA(impl.toolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, kToolTipShowMs);
        SendMessageA(impl.toolTip, WM_SETFONT, reinterpret_cast<WPARAM>(impl.font), FALSE);
    }
    // The combo box and its text part both show the hint: the pointer may rest on either.
    for (HWND part : {control.hwnd, control.textPart}) {
        if (part == nullptr)
            continue;
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = impl.window;
        tool.uId = reinterpret_cast<UINT_PTR>(part);
        tool.lpszText = const_cast<char*>(hint.c_str());
        SendMessageA(impl.toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void SetFocusOrder(TFormImpl& impl, const TLayoutForm& layout)
{
    std::vector<std::pair<int, TControlImpl*>> order;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].tabOrder >= 0)
            order.emplace_back(layout.controls[i].tabOrder, &impl.controls[i]->Impl());
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order)
        impl.focusOrder.push_back(entry.second);
}

HWND NewFormWindow(TForm& form, const TLayoutForm& layout, double scale)
{
    RECT frame{0, 0, Scaled(layout.clientWidth, scale), Scaled(layout.clientHeight, scale)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    // Exactly at the layout's place: the system is not asked to choose one.
    HWND window = CreateWindowExA(0, FormWindowClass(layout.className).c_str(), layout.caption.c_str(), kWindowStyle,
                                  layout.left, layout.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  &form);
    if (window == nullptr)
        throw std::runtime_error("cannot create window " + layout.name);
    return window;
}

}  // namespace

void BuildForm(TForm& form, TFormImpl& impl, const TLayoutForm& layout)
{
    impl.font = ControlFont(layout).release();
    const double scale = ScaleFor(layout);
    impl.window = NewFormWindow(form, layout, scale);

    int id = kFirstControlId;
    for (const TLayoutControl& entry : layout.controls) {
        std::unique_ptr<TControl> control = NewControl(form, impl, entry, id++, scale);
        // Tool tips are off for the window; a control that switches them on shows its hint.
        if (entry.showHint && !entry.hint.empty())
            AddToolTip(impl, control->Impl(), entry.hint);
        impl.wiring.WireEvents(*control, entry);
        impl.controls.push_back(std::move(control));
    }
    SetFocusOrder(impl, layout);
    for (const auto& control : impl.controls)
        InstallControlInput(control->Impl());
    impl.wiring.BindFields(impl.controls);
    impl.wiring.WireFormEvents(form, layout);
}
