// The one catch: a failure that leaves a handler reaches the error box with its message.
#include "HandlerCall.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Errors.h"

namespace {

// Takes the place of the error box. The lambda from Recorder captures this, so a TShown must
// outlive every CallHandler call it is passed to.
struct TShown {
    std::vector<std::string> messages;
    std::function<void(const std::string&)> Recorder()
    {
        return [this](const std::string& message) { messages.push_back(message); };
    }
};

// The cases expect true when the handler returns and false when anything leaves it, with exactly
// one message per failure. That message is the exception's text for EConvertError and
// std::runtime_error, and an empty string for a thrown int.
TEST(CallHandler, ShowsTheMessageOfAFailureThatLeavesTheHandler)
{
    const struct {
        const char* name;
        TNotifyEvent handler;
        bool result;
        std::vector<std::string> shown;
    } cases[] = {
        {"no failure", [](TObject*) {}, true, {}},
        {"one of ours", [](TObject*) { throw EConvertError("'abc' は整数ではありません"); }, false,
         {"'abc' は整数ではありません"}},
        {"any standard failure", [](TObject*) { throw std::runtime_error("out of order"); }, false, {"out of order"}},
        {"something that is no exception class", [](TObject*) { throw 42; }, false, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShown shown;
        EXPECT_EQ(CallHandler(c.handler, nullptr, shown.Recorder()), c.result);
        EXPECT_EQ(shown.messages, c.shown);
    }
}

// The sender passed to CallHandler must reach the handler unchanged.
TEST(CallHandler, GivesTheHandlerItsSender)
{
    TObject sender;
    TObject* seen = nullptr;
    TShown shown;
    EXPECT_TRUE(CallHandler([&seen](TObject* s) { seen = s; }, &sender, shown.Recorder()));
    EXPECT_EQ(seen, &sender);
}

}  // namespace
