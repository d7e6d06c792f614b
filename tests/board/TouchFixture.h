#pragma once

#include <string>
#include <vector>

#include "app/MainManager.h"
#include "audio/TestClips.h"
#include "board/BoardFixture.h"
#include "cells/BlockLooks.h"
#include "cells/ConnectedLine.h"
#include "cells/ConnectedLineTemplate.h"
#include "cells/WayPointLine.h"
#include "platform/core/Tween.h"

namespace velmora::testing {

struct TouchScreen {
    std::string name;
    Vec2 size;
    // Whether the application root is there to give the screen ratio.
    bool withMainManager;
    float ratio;
};

inline const TouchScreen kDesignScreen{"Design", {720, 1280}, false, 1.0f};
inline const TouchScreen kLargeScreen{"Large", {1080, 1920}, true, 1.5f};

// A board built for a given screen, whose cells know their screen pixels through the engine's
// camera, with a line holder under it and the "ConnectedLine" template registered.
class TouchFixture : public BoardFixture {
  protected:
    void SetUpScreen(const TouchScreen& screen) {
        BoardFixture::SetUp();
        WriteClip(*resources, "boss_tutu_clear_01");
        RestartWithScreen(screen.size);
        engine->camera().SetScreenSize(screen.size);
        LoadCellResources();
        RegisterConnectedLineTemplate(engine->resources());
        ConnectedLine::linePrefab = nullptr;
        if (screen.withMainManager) {
            main = engine->root().CreateChild("MainManager")->AddComponent<MainManager>();
            // Only its screen fit is wanted: the stage loading of its Start stays off.
            main->SetEnabled(false);
        }
        Node* boardNode = MakeBoard();
        Camera* camera = &engine->camera();
        board->onWorldToScreenPoint = [camera](Vec3 world) { return camera->WorldToScreen(world); };
        holder = boardNode->CreateChild("wayPointLine")->AddComponent<WayPointLine>();
        board->wayPointLine = holder;
    }

    Vec3 ScreenOf(int column, int row) const { return At(column, row)->screenPosition; }
    void Touch(Vec3 screen, TouchPhase phase = TouchPhase::Began) {
        board->TouchAction(screen, phase, 0);
    }
    void Tap(int column, int row) {
        Touch(ScreenOf(column, row));
        Touch(ScreenOf(column, row), TouchPhase::Ended);
    }

    // The lines under the holder that are still running.
    std::vector<ConnectedLine*> Lines() const {
        std::vector<ConnectedLine*> lines;
        for (ConnectedLine* line : holder->node()->GetComponentsInChildren<ConnectedLine>()) {
            if (!line->node()->IsDestroyPending()) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static LineRenderer* MainLine(ConnectedLine* line) {
        return line->node()->GetComponent<LineRenderer>();
    }
    static LineRenderer* Highlight(ConnectedLine* line) {
        return line->node()->Find("sub")->GetComponent<LineRenderer>();
    }

    static bool Hidden(const Block* cell) { return !cell->imageRoot->activeSelf(); }
    static bool LooksPressed(const Block* cell) {
        return cell->background->color.ToBytes() == BlockLooks::kPressedTile;
    }
    static bool Framed(const Block* cell) { return cell->selectEffect->activeSelf(); }
    static bool Shaking(const Block* cell) {
        return TweenService::Current().CountFor(cell->node()) > 0;
    }

    MainManager* main = nullptr;
    WayPointLine* holder = nullptr;
};

}  // namespace velmora::testing
