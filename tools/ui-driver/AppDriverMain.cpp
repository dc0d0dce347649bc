#include "app/AppDelegate.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/kit/MpvPlayer.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "tools/ui-driver/DriverMain.h"
#include "tools/ui-driver/UiDriver.h"

// The driver against the application itself: it launches as on the phone, from its delegate.
int main(int argc, char** argv)
{
    foundation::Environment::install(std::make_shared<foundation::Environment>());
    // As the app itself does, so that what the driver measures of memory is what the app takes.
    foundation::FreedMemory::mapLargeBlocks();
    return uidriver::runDriverMain(argc, argv, [](uidriver::UiDriver& driver) -> std::shared_ptr<void> {
        // Work of the app's own that runs off the global queue: saving a picture on the photo
        // library's queue, and a video opening on the player's threads.
        driver.addBusyCheck([] { return !kit::PhotoLibrary::shared().isIdle(); });
        driver.addBusyCheck([] { return kit::MpvPlayer::openingCount() > 0; });
        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().launch(delegate);
        return delegate;
    });
}
