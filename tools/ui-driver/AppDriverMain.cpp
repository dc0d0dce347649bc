#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "tools/ui-driver/DriverMain.h"

// The driver against the application itself: it launches as on the phone, from its delegate.
int main(int argc, char** argv)
{
    return uidriver::runDriverMain(argc, argv, [](uidriver::UiDriver&) -> std::shared_ptr<void> {
        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().launch(delegate);
        return delegate;
    });
}
