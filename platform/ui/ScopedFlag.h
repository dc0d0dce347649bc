#pragma once

namespace ui {

// Keeps a flag set for the length of a scope, so that a layout pass started from inside
// itself (a callback that scrolls or resizes) returns at once instead of recursing.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace ui
