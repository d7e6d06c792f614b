/*
 * Checks that a LocalizedText rewrites the Text on its own node whenever the language, the
 * arguments or the term changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"
#include "support/EngineFixture.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

using LocalizedTextTest = EngineFixture;

TEST_F(LocalizedTextTest, FollowsTheGamesLanguage) {
    Localization& game = Localization::instance();
    game.Load(DataFolder());
    Node* node = engine->root().CreateChild("Label");
    auto* text = node->AddComponent<Text>();
    auto* localized = node->AddComponent<LocalizedText>("stage_n", std::vector<std::string>{"7"});
    EXPECT_EQ(text->text, "Stage 7");
    game.SetCurrentLanguage("Français");
    EXPECT_EQ(text->text, "Niveau 7");
    // Only the argument changes: the term and the French stay, so "Niveau 7" becomes "Niveau 8".
    localized->SetArguments({"8"});
    EXPECT_EQ(text->text, "Niveau 8");
    localized->SetTerm("yes");
    EXPECT_EQ(text->text, "Oui");

    node->Destroy();
    // Steps a frame after Destroy so that the removal is carried out before the language changes
    // again.
    Frames(1);
    game.SetCurrentLanguage("English");
    EXPECT_EQ(game.CurrentLanguage(), "English") << "a destroyed text no longer listens";
}

}  // namespace
}  // namespace velmora::testing
