#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace velmora::testing {
namespace {

class LogListenerTest : public ::testing::Test {
  protected:
    void SetUp() override { SetLogToStderr(false); }
    void TearDown() override { SetLogToStderr(true); }
};

// A message repeats what it was given (an option, a file's name): its control bytes must not reach
// a terminal, while its line breaks and tabs keep their place.
TEST_F(LogListenerTest, ControlBytesReachEveryoneEscaped) {
    std::vector<std::string> heard;
    const int id = AddLogListener(
        [&heard](const std::string& text, const std::string&, LogType) { heard.push_back(text); });
    LogWarning(std::string("fr\x1b[31m\r\x7f\0end\n\tnext", 19));
    RemoveLogListener(id);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "fr\\x1b[31m\\x0d\\x7f\\x00end\n\tnext");
    EXPECT_EQ(EscapeControlBytes("a\nb\tc", false), "a\\x0ab\\x09c");
}

// A listener's owner removes it and then frees what it captured: a call still running on another
// thread would use freed memory.
TEST_F(LogListenerTest, RemovalWaitsForACallRunningOnAnotherThread) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const int id = AddLogListener([&](const std::string&, const std::string&, LogType) {
        entered.set_value();
        released.wait();
    });
    std::thread logger([] { Log("from another thread"); });
    entered.get_future().wait();

    std::atomic<bool> removed{false};
    std::thread remover([&] {
        RemoveLogListener(id);
        removed = true;
    });
    // Without the wait, removal returns at once; with it, it cannot return before the release.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed);
    release.set_value();
    remover.join();
    logger.join();
    EXPECT_TRUE(removed);
}

TEST_F(LogListenerTest, AListenerMayLogAndRemoveItselfOrALaterListener) {
    std::vector<std::string> heard;
    int later = 0;
    int first = 0;
    first = AddLogListener([&](const std::string& text, const std::string&, LogType) {
        heard.push_back("first: " + text);
        if (text == "go") {
            RemoveLogListener(later);
            RemoveLogListener(first);
            Log("inside");
        }
    });
    later = AddLogListener([&](const std::string& text, const std::string&, LogType) {
        heard.push_back("later: " + text);
    });
    Log("go");
    Log("after");
    EXPECT_EQ(heard, std::vector<std::string>{"first: go"});
}

// Listeners such as the tests' log capture keep no lock of their own.
TEST_F(LogListenerTest, MessagesFromManyThreadsReachAListenerOneAtATime) {
    std::vector<int> heard;
    const int id = AddLogListener(
        [&](const std::string&, const std::string&, LogType) { heard.push_back(1); });
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t) {
        loggers.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                Log("line");
            }
        });
    }
    for (std::thread& logger : loggers) {
        logger.join();
    }
    RemoveLogListener(id);
    EXPECT_EQ(heard.size(), 2000u);
}

// A tool run inside a test, which has silenced stderr, must not turn it back on when it ends.
TEST_F(LogListenerTest, LoggingToAStreamPutsTheStderrSettingBackAsItWas) {
    for (bool before : {false, true}) {
        SetLogToStderr(before);
        std::ostringstream out;
        {
            LogToStream toStream(out);
            Log("to the stream");
        }
        EXPECT_EQ(out.str(), "to the stream\n");
        EXPECT_EQ(SetLogToStderr(false), before) << "stderr was " << (before ? "on" : "off");
    }
}

}  // namespace
}  // namespace velmora::testing
