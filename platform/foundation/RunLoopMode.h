#pragma once

namespace foundation {

// Default-mode timers wait while a scroll view tracks a drag; common-mode timers fire in both.
enum class RunLoopMode { Default, Tracking, Common };

} // namespace foundation
