/*
 * Fills the place, title and gold time labels for a numbered stage or for the daily board. Both
 * use the same labels, so Show and ShowDaily each set again the visibility the other may have
 * changed.
 */
#include "play/StageInfoLabel.h"

#include <string>

#include "catalogue/Stage.h"
#include "catalogue/StageTitles.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/TimeRecordLabel.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void StageInfoLabel::Show(std::int32_t world, std::int32_t stage, const Stage* data) {
    if (place) {
        place->SetTerm("stage_place", {std::to_string(world), std::to_string(stage),
                                       std::to_string(STAGES_PER_WORLD)});
    }
    if (title) {
        const std::string term = StageTitles::Of(engine().files()).StageTerm(world, stage);
        title->node()->SetActive(!term.empty());
        title->SetTerm(term);
    }
    if (goldTime) {
        // ShowDaily may have hidden the whole plate, so it comes back before the time's own node
        // is set.
        ShowGoldPlate(true);
        goldTime->node()->SetActive(data != nullptr);
        if (data) {
            goldTime->text = TimeRecordLabel::FormatTime(static_cast<double>(data->GoldenTime));
        }
    }
}

void StageInfoLabel::ShowDaily(CalendarDay day) {
    if (place) {
        place->SetTerm("daily_place");
    }
    if (title) {
        title->node()->SetActive(true);
        title->SetTerm("daily_date", {day.ToString()});
    }
    ShowGoldPlate(false);
}

void StageInfoLabel::ShowGoldPlate(bool shown) {
    // The plate is the time's parent node; its flag is separate from the time's own, which Show
    // sets by whether there is data.
    if (goldTime && goldTime->node()->parent()) {
        goldTime->node()->parent()->SetActive(shown);
    }
}

}  // namespace velmora
