// What a form class publishes for its stored layout, and how every backend binds it: fields
// bound to the layout's controls by name, handlers wired to the layout's events by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Layout.h"
#include "TControls.h"
#include "TForm.h"

struct TFormWiring {
    std::map<std::string, std::function<bool(TControl&)>> fields;
    std::map<std::string, TNotifyEvent> handlers;

    // Each throws std::logic_error when the layout and the published names do not fit
    // together, which only a broken build can cause.

    // Sets the control's OnExit, and a button's OnClick, as the layout entry wires them.
    void WireEvents(TControl& control, const TLayoutControl& entry) const;
    // Sets the form's OnCreate as the layout wires it.
    void WireFormEvents(TForm& form, const TLayoutForm& layout) const;
    // Binds every published field to the control of its name.
    void BindFields(const std::vector<std::unique_ptr<TControl>>& controls) const;

private:
    const TNotifyEvent& HandlerNamed(const std::string& name) const;
};
