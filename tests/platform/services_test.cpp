/*
 * Sends analytics events and device requests through static service calls, then checks what they
 * leave behind: text in the test storage, lines in the captured log, or calls recorded by the
 * headless platform.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Files.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/DeviceServices.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;

class ServicesTest : public EngineFixture {};

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEvent) {
    // Created before the events are logged, so that their lines are among those counted below.
    LogCapture log;

    AnalyticsService::LogEvent("level_up", "level", 5);
    AnalyticsService::LogEvent("level_up", "level", 10);

    EXPECT_EQ(Files::ReadText(storage->File("analytics.jsonl")),
              "{\"event\":\"level_up\",\"parameters\":{\"level\":5}}\n"
              "{\"event\":\"level_up\",\"parameters\":{\"level\":10}}\n");
    EXPECT_EQ(log.Lines(LogType::Log).size(), 2u);
}

TEST_F(ServicesTest, AnalyticsThatCannotWriteOnlyWarns) {
    LogCapture log;
    storage->Write("plain", "a file");
    // The storage folder is now the path of a plain file. Nothing can be created inside a file, so
    // the append fails, and that must show up as one warning.
    engine->files().SetStorageFolder(storage->File("plain"));

    AnalyticsService::LogEvent("level_up", "level", 5);

    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
}

TEST_F(ServicesTest, DeviceServicesReachThePlatform) {
    Vibration::Vibrate(*platform, 1);
    EXPECT_TRUE(UriOpener::Open(*platform, "mailto:someone@example.com"));

    EXPECT_THAT(platform->vibrations, ElementsAre(1));
    EXPECT_THAT(platform->openedUrls, ElementsAre("mailto:someone@example.com"));
    EXPECT_EQ(DeviceInfo::Model(*platform), "Desktop");
    EXPECT_EQ(DeviceInfo::OperatingSystem(*platform), "Headless");
}

}  // namespace
}  // namespace velmora::testing
