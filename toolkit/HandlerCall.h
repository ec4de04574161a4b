// The one place where a failure that leaves an event handler is caught.
#pragma once

#include <functional>
#include <string>

#include "TControls.h"

// Runs the handler. A failure that leaves it goes to showFailure with its message (empty for
// one that carries none) and never into the backend's own event code. False after a failure.
bool CallHandler(const TNotifyEvent& handler, TObject* sender,
                 const std::function<void(const std::string& message)>& showFailure);
