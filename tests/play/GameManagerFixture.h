#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/services/Localization.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "play/StageInfoLabel.h"
#include "play/TimeManager.h"
#include "play/TimeRecordLabel.h"
#include "play/TouchManager.h"
#include "popups/BasePopup.h"
#include "popups/PopupManager.h"
#include "popups/PopupTestKit.h"
#include "popups/QuitPopup.h"
#include "popups/StageClear.h"
#include "screens/GameScreenBuilder.h"
#include "screens/PopupLayer.h"
#include "support/EngineFixture.h"
#include "support/TextLines.h"

namespace velmora::testing {

// A stage of two pairs of pictures on a 2 x 2 area, open on every side.
inline nlohmann::json TinyStage(const char* colorPreset = nullptr) {
    nlohmann::json stage = {{"X", 2},
                            {"Y", 2},
                            {"Difficulty", 1},
                            {"GoldenTime", 30},
                            {"Map", {{0, 0, 0}, {0, 3, 3}, {0, 3, 3}}}};
    if (colorPreset) {
        stage["ColorPreset"] = colorPreset;
    }
    return stage;
}

// The whole stage play as the game puts it together: the application root with its stage
// catalogue and player record, the popup layer (with a stand-in navigator) and the game screen.
class GameManagerFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallUI(*engine);
        Localization::instance().Load(DataFolder());
    }

    // Two worlds of tiny stages by default.
    void LoadStages(const nlohmann::json& records) {
        if (!records.empty()) {
            maps.Write("map.csv.0.txt", records.dump());
        }
        main = StartMainManager(maps.path(), 60);
        ASSERT_TRUE(main->IsReady());
    }
    static nlohmann::json Worlds(int worlds) {
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; i < worlds * STAGES_PER_WORLD; ++i) {
            records.push_back(TinyStage());
        }
        return records;
    }

    // Builds the popup layer and the game screen; the first stage is set up in the next frame.
    void StartScreen(int world = 1, int stage = 1) {
        popups =
            BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance());
        navigator = AddTestPopup(*popups, "StageNavigator");
        popups->stageNavigator = navigator;
        GameManager::CurrentWorld = world;
        GameManager::CurrentStage = stage;
        manager = BuildStageScreen(*engine->root().CreateChild("GameScreen"),
                                   MainManager::instance(), PopupManager::instance());
        Frames(1);
    }

    void StartDefault(int world = 1, int stage = 1) {
        LoadStages(Worlds(2));
        StartScreen(world, stage);
    }

    // The set-up waits one second, then the cells turn over for half a second; the stage clear
    // popup may stand before it for a few seconds.
    void UntilPlaying() {
        for (int frame = 0; frame < 480 && Status() != BoardStatus::Playing; ++frame) {
            Frames(1);
        }
        ASSERT_EQ(Status(), BoardStatus::Playing);
    }

    BoardStatus Status() const { return manager->currentBoardStatus; }
    Board* board() const { return manager->CurrentBoard(); }
    TouchManager* touch() const { return manager->touchManager.get(); }
    TimeManager* timer() const { return manager->timeManager.get(); }
    Player& player() const { return *main->Player; }
    std::string CurrentTimeText() const { return manager->timeRecordLabel->currentText->text; }
    std::string BestTimeText() const { return manager->timeRecordLabel->bestText->text; }

    bool AllFaceDown() const {
        for (const Ref<Block>& cell : board()->clearPossibleBlocks) {
            if (cell && cell->IsFront()) {
                return false;
            }
        }
        return !board()->clearPossibleBlocks.empty();
    }

    int Plays(SFX sfx) const { return PlaysOf(SoundManager::DefaultFilenames()[sfx]); }

    bool ClearPopupOpen() const { return popups->FindPopup<StageClear>() != nullptr; }

    std::vector<nlohmann::json> AnalyticsEvents() const {
        return ReadJsonLines(storage->File("analytics.jsonl"));
    }

    TempFolder maps;
    MainManager* main = nullptr;
    PopupManager* popups = nullptr;
    TestPopup* navigator = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace velmora::testing
