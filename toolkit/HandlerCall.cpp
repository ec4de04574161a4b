#include "HandlerCall.h"

#include <exception>

bool CallHandler(const TNotifyEvent& handler, TObject* sender,
                 const std::function<void(const std::string& message)>& showFailure)
{
    // The one catch of the program: every failure that leaves a handler is shown, whatever it
    // is, so that the system's event loop never sees an exception.
    try {
        handler(sender);
        return true;
    } catch (const std::exception& failure) {
        showFailure(failure.what());
    } catch (...) {
        showFailure(std::string());
    }
    return false;
}
