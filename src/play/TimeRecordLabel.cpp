/*
 * Turns times into text and writes them to the best and current labels. SetCurrent writes the time
 * at once or starts CountUp, which writes a rising time each frame.
 */
#include "play/TimeRecordLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"

namespace velmora {

std::string TimeRecordLabel::FormatTime(double seconds) {
    // Far beyond the limit the milliseconds would not fit a whole number (1e308 s).
    if (!(seconds <= kLongestShown + 1)) {
        // NaN ends up here too, because the comparison is negated.
        return "99:59+";
    }
    // Negative times become 0. Rounding comes before the split into minutes and seconds, so
    // 59.9996 s gives 60000 ms and "01:00", while 59.9994 s stays "00:59".
    long long milliseconds = std::llround(std::max(0.0, seconds) * 1000.0);
    // The limit applies to the rounded time with its fraction: 5999.4 s is already beyond it.
    if (milliseconds > std::llround(kLongestShown * 1000.0)) {
        return "99:59+";
    }
    const long long wholeSeconds = milliseconds / 1000;
    char text[48];
    std::snprintf(text, sizeof(text), "%02lld:%02lld", wholeSeconds / 60, wholeSeconds % 60);
    return text;
}

void TimeRecordLabel::SetBest(double timeRecord, bool isNew) {
    if (timeRecord < 0) {
        if (bestText) {
            bestText->text = "--:--";
        }
        return;
    }
    if (bestText) {
        bestText->text = FormatTime(timeRecord);
    }
    if (bestNew) {
        bestNew->SetActive(isNew);
    }
}

void TimeRecordLabel::SetCurrent(double timeRecord, bool withAnimation) {
    if (!withAnimation) {
        if (currentText) {
            currentText->text = FormatTime(timeRecord);
        }
        return;
    }
    if (node() && node()->activeInHierarchy()) {
        StartSequence(CountUp(0, timeRecord));
    }
}

Sequence TimeRecordLabel::CountUp(double from, double to) {
    to = std::min(to, kLongestShown);
    double t = 0;
    while (t < 1) {
        // t grows by 2 a second, so a count of any length takes half a second; up to 90, t = 0.5
        // shows "00:45". The clamp makes the last step land exactly on the end.
        t = std::clamp(t + 2 * engine().clock().deltaTime(), 0.0, 1.0);
        if (currentText) {
            currentText->text = FormatTime(from + (to - from) * t);
        }
        co_await NextFrame();
    }
}

}  // namespace velmora
