/*
 * Tests the logging layer. dealloc strips qualifiers such as "virtual" from a destructor signature
 * and appends "--dealloc". A LogCapture collects lines only while in scope; afterwards output goes
 * back to the sink that was installed before it.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

using foundation::Log;
using foundation::LogCapture;

TEST(LogTest, DeallocLinesNameTheDestructorWithoutQualifiers)
{
    LogCapture log;
    Log::dealloc("virtual LKComicListController::~LKComicListController()");
    Log::dealloc("LKBannerView::~LKBannerView()");
    EXPECT_EQ(log.text(), "LKComicListController::~LKComicListController()--dealloc\n"
                          "LKBannerView::~LKBannerView()--dealloc\n");
}

TEST(LogTest, CaptureEndsWithItsScope)
{
    std::string seen;
    auto previous = Log::setSink([&](const std::string& line) { seen += line; });
    {
        LogCapture inner;
        Log::format("%s %d", "inner", 1);
        EXPECT_TRUE(inner.contains("inner 1"));
    }
    Log::line("outer");
    // Puts back whatever sink was there before this test replaced it.
    Log::setSink(previous);
    EXPECT_EQ(seen, "outer");
}
