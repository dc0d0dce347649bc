#pragma once

#include "support/UiTestFixture.h"

// Every UI test starts on a fresh manual clock with the default 375 x 667 screen.
using UiTest = testsupport::UiTestFixture;
