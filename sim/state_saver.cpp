/*
 * Passes states to a disk worker through one mutex-guarded slot; the closing write runs in the
 * caller's own thread.
 */
#include "state_saver.h"

#include "state_file.h"

namespace sim {

StateSaver::StateSaver(std::string path, ExchangeLog &log) : path_(std::move(path)), log_(log) {}

void StateSaver::save(const ControllerState &state)
{
    std::lock_guard lock(mutex_);
    const bool queued = waiting_.has_value();
    waiting_ = state;
    // A filled slot means a posted job has yet to empty it, and that job will take the newer
    // state.
    if (!queued)
        worker_.post([this] { saveWaiting(); });
}

void StateSaver::saveWaiting()
{
    // Copied out under the lock, so the slow write below never holds up save().
    ControllerState state;
    {
        std::lock_guard lock(mutex_);
        if (!waiting_)
            return;
        state = *waiting_;
        waiting_.reset();
    }
    std::string error;
    const bool saved = saveState(path_, state, error);
    if (!saved)
        log_.note(error);
    std::lock_guard lock(mutex_);
    lastError_ = saved ? std::string() : error;
}

bool StateSaver::finish(const ControllerState &state, bool changed, std::string &error)
{
    worker_.drain();
    {
        std::lock_guard lock(mutex_);
        // Each success clears lastError_, so an earlier failure since made good forces no write.
        if (!changed && lastError_.empty())
            return true;
    }
    if (saveState(path_, state, error))
        return true;
    log_.note(error);
    return false;
}

}   // namespace sim
