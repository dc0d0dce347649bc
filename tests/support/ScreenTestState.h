#pragma once

#include "data/LKImageURLCache.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/net/URLCache.h"
#include "support/UiTestFixture.h"

namespace testsupport {

// What every test of the app's screens puts back before and after it runs, on top of the UI
// state: default settings, no progress indicator on screen and no URL cache left from the
// test before. Fixtures reset what only their screens touch after this.
inline void resetScreenState()
{
    resetUiState();
    foundation::Settings::shared().reset();
    kit::ProgressHUD::shared()->dismiss();
    net::URLCache::setShared(nullptr);
    LKImageURLCache::resetStandardURLCache();
}

} // namespace testsupport
