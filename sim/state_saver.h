// Saves the controller's state off the line's loop: the newest state waits
// for the save before it and replaces one still waiting, so a burst of
// changes costs one save, and the loop never waits on the disk.
#pragma once

#include "controller_state.h"
#include "disk_worker.h"
#include "exchange_log.h"

#include <mutex>
#include <optional>
#include <string>

namespace sim {

class StateSaver {
public:
    StateSaver(std::string path, ExchangeLog &log);

    void save(const ControllerState &state);
    // At the end, when waiting costs no answer: waits for the saves asked
    // for, then saves `state` once more when it has `changed` since the
    // last one asked for or the last save failed. False with the reason
    // when that fails.
    bool finish(const ControllerState &state, bool changed, std::string &error);

private:
    void saveWaiting();

    const std::string path_;
    ExchangeLog &log_;
    std::mutex mutex_;
    std::optional<ControllerState> waiting_;
    std::string lastError_;
    // Last, so that it finishes its jobs before the rest goes.
    DiskWorker worker_;
};

}   // namespace sim
