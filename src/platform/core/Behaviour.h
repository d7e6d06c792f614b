#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace velmora {

// A component with a lifecycle: Awake once when it first becomes live and active, Start before its
// first Update, Update every frame while active. It owns the sequences started on it, which stop
// when it is deactivated or destroyed.
class Behaviour : public Component {
  public:
    Behaviour() : Component(Kind::Behaviour) {}
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Engine internals.
    void RunAwake();
    void RunStart();
    void RunEnableChange(bool nowActive);
    void DropFinishedSequences() {
        // Every behaviour, every frame: most run no sequence.
        if (!sequences_.empty()) {
            EraseFinishedSequences();
        }
    }

  protected:
    void OnEnabledChanged() override;

  private:
    void EraseFinishedSequences();

    struct Running {
        std::uint64_t id;
        Sequence sequence;
    };
    std::vector<Running> sequences_;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
};

// The behaviour this component is, or null; no cast searches the class tree.
inline Behaviour* AsBehaviour(Component* component) {
    return component && component->IsBehaviour() ? static_cast<Behaviour*>(component) : nullptr;
}

}  // namespace velmora
