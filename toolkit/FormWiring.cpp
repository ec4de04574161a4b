/*
 * Binds a stored layout to what a form publishes. Fields are matched to controls by name, and each
 * event of a control or of the form is looked up among the handlers by handler name. Any name or
 * event that the other side lacks throws std::logic_error.
 */
#include "FormWiring.h"

#include <algorithm>
#include <stdexcept>

const TNotifyEvent& TFormWiring::HandlerNamed(const std::string& name) const
{
    const auto found = handlers.find(name);
    if (found == handlers.end())
        throw std::logic_error("stored layout: handler " + name + " is not published");
    return found->second;
}

void TFormWiring::WireEvents(TControl& control, const TLayoutControl& entry) const
{
    for (const auto& [event, handler] : entry.events) {
        if (event == "OnExit") {
            control.OnExit = HandlerNamed(handler);
            continue;
        }
        // Only buttons take OnClick; any other event, or OnClick on another kind of control, is
        // rejected.
        auto* button = dynamic_cast<TButton*>(&control);
        if (event != "OnClick" || button == nullptr)
            throw std::logic_error("stored layout: " + entry.name + " has no event " + event);
        button->OnClick = HandlerNamed(handler);
    }
}

void TFormWiring::WireFormEvents(TForm& form, const TLayoutForm& layout) const
{
    for (const auto& [event, handler] : layout.events) {
        if (event != "OnCreate")
            throw std::logic_error("stored layout: the form has no event " + event);
        form.OnCreate = HandlerNamed(handler);
    }
}

void TFormWiring::BindFields(const std::vector<std::unique_ptr<TControl>>& controls) const
{
    for (const auto& [name, bind] : fields) {
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [&name = name](const auto& c) { return c->Name() == name; });
        // A false result from bind means the control is not of the field's published kind.
        if (control == controls.end() || !bind(**control))
            throw std::logic_error("stored layout: no control " + name + " of the published kind");
    }
}
