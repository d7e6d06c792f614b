/*
 * Builds the stage screen, takes one part away before the first frame and expects the controller
 * to stop with an error that names the part. The order matters: the parts are checked when the
 * controller starts, which happens in that first frame, so a part must go after the builder has
 * run and before any frame passes.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "GameManagerFixture.h"

namespace velmora::testing {
namespace {

// The name must appear in the error text; drop removes the part of that name from a finished
// controller.
struct MissingPart {
    const char* name;
    std::function<void(GameManager&)> drop;
};

class GameManagerWiringTest : public GameManagerFixture,
                              public ::testing::WithParamInterface<MissingPart> {};

// The controller uses what its builder gave it without asking again, so a screen put together
// without a part must say which one when the controller starts, not crash later somewhere else.
TEST_P(GameManagerWiringTest, AMissingPartIsNamedWhenTheControllerStarts) {
    LoadStages(Worlds(1));
    manager = BuildStageScreen(*engine->root().CreateChild("GameScreen"), MainManager::instance(),
                               PopupManager::instance());
    GetParam().drop(*manager);
    try {
        Frames(1);
        FAIL() << "the controller started without its " << GetParam().name;
    } catch (const std::logic_error& error) {
        // Another type of exception is not caught here and fails the test, so the kind of error
        // counts as well as its text.
        EXPECT_NE(std::string(error.what()).find(GetParam().name), std::string::npos)
            << error.what();
    }
}

// For the menus a single empty entry is enough to be reported; the list itself is not empty.
INSTANTIATE_TEST_SUITE_P(
    Parts, GameManagerWiringTest,
    ::testing::Values(MissingPart{"host", [](GameManager& m) { m.host = nullptr; }},
                      MissingPart{"board", [](GameManager& m) { m.board = nullptr; }},
                      MissingPart{"touchManager", [](GameManager& m) { m.touchManager = nullptr; }},
                      MissingPart{"timeManager", [](GameManager& m) { m.timeManager = nullptr; }},
                      MissingPart{"hintButton", [](GameManager& m) { m.hintButton = nullptr; }},
                      MissingPart{"teaching", [](GameManager& m) { m.teaching = nullptr; }},
                      MissingPart{"a menu", [](GameManager& m) { m.uiMenus.front() = nullptr; }}),
    [](const ::testing::TestParamInfo<MissingPart>& info) {
        std::string name = info.param.name;
        // Test names may not contain spaces, so "a menu" becomes "amenu".
        std::erase(name, ' ');
        return name;
    });

}  // namespace
}  // namespace velmora::testing
