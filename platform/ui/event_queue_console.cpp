/*
 * Connects the dos:: keyboard and pause calls to the framework: a stateless object forwards each
 * one to TEventQueue or TScreen.
 */
#include "platform/ui/event_queue_console.h"

#include <tvision/system.h>

#include "platform/console.h"

namespace {

class EventQueueConsole : public dos::Console {
public:
    bool keyWaiting() override { return TEventQueue::keyWaiting(); }

    dos::Key readKey() override
    {
        const TEvent key = TEventQueue::readKey();
        return {key.keyDown.charScan.charCode, key.keyDown.charScan.scanCode};
    }

    dos::Waited waitKeyOr(int fd, int timeoutMs) override
    {
        switch (TEventQueue::waitForKeyOrFd(fd, timeoutMs)) {
        case TEventQueue::kfKey: return dos::Waited::key;
        case TEventQueue::kfFd: return dos::Waited::device;
        // Whatever is neither a key nor the descriptor counts as a timeout.
        default: return dos::Waited::timeout;
        }
    }

    void showDrawn() override { TScreen::flushScreen(); }
};

// Lives as long as the program, so the pointer given to setConsole() stays valid.
EventQueueConsole theConsole;

} // namespace

void useEventQueueConsole()
{
    dos::setConsole(&theConsole);
}
