#pragma once

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace testsupport {

// Puts the UI's process-wide state back as a fresh process has it: the main run loop empty
// on a manual clock in the default mode, the default 375 x 667 screen, no application state
// and no first responder. Every fixture that drives views starts from here.
inline void resetUiState()
{
    foundation::RunLoop::main().reset();
    foundation::RunLoop::main().useManualClock();
    foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
    ui::Screen::main().reset();
    ui::Application::shared().reset();
    if (auto first = ui::Responder::firstResponder()) first->resignFirstResponder();
}

// Drops what a UI test left queued or set, so nothing runs into the next test.
inline void clearUiState()
{
    // Background work a test started (a disk-cache read for a cell's picture) must finish before
    // the next test's state is laid, or before the process's statics go away under it.
    foundation::GlobalQueue::shared().waitIdle();
    foundation::RunLoop::main().reset();
    ui::Application::shared().reset();
    ui::Screen::main().reset();
}

// A test of views on a fresh manual clock with the default screen.
class UiTestFixture : public ::testing::Test {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override { clearUiState(); }
    static void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
};

} // namespace testsupport
