#pragma once

#include <functional>

namespace velmora {

// The social network's SDK as the game sees it. The desktop has none, so initialising succeeds at
// once; the hide and show notice is raised by whoever embeds the game.
class SocialService {
  public:
    bool IsInitialized() const { return initialized_; }
    // Runs onInitialised(success) when the initialisation has finished.
    void Init(std::function<void(bool success)> onInitialised);
    void ActivateApp();
    bool activated() const { return activated_; }

    // Told whether the service has just shown the game (true) or hidden it (false).
    std::function<void(bool shown)> onGameShown;
    void ReportGameShown(bool shown);

  private:
    bool initialized_ = false;
    bool activated_ = false;
};

}  // namespace velmora
