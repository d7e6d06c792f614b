/*
 * Brings the game up and moves it from the intro to the game panel. Awake publishes the instance
 * and prepares frame rate, tweens, sound and language; Start then shows the intro and launches the
 * loading sequence, which fills in the player record and play modes once the stages are read.
 * ShowGamePanel may be called before that and waits for both stages and record. Update refits the
 * panels to a changed screen size and passes the platform what play needs.
 */
#include "app/MainManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "play/DailyBoard.h"
#include "play/GameManager.h"
#include "settings/LanguageSetting.h"

namespace velmora {

namespace {

Ref<MainManager> g_instance;

}  // namespace

MainManager* MainManager::instance() {
    return g_instance.get();
}

Player* MainManager::CurrentPlayer() {
    return PlayerOf(instance());
}

PlayModes* MainManager::CurrentModes() {
    return ModesOf(instance());
}

Player* PlayerOf(MainManager* main) {
    // The cast to const picks the other overload; without it this one would call itself for ever.
    // Dropping const again is sound because the caller's main was not const.
    return const_cast<Player*>(PlayerOf(static_cast<const MainManager*>(main)));
}

const Player* PlayerOf(const MainManager* main) {
    return main && main->Player ? &*main->Player : nullptr;
}

PlayModes* ModesOf(MainManager* main) {
    return main && main->Modes ? &*main->Modes : nullptr;
}

const Stage* MainManager::DailyStage(CalendarDay day) const {
    const auto& layouts = catalogue_.dailyLayouts();
    // Tested for emptiness first, so LayoutOf never has to choose among zero layouts.
    return layouts.empty() ? nullptr : layouts[DailyBoard::LayoutOf(day, layouts.size())].get();
}

void MainManager::Awake() {
    g_instance = this;
    Engine& engine = Engine::Current();
    engine.clock().SetTargetFrameRate(kFrameRate);
    SetResolution(introPanel.get());
    SetResolution(layerPanel.get());
    engine.tweens().Reserve(kReservedTweens, kReservedTweenSequences);
    // The record is not loaded yet, so the callback looks it up at each call and gives default
    // Mutes until then.
    SoundManager::Install(*node(), [self = Ref<MainManager>(this)] {
        const velmora::Player* player = PlayerOf(self.get());
        return player ? SoundManager::Mutes{player->MuteBGM, player->MuteSFX}
                      : SoundManager::Mutes{};
    });
    LanguageSetting::Apply();
}

void MainManager::Start() {
    if (introPanel) {
        introPanel->SetActive(true);
    }
    if (gamePanel) {
        gamePanel->SetActive(false);
    }
    StartSequence(LoadEverything());
    InitSocialService();
}

void MainManager::Update() {
    TellPlatformWhatPlayNeeds();
    if (Engine::Current().platform().ScreenSize() == fittedScreen_) {
        return;
    }
    SetResolution(introPanel.get());
    SetResolution(layerPanel.get());
    SetResolution(gamePanel.get());
}

void MainManager::TellPlatformWhatPlayNeeds() {
    Platform& platform = Engine::Current().platform();
    // On the intro the back key has nothing to do: in a browser going back leaves the page.
    const bool inGame = gamePanel && gamePanel->activeInHierarchy();
    // The screen stays on while a stage runs, never on the intro or behind a popup.
    const bool running = inGame && stageRuns && stageRuns();
    // told_ forces the first report: inGame starts out false, the same as toldBackWanted_, so a
    // comparison alone would leave the platform uninformed.
    if (!told_ || inGame != toldBackWanted_) {
        platform.SetBackKeyWanted(inGame);
    }
    if (!told_ || running != toldScreenOn_) {
        platform.SetKeepScreenOn(running);
    }
    told_ = true;
    toldBackWanted_ = inGame;
    toldScreenOn_ = running;
}

void MainManager::OnDestroy() {
    // A later instance may have taken the place of this one in Awake, and must not be cleared.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void MainManager::OnApplicationPause(bool paused) {
    if (!paused) {
        Engine::Current().clock().SetTargetFrameRate(kFrameRate);
    }
}

void MainManager::SetResolution(Node* panel) {
    const Vec2 screen = Engine::Current().platform().ScreenSize();
    // Recorded even when there is no panel to fit, otherwise Update would see a difference and
    // refit on every frame.
    fittedScreen_ = screen;
    RESOLUTION_RATIO = ScreenResolutionRatio(screen);
    if (panel && onFitPanel) {
        onFitPanel(panel, ScreenMatchWidthOrHeight(screen));
    }
}

Sequence MainManager::LoadStageData(std::function<void()> onComplete) {
    return catalogue_.LoadStageData(Engine::Current().files().dataFolder(), std::move(onComplete));
}

Sequence MainManager::LoadEverything() {
    Sequence loading = LoadStageData([this] { OnStageDataLoaded(); });
    co_await loading;
    // A broken map file ends the loading without its completion; the game then starts with the
    // stages read before it rather than waiting for ever.
    if (!stagesLoaded_) {
        // Skipped after a normal completion, since a second run would load the record again over
        // the one in use.
        OnStageDataLoaded();
    }
}

void MainManager::OnStageDataLoaded() {
    stagesLoaded_ = true;
    // The record must be in place before its world and stage are copied to GameManager below.
    Player = velmora::Player::LoadFromDisk();
    Modes = PlayModes::LoadFromDisk();
    GameManager::CurrentWorld = Player->activeWorld;
    GameManager::CurrentStage = Player->stage;
    SoundManager::instance()->PlayBGM(SFX::BGM1);
}

void MainManager::InitSocialService() {
    socialService_.onGameShown = [](bool shown) {
        // Hiding the game stops scaled time; showing it sets the scale to 1, whatever it was
        // before.
        Engine::Current().clock().SetTimeScale(shown ? 1.0 : 0.0);
    };
    if (socialService_.IsInitialized()) {
        socialService_.ActivateApp();
        return;
    }
    socialService_.Init([this](bool success) {
        if (success) {
            socialService_.ActivateApp();
            Log("social service initialised");
        } else {
            LogError("social service failed to initialise");
        }
    });
}

void MainManager::ShowGamePanel() {
    if (IsReady()) {
        RevealGamePanel();
        return;
    }
    // Repeated calls while loading share one waiting sequence; RevealGamePanel resets the flag.
    if (!waitingToShowGamePanel_) {
        waitingToShowGamePanel_ = true;
        StartSequence(ShowGamePanelWhenReady());
    }
}

Sequence MainManager::ShowGamePanelWhenReady() {
    co_await WaitUntil([this] { return IsReady(); });
    RevealGamePanel();
}

void MainManager::RevealGamePanel() {
    waitingToShowGamePanel_ = false;
    // Awake fits only the intro and layer panels, so this one is fitted here before it appears.
    SetResolution(gamePanel.get());
    if (introPanel) {
        introPanel->SetActive(false);
    }
    if (gamePanel) {
        gamePanel->SetActive(true);
    }
}

}  // namespace velmora
