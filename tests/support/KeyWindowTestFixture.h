#pragma once

#include "platform/ui/Window.h"
#include "support/UiTestFixture.h"

#include <memory>

namespace testsupport {

// A UI test with a key window to put views in.
class KeyWindowTestFixture : public UiTestFixture {
protected:
    void SetUp() override
    {
        UiTestFixture::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        UiTestFixture::TearDown();
    }

    std::shared_ptr<ui::Window> window;
};

} // namespace testsupport
