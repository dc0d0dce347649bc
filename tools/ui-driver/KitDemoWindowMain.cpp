/*
 * Launches the kit demo, then either draws its key window once into a PNG at scale 2 or opens it
 * in a desktop window host. The desktop path prints the input shortcuts first and runs until the
 * window closes.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/InputRouter.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/KitDemo.h"

#include <cstring>
#include <iostream>

// The kit demo in a desktop window, or with --png=FILE drawn once, headless, into a PNG.
int main(int argc, char** argv)
{
    foundation::RunLoop::main();
    render::HeadlessHost::installSnapshotProvider();
    auto app = uidriver::KitDemo::launch();
    ui::Window* window = ui::Window::keyWindow();
    // Both paths draw the key window, so a launch that made none exits with 1.
    if (!window) return 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) == 0) {
            // Pending run-loop work and layout finish before drawing, so the PNG shows the settled
            // launch screen rather than a half-built one.
            foundation::RunLoop::main().runPending();
            window->layoutIfNeeded();
            std::string error;
            if (!render::HeadlessHost::writePng(*window, argv[i] + 6, 2.0, &error)) {
                std::cerr << error << "\n";
                return 1;
            }
            return 0;
        }
    }
    // The desktop window opens only when no --png argument appears anywhere on the line.
    render::WindowHost host(*window);
    if (!host.open()) {
        std::cerr << host.error() << "\n";
        return 1;
    }
    std::cout << "Shortcuts:\n";
    for (const auto& s : render::InputRouter::shortcuts()) std::cout << "  " << s.keys << ": " << s.action << "\n";
    host.run();
    return 0;
}
