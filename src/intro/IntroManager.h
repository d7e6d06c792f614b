#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace velmora {

class GroupOpacity;
class Image;
class LocalizedText;
class MainManager;
class Node;

// The intro screen: shows the start button a while after the game starts, pulses the ring around
// it, and on the first press fades the button out and hands over to the game panel. A line under
// the mascot says what the player must know before playing: that the map files are still loading,
// that the earlier progress could not be read, or that there is no stage to play.
class IntroManager : public Behaviour {
  public:
    // Carries the GroupOpacity that fades the whole button, ring included.
    Ref<Node> startButton;
    Ref<Image> startButtonOutCircle;
    Ref<LocalizedText> notice;
    // The application root whose loading the notice tells of and which the start button hands
    // the game panel to.
    Ref<MainManager> main;
    float tweenScaleEndValue = 1.5f;
    float tweenFadeEndValue = 0.0f;
    float tweenDuration = 1.0f;
    bool isActiveStartButton = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void EnableStartButton();
    // The start button's action; only the first press counts.
    void ShowGamePanel();

    static constexpr double kStartButtonDelay = 4.5;
    static constexpr float kStartButtonFadeIn = 0.5f;
    static constexpr float kStartButtonFadeOut = 1.0f;

    // The term the notice line shows for the application's state; empty when there is nothing
    // to say.
    static std::string NoticeTerm(const MainManager* main);

  private:
    Sequence EnableStartButtonLater();
    GroupOpacity* StartButtonOpacity() const;
    void StartRingPulse();
    void StopRingPulse();
    void OnStartButtonFadedOut();
};

}  // namespace velmora
