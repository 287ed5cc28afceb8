// A thread of its own for what waits on the disk (the log, the state file),
// so that the line's loop answers at line rate however slow the disk is:
// under writeback a write or an fsync may block for seconds.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sim {

class DiskWorker {
public:
    // The thread takes no signal: they are the line loop's.
    DiskWorker();
    // Does what is still queued, then ends the thread.
    ~DiskWorker();
    DiskWorker(const DiskWorker &) = delete;
    DiskWorker &operator=(const DiskWorker &) = delete;

    // Jobs run one at a time, in the order posted.
    void post(std::function<void()> job);
    // Returns once every job posted before it is done.
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}   // namespace sim
