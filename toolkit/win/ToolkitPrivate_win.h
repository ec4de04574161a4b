// What the Win32 toolkit keeps behind its public classes. Private to the toolkit.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FormWiring.h"
#include "Layout.h"
#include "TControls.h"
#include "TForm.h"

struct TControlImpl {
    std::string name;
    std::string kind;   // the layout's kind: TLabel, TEdit, TComboBox, TCheckBox or TButton
    HWND hwnd = nullptr;
    HWND textPart = nullptr;  // where text is typed: the edit itself or a combo box's edit part
    int maxLength = 0;        // bytes of typing; 0: no limit
    std::vector<std::string> items;
    TControl* control = nullptr;
    TForm* form = nullptr;
    // The text as it was before the latest change, to take back typing beyond the limit.
    std::string lastText;
    bool settingText = false;
};

struct TFormImpl {
    std::string layoutName;
    TFormWiring wiring;
    std::vector<std::unique_ptr<TControl>> controls;
    std::vector<TControlImpl*> focusOrder;
    HWND window = nullptr;
    HFONT font = nullptr;
    HWND toolTip = nullptr;
    HWND lastFocus = nullptr;  // the control that had the focus when the window was left
    bool activatedBefore = false;
    // Off while the window closes or goes away, so that no focus-leave event comes then.
    bool exitEventsOn = true;
};

// The window class of forms of that class name, registered on first use (TForm_win.cpp).
std::string FormWindowClass(const std::string& className);

// Builds the window and its controls from the layout (FormBuilder_win.cpp).
void BuildForm(TForm& form, TFormImpl& impl, const TLayoutForm& layout);

// Gives a control the keyboard behaviour of the window: Tab order, OnExit, the byte limit and
// the list completion (ControlInput_win.cpp).
void InstallControlInput(TControlImpl& control);

// The control of the form that a window belongs to: the control itself or one of its parts.
TControlImpl* ControlOfWindow(TFormImpl& form, HWND hwnd);

// Moves the focus along the focus order, wrapping at the ends, as the keyboard does.
void MoveFocus(TFormImpl& form, TControlImpl& from, bool forward);

// Takes back a change that typed or pasted the text beyond the byte limit.
void KeepWithinByteLimit(TControlImpl& control);

std::string WindowText(HWND hwnd);
