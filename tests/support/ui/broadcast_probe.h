// A view that records the broadcasts its owner receives.
#ifndef TESTS_BROADCAST_PROBE_H
#define TESTS_BROADCAST_PROBE_H

#define Uses_TView
#include <tvision/tv.h>

#include <deque>

class BroadcastProbe : public TView {
public:
    struct Seen {
        ushort command;
        void *info;
    };

    // Without an area it shows nothing, and the mask lets only broadcasts through to it.
    BroadcastProbe() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent &e) override
    {
        // The event is not cleared, so views after this one still get it.
        if (e.what == evBroadcast)
            seen.push_back({e.message.command, e.message.infoPtr});
    }
    // A null info matches any sender's pointer.
    int count(ushort command, void *info = nullptr) const
    {
        int n = 0;
        for (const Seen &s : seen)
            if (s.command == command && (!info || s.info == info))
                ++n;
        return n;
    }

    std::deque<Seen> seen;
};

#endif
