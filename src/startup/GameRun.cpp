#include "startup/GameRun.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/MainManager.h"
#include "debug/Autoplay.h"
#include "debug/PlayTrace.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Localization.h"
#include "play/GameManager.h"
#include "progress/CalendarDay.h"
#include "screens/GameScene.h"
#include "settings/LanguageSetting.h"

namespace velmora {

// Asks for each screenshot in the frame whose time reaches it, before that frame is drawn.
class ScreenshotTimer : public EngineModule {
  public:
    explicit ScreenshotTimer(std::vector<ScreenshotRequest> requests)
        : requests_(std::move(requests)) {
        std::stable_sort(requests_.begin(), requests_.end(),
                         [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    }
    void BeforeInput(Engine& engine) override {
        while (next_ < requests_.size() && engine.clock().Reached(requests_[next_].seconds)) {
            engine.RequestScreenshot(requests_[next_++].path);
        }
    }

    // The ones whose time the run never reached.
    std::vector<ScreenshotRequest> Untaken() const {
        return {requests_.begin() + static_cast<std::ptrdiff_t>(next_), requests_.end()};
    }

  private:
    std::vector<ScreenshotRequest> requests_;
    std::size_t next_ = 0;
};

namespace {

constexpr const char* kAtlasName = "GameAtlas";

std::string LanguageList() {
    std::string list;
    for (const Language& language : Localization::instance().languages()) {
        list += (list.empty() ? "" : ", ") + language.code + " " + language.name;
    }
    return list;
}

}  // namespace

std::string GameRun::SetUp(Engine& engine, const AppOptions& options, const GameFolders& folders,
                           std::vector<ScriptStep> script, PlayTrace* trace) {
    if (options.seed) {
        Random::SetGlobalSeed(*options.seed);
    }
    CalendarDay::SetToday(options.today.empty() ? std::nullopt : CalendarDay::Parse(options.today));
    GameManager::StartOnDailyBoard = options.daily;
    engine.files().SetDataFolder(folders.data);
    engine.files().SetResourceFolder(folders.resources);
    engine.files().SetStorageFolder(folders.storage);
    engine.AddModule(std::make_unique<ScriptPlayer>(std::move(script)));
    auto timer = std::make_unique<ScreenshotTimer>(options.screenshots);
    screenshots_ = timer.get();
    engine.AddModule(std::move(timer));
    if (options.autoplay) {
        engine.AddModule(std::make_unique<Autoplay>());
    }
    LanguageSetting::chosenForRun = !options.language.empty();
    // Without the atlas every tile and button would be invisible: a damaged picture or
    // description stops the start, as a damaged font does.
    if (!engine.resources().LoadAtlas(kAtlasName)) {
        return std::string("the sprite atlas ") + kAtlasName +
               " cannot be loaded (the warning above says why)";
    }
    const GameSceneParts scene = BuildGameScene(engine);
    main_ = scene.root;
    if (trace && scene.stage) {
        trace->FollowStage(*scene.stage);
    }
    // After the scene, whose start would apply the language kept from the options: --lang wins.
    if (!options.language.empty() && !Localization::instance().SelectLanguage(options.language)) {
        return "unknown language " + options.language + " (one of: " + LanguageList() + ")";
    }
    autoplay_ = options.autoplay;
    return {};
}

// A run that was asked for pictures and did not make them all has failed, whatever it showed;
// so has an autoplay run without a stage to play, whatever else went well.
int GameRun::Outcome(const Engine& engine) const {
    std::vector<ScreenshotRequest> untaken =
        screenshots_ ? screenshots_->Untaken() : std::vector<ScreenshotRequest>{};
    for (const ScreenshotRequest& request : untaken) {
        std::cerr << "velmora: the screenshot " << EscapeControlBytes(request.path, false) << " at "
                  << request.seconds << " s was not taken: the run ended at "
                  << engine.clock().unscaledTime() << " s\n";
    }
    if (engine.failedScreenshots() > 0 || !untaken.empty()) {
        return 1;
    }
    if (autoplay_ && (!main_ || main_->catalogue().stages().empty())) {
        std::cerr << "velmora: --autoplay had nothing to play: the stage catalogue is empty\n";
        return 1;
    }
    return 0;
}

}  // namespace velmora
