#include "tools/ui-driver/DriverMain.h"
#include "tools/ui-driver/KitDemo.h"

// The driver against the kit demo, until the application provides its own launcher.
int main(int argc, char** argv)
{
    return uidriver::runDriverMain(argc, argv, [](uidriver::UiDriver&) { return uidriver::KitDemo::launch(); });
}
