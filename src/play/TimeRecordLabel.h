#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace velmora {

class Node;
class Text;

// Shows a stage's best time and the current time as minutes and seconds.
class TimeRecordLabel : public Behaviour {
  public:
    static constexpr double kLongestShown = 5999.0;

    // "mm:ss" from the time rounded to the millisecond; "99:59+" above 5999 seconds.
    static std::string FormatTime(double seconds);

    void SetBest(double timeRecord, bool isNew);
    void SetCurrent(double timeRecord, bool withAnimation);

    Ref<Text> bestText;
    Ref<Node> bestNew;
    Ref<Text> currentText;

  private:
    Sequence CountUp(double from, double to);
};

}  // namespace velmora
