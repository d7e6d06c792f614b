#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace velmora {

Behaviour::~Behaviour() {
    StopAllSequences();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    const std::uint64_t id = Scheduler::NewRootId();
    // Listed before its first steps run, so that a stop in those steps finds it. Begin keeps no
    // hold on the list entry once the sequence runs, so new sequences may grow the list meanwhile.
    sequences_.push_back(Running{id, std::move(sequence)});
    sequences_.back().sequence.Begin(id);
    auto found = std::find_if(sequences_.begin(), sequences_.end(),
                              [id](const Running& running) { return running.id == id; });
    if (found != sequences_.end() && found->sequence.done()) {
        sequences_.erase(found);
    }
    return SequenceHandle{id};
}

void Behaviour::StopSequence(SequenceHandle handle) {
    auto found = std::find_if(sequences_.begin(), sequences_.end(),
                              [&](const Running& running) { return running.id == handle.id; });
    if (found == sequences_.end()) {
        return;
    }
    Running stopped = std::move(*found);
    sequences_.erase(found);
    Scheduler* scheduler = Scheduler::TryCurrent();
    if (!scheduler) {
        return;
    }
    scheduler->CancelRoot(stopped.id);
    // A frame that may be on the call stack right now is freed later, when nothing runs.
    if (Scheduler::InsideSequence()) {
        scheduler->Bury(std::move(stopped.sequence));
    }
}

void Behaviour::StopAllSequences() {
    while (!sequences_.empty()) {
        StopSequence(SequenceHandle{sequences_.back().id});
    }
}

bool Behaviour::IsSequenceRunning(SequenceHandle handle) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [&](const Running& running) {
        return running.id == handle.id && !running.sequence.done();
    });
}

void Behaviour::EraseFinishedSequences() {
    std::erase_if(sequences_, [](const Running& running) { return running.sequence.done(); });
}

void Behaviour::RunAwake() {
    if (awoken_) {
        return;
    }
    awoken_ = true;
    Awake();
}

void Behaviour::RunStart() {
    if (started_) {
        return;
    }
    started_ = true;
    Start();
}

void Behaviour::RunEnableChange(bool nowActive) {
    bool shouldBeEnabled = nowActive && enabled();
    if (shouldBeEnabled == enabledNotified_) {
        return;
    }
    enabledNotified_ = shouldBeEnabled;
    if (shouldBeEnabled) {
        OnEnable();
    } else {
        StopAllSequences();
        OnDisable();
    }
}

void Behaviour::OnEnabledChanged() {
    if (awoken_ && node()) {
        RunEnableChange(node()->activeInHierarchy());
    }
}

}  // namespace velmora
