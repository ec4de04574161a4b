// How a form built from its stored layout meets its class: the fields and handlers the class
// published by name, bound to the layout's controls and events. Every backend wires the same way;
// a layout and a class that do not fit together throw std::logic_error, which only a broken
// build can cause.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Layout.h"
#include "TControls.h"
#include "TForm.h"

using TPublishedFields = std::map<std::string, std::function<bool(TControl&)>>;
using TPublishedHandlers = std::map<std::string, TNotifyEvent>;

// Sets the control's OnExit, and a button's OnClick, to the handlers the layout names for them.
// The backend raises them.
void WireControlEvents(TControl& control, const TLayoutControl& entry, const TPublishedHandlers& handlers);

// Sets the form's OnCreate to the handler the layout names for it.
void WireFormEvents(TForm& form, const TLayoutForm& layout, const TPublishedHandlers& handlers);

// Fills every published field with the control of its name.
void BindPublishedFields(const TPublishedFields& fields, const std::vector<std::unique_ptr<TControl>>& controls);
