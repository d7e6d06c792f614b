#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "catalogue/StageCatalogue.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/services/SocialService.h"
#include "progress/PlayModes.h"
#include "progress/Player.h"

namespace velmora {

class Node;

// The application root: starts the game, owns the stage catalogue and the player record, and holds
// the intro, game and popup panels.
class MainManager : public Behaviour {
  public:
    static MainManager* instance();
    // The running game's player record; null before it is loaded or without a game.
    static velmora::Player* CurrentPlayer();
    // The running game's relaxed switch and daily results; null before they are loaded (with the
    // player record) or without a game.
    static PlayModes* CurrentModes();

    Ref<Node> introPanel;
    Ref<Node> gamePanel;
    Ref<Node> layerPanel;
    std::optional<velmora::Player> Player;
    std::optional<PlayModes> Modes;
    float RESOLUTION_RATIO = 1.0f;
    // Gives the screen scalers under a panel the match value; set where the UI is put together.
    std::function<void(Node* panel, float match)> onFitPanel;
    // Whether a stage is being played with no popup over it, which keeps the screen on; set where
    // the game is put together. Unset, the screen is left to sleep.
    std::function<bool()> stageRuns;

    void Awake() override;
    void Start() override;
    // A resized window gets the fit of its new size.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void SetResolution(Node* panel);
    // Shows the game panel as soon as the stages and the player record are loaded.
    void ShowGamePanel();
    bool IsReady() const { return stagesLoaded_ && Player.has_value(); }

    Sequence LoadStageData(std::function<void()> onComplete);
    const Stage* GetStage(std::int32_t world, std::int32_t stage) const {
        return catalogue_.GetStage(world, stage);
    }
    const Stage* GetStage(std::int32_t index) const { return catalogue_.GetStage(index); }
    std::int32_t MaxWorld() const { return catalogue_.MaxWorld(); }
    // The layout of that day's daily board; null when the data has no daily layouts.
    const Stage* DailyStage(CalendarDay day) const;
    const StageCatalogue& catalogue() const { return catalogue_; }
    SocialService& socialService() { return socialService_; }

  private:
    static constexpr int kFrameRate = 60;
    static constexpr int kReservedTweens = 300;
    static constexpr int kReservedTweenSequences = 50;

    Sequence LoadEverything();
    Sequence ShowGamePanelWhenReady();
    void OnStageDataLoaded();
    void InitSocialService();
    void RevealGamePanel();
    // Tells the platform, when it changes, whether the back key has a use and whether the screen
    // must stay on.
    void TellPlatformWhatPlayNeeds();

    // The screen size the panels were last fitted to.
    Vec2 fittedScreen_;
    StageCatalogue catalogue_;
    SocialService socialService_;
    bool stagesLoaded_ = false;
    bool waitingToShowGamePanel_ = false;
    bool told_ = false;
    bool toldBackWanted_ = false;
    bool toldScreenOn_ = false;
};

// The player record and the relaxed switch and daily results of main; null before they are
// loaded, or without main.
velmora::Player* PlayerOf(MainManager* main);
const velmora::Player* PlayerOf(const MainManager* main);
PlayModes* ModesOf(MainManager* main);

}  // namespace velmora
