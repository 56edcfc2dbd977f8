/*
 * Checks that the recording host reports success for a URL and a static call, and turns each into
 * one event, in call order, with its arguments as text fields.
 */
#include "ServiceTestSupport.h"
#include "engine/host/Host.h"

using namespace services_test;

TEST(RecordingHost, RecordsUrlsAndHostCalls) {
    EventCapture events;
    engine::RecordingHost host;
    EXPECT_TRUE(host.openUrl("https://example.org/letters"));
    EXPECT_TRUE(host.callStatic("showReview", "()V"));
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].type, "url");
    EXPECT_EQ(EventCapture::text(events.events[0], "address"), "https://example.org/letters");
    EXPECT_EQ(events.events[1].type, "host");
    EXPECT_EQ(EventCapture::text(events.events[1], "call"), "showReview");
    EXPECT_EQ(EventCapture::text(events.events[1], "signature"), "()V");
}
