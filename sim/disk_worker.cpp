/*
 * Runs posted jobs on one thread, first in, first out. post() and the destructor wake run(), which
 * leaves its loop only when stopping with an empty queue; drain() waits until the queue is empty
 * and no job is under way.
 */
#include "disk_worker.h"

#include <csignal>
#include <pthread.h>

namespace sim {

DiskWorker::DiskWorker()
{
    // A new thread inherits its creator's signal mask, so signals are blocked around the start and
    // the old mask restored after.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

DiskWorker::~DiskWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void DiskWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

void DiskWorker::drain()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DiskWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Stands for the job already off the queue; without it drain() would return too early.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            done_.notify_all();
    }
}

}   // namespace sim
