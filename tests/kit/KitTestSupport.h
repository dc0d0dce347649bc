#pragma once

#include "support/KeyWindowTestFixture.h"

// Kit tests run on a fresh manual clock with the default 375 x 667 screen and a key window.
using KitTest = testsupport::KeyWindowTestFixture;
