#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

// Kit tests run on a fresh manual clock with the default 375 x 667 screen and a key window.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::RunLoop::main().reset();
        foundation::RunLoop::main().useManualClock();
        foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
        ui::Screen::main().reset();
        ui::Application::shared().reset();
        if (auto first = ui::Responder::firstResponder()) first->resignFirstResponder();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        foundation::RunLoop::main().reset();
        ui::Application::shared().reset();
        ui::Screen::main().reset();
    }
    static void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

    std::shared_ptr<ui::Window> window;
};
