// The controller dialog on the headless application, talking over a real
// pseudo-terminal to the simulator, or to a line nobody answers on, on a
// test clock. The operations run as the dialog's commands; the message
// boxes and key waits they open are answered, in order, by a list of
// answers, each given when its condition holds.
#ifndef TESTS_TRANSFER_FIXTURE_H
#define TESTS_TRANSFER_FIXTURE_H

#define Uses_TProgram
#define Uses_TDeskTop
#define Uses_TEvent
#define Uses_MsgBox
#include <tvision/tv.h>

#include "headless_app.h"
#include "serial_line_fixture.h"
#include "sim_process.h"
#include "top_view.h"

#include <chrono>
#include <memory>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/empty_slot.h"
#include "commands/formcmds.h"
#include "data/master_table.h"
#include "data/record.h"
#include "link/serial_port.h"
#include "link/ui/info_view.h"
#include "link/ui/mikro_dialog.h"
#include "platform/console.h"
#include "platform/ui/event_queue_console.h"

// The screen as it was at one moment.
struct Snapshot {
    std::vector<std::string> rows;      // UTF-8
    std::vector<std::string> bytes;     // code page 852
    std::vector<std::vector<uchar>> attrs;
    bool taken = false;

    std::string text() const
    {
        std::string t;
        for (const std::string &r : rows)
            t += r + "\n";
        return t;
    }
    bool shows(const std::string &utf8) const { return text().find(utf8) != std::string::npos; }
    uchar attr(int x, int y) const { return taken ? attrs.at(y).at(x) : 0; }
    // Columns x .. x+n-1 of row y, in UTF-8.
    std::string at(int x, int y, int n) const;
};

class TransferTest : public HeadlessApp {
protected:
    using Clock = std::chrono::steady_clock;

    struct Answer {
        std::function<bool()> when;
        ushort key;
        Snapshot seen;
    };

    void SetUp() override
    {
        HeadlessApp::SetUp();
        // Keys come from the headless screen's script, as in the program.
        useEventQueueConsole();
        savedError = MsgBoxText::errorText;
        savedConfirm = MsgBoxText::confirmText;
        MsgBoxText::errorText = "Hiba !";
        MsgBoxText::confirmText = " Rendben ";
        drv->onExhausted = [this] { respond(); };
        dialog = createMikroDialog();
        TProgram::deskTop->insert(dialog);
        ASSERT_FALSE(dir.path.empty());
        fillEmptySlots();
        init_read = 1;
        // The tick count carries over from one synchronisation to the next;
        // one left near a resend by an earlier test sends a second sync byte
        // right before a frame, which the controller takes for its start.
    }

    void TearDown() override
    {
        rsRelease();
        sim.stop();
        listener.reset();
        silentLine.reset();
        testClock.reset();
        if (HasFailure())
            std::fprintf(stderr, "simulator log:\n%s\n", sim.log().c_str());
        unsetenv("ORA_COM2");
        EXPECT_EQ(next, answers.size()) << "answers left unused: the operation did not open what was expected";
        TObject::destroy(dialog);
        dialog = nullptr;
        dos::setConsole(nullptr);
        HeadlessApp::TearDown();
        MsgBoxText::errorText = savedError;
        MsgBoxText::confirmText = savedConfirm;
        fillEmptySlots();   // the table as at start-up
        init_read = 0;
    }

    // Starts the simulator with these switches and puts the line on it, both
    // ends at the speed of index `speed`, 8 bits, 1 stop bit, no parity.
    void startSim(std::vector<std::string> switches, int speed = 4)
    {
        static const char *const speeds[] = {"600", "1200", "2400", "4800", "9600"};
        switches.insert(switches.end(), {"--speed", speeds[speed], "--format", "8N1"});
        const std::string why = sim.start(switches);
        ASSERT_EQ(why, "");
        useCom2(sim.pty(), speed);
    }

    // COM2 on a line where nothing ever answers, as with no controller on
    // the cable, 9600 bit/s 8N1, and the program's waits on a test clock, so
    // that its time-outs pass at once. sentOnSilentLine() is what it sent.
    void attachSilentLine()
    {
        attachSteppedLine([](unsigned char, std::size_t) {});
    }
    // The same line with a controller on it that answers in step with the
    // test clock: for a wait far longer than a test may take on the real one.
    void attachSteppedLine(std::function<void(unsigned char, std::size_t)> answer)
    {
        testClock = std::make_unique<TestClock>();
        silentLine = std::make_unique<Pty>();
        ASSERT_FALSE(silentLine->slave.empty());
        listener = std::make_unique<Controller>(*silentLine, *testClock, std::move(answer));
        setenv("ORA_COM2", silentLine->slave.c_str(), 1);
        port(1);
        sebes(4);
        format(0);
        setmodem();
    }
    std::vector<unsigned char> sentOnSilentLine() { return listener->bytes(); }

    // Runs the dialog's command as a button would; returns how long it took.
    double run(ushort command)
    {
        started = Clock::now();
        lastProgress = started;
        TEvent e{};
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = nullptr;
        dialog->handleEvent(e);
        return std::chrono::duration<double>(Clock::now() - started).count();
    }

