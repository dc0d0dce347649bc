#pragma once

// The application delegate's switch between portrait only and all four orientations, as the
// screens reach it: the delegate implements it, a screen calls set() without knowing the delegate.
class LKRotationSwitch {
public:
    virtual ~LKRotationSwitch() = default;
    virtual bool allowRotation() const = 0;
    virtual void setAllowRotation(bool allow) = 0;

    // Sets the running application delegate's switch; nothing when the delegate has none. When
    // rotation is no longer allowed the interface turns back to portrait on the main queue's next
    // turn (not inside the caller, which may be a screen being released).
    static void set(bool allow);
    // The running delegate's switch, false without one.
    static bool isAllowed();
};
