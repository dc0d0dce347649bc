/*
 * A global-queue task moves the task on to the main run loop rather than copying it.
 */
#include "frame/LKMainQueueHop.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"

void LKMainQueueHop::hop(std::function<void()> task)
{
    foundation::GlobalQueue::shared().async([task = std::move(task)]() mutable {
        foundation::RunLoop::main().post(std::move(task));
    });
}