    // Adds an answer; its index reads what the screen showed when given.
    size_t answer(std::function<bool()> when, ushort key = kbEnter)
    {
        answers.push_back({std::move(when), key, {}});
        return answers.size() - 1;
    }
    // Only a look at the screen once `when` holds: no key, the operation
    // goes on.
    size_t watch(std::function<bool()> when) { return answer(std::move(when), 0); }
    // The progress window once it shows text (UTF-8), looked at only.
    size_t watchWindow(const std::string &text)
    {
        return watch([this, text] { return TheTopView == nullptr && screenNow().find(text) != std::string::npos; });
    }
    // The next message box, answered with key.
    size_t answerBox(ushort key = kbEnter)
    {
        return answer([] { return TheTopView != nullptr; }, key);
    }
    // The progress window once it shows text (UTF-8), outside any box.
    size_t answerWindow(const std::string &text, ushort key = kbEnter)
    {
        return answer([this, text] { return TheTopView == nullptr && screenNow().find(text) != std::string::npos; },
                      key);
    }
    // A key pressed once the simulator has received the byte (hex, "0D")
    // `times` times, outside any box. Bytes are counted wherever the
    // simulator logged them: it may take resent synchronisation bytes for
    // the start of a frame.
    size_t pressWhenReceived(const std::string &byte, int times, ushort key)
    {
        return answer(
            [this, byte, times] {
                if (TheTopView != nullptr)
                    return false;
                int n = 0;
                for (const std::string &f : sim.received())
                    for (size_t i = 0; i + 2 <= f.size(); i += 3)
                        n += f.compare(i, 2, byte) == 0;
                return n >= times;
            },
            key);
    }

    const Snapshot &seen(size_t i) const { return answers.at(i).seen; }

    std::string screenNow()
    {
        TScreen::flushScreen();
        return drv->text();
    }

    // The progress window's place on the screen: centred on the desktop.
    static TPoint windowOrigin()
    {
        const TPoint d = TProgram::deskTop->size;
        return {(d.x - 50) / 2, (d.y - 5) / 2 + TProgram::deskTop->origin.y};
    }

    // Every frame the simulator received, in order.
    std::vector<std::string> received() const { return sim.received(); }
    int countReceived(const std::string &frame) const
    {
        int n = 0;
        for (const std::string &f : sim.received())
            n += f == frame;
        return n;
    }

    mikroDialog *dialog = nullptr;
    TempFolder dir;
    SimProcess sim{dir};
    std::unique_ptr<TestClock> testClock;
    std::unique_ptr<Pty> silentLine;
    std::unique_ptr<Controller> listener;
    std::vector<Answer> answers;
    size_t next = 0;

private:
    void snapshot(Snapshot &s)
    {
        TScreen::flushScreen();
        const TPoint size = {TScreen::screenWidth, TScreen::screenHeight};
        for (int y = 0; y < size.y; ++y) {
            s.rows.push_back(drv->row(y));
            s.bytes.push_back(drv->bytes(y));
            std::vector<uchar> a;
            for (int x = 0; x < size.x; ++x)
                a.push_back(drv->attr(x, y));
            s.attrs.push_back(a);
        }
        s.taken = true;
    }

    void respond()
    {
        if (stalled) {
            drv->key(kbEsc);
            return;
        }
        if (next < answers.size() && answers[next].when()) {
            snapshot(answers[next].seen);
            if (answers[next].key)
                drv->key(answers[next].key);
            ++next;
            lastProgress = Clock::now();
            return;
        }
        // Nothing to give: a keyboard test finds no key. A wait that no
        // answer will end fails the test instead of hanging it.
        if (Clock::now() - lastProgress > std::chrono::seconds(30)) {
            ADD_FAILURE() << "the operation waits and no answer fits; screen:\n" << drv->text();
            stalled = true;
            drv->key(kbEsc);
        }
    }

    Clock::time_point started = Clock::now(), lastProgress = Clock::now();
    bool stalled = false;
    const char *savedError = nullptr, *savedConfirm = nullptr;
};

inline std::string Snapshot::at(int x, int y, int n) const
{
    if (!taken)
        return "(not seen)";
    // Rows are UTF-8: walk characters, not bytes.
    const std::string &r = rows.at(y);
    std::string out;
    int col = 0;
    for (size_t i = 0; i < r.size();) {
        size_t len = 1;
        const unsigned char c = r[i];
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (col >= x && col < x + n)
            out += r.substr(i, len);
        i += len;
        ++col;
    }
    return out;
}

// True when every byte of a logged frame ("01 01") is one of `allowed`.
inline bool onlyBytes(const std::string &frame, std::initializer_list<const char *> allowed)
{
    for (size_t i = 0; i + 2 <= frame.size(); i += 3) {
        bool ok = false;
        for (const char *a : allowed)
            ok = ok || frame.compare(i, 2, a) == 0;
        if (!ok)
            return false;
    }
    return true;
}

// Bytes as the simulator logs them: "02 01 08".
inline std::string hexOf(const unsigned char *b, int n)
{
    std::string s;
    char h[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(h, sizeof h, i ? " %02X" : "%02X", b[i]);
        s += h;
    }
    return s;
}

#endif
