// When leaving a control raises its OnExit, as every backend decides it.
#pragma once

#include "TControls.h"

// One move of the keyboard focus, as the backend sees it.
struct TFocusMove {
    TControl* left = nullptr;     // the form's control that had the focus, if any
    TControl* entered = nullptr;  // the form's control that receives it, if any
    // False when the focus went away with the whole window (another program, a box, a popup
    // list) or comes back with it.
    bool withinWindow = true;
    // False while the window closes or goes away.
    bool formTakesExitEvents = true;
};

// True when the focus passes within the window from one control of the form to another one,
// and the control it left has an OnExit. The backend then raises it through the application as
// the other control receives the focus, before that one reacts to the key or click that moved
// it.
bool RaisesOnExit(const TFocusMove& move);
