#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

// Every UI test starts on a fresh manual clock with the default 375 x 667 screen.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::RunLoop::main().reset();
        foundation::RunLoop::main().useManualClock();
        foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
        ui::Screen::main().reset();
        ui::Application::shared().reset();
        if (auto first = ui::Responder::firstResponder()) first->resignFirstResponder();
    }
    void TearDown() override
    {
        foundation::RunLoop::main().reset();
        ui::Application::shared().reset();
        ui::Screen::main().reset();
    }
    static void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
};
