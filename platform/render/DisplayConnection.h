#pragma once

namespace render {

// The program's connection to the display, made ahead of its window. Connecting (SDL's video
// subsystem: the display's own libraries, the input method, the screen saver's bus) is the slowest
// part of opening a window, and the program does it while its first screen is being made; a
// window host opened while this lives finds the display connected. A failure is left for the
// host's open() to report.
class DisplayConnection {
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool isConnected() const { return m_connected; }

    // What SDL reads when it connects, set before every connection.
    static void setHints();

private:
    bool m_connected = false;
};

} // namespace render
