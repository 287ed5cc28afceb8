// Sending the 50 programs and reading them back, against the simulator.
#include "transfer_fixture.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include "data/derive.h"
#include "data/saved_programs.h"
#include "platform/keyboard.h"

using namespace rec;

namespace {

using Record = std::array<unsigned char, recordLength>;

// Text-mode attributes, background in the high nibble and foreground in the low one. Both have
// background 7, so only the foreground separates the plain window text from the highlighted text.
constexpr ushort colour1 = 0x70, colour2 = 0x7F;

Record slot3()
{
    // Bytes 0 to 9 are slot number, start day, hour and minute, end day, hour and minute, then
    // bytes 7, 8 and 9. The derived bytes follow: start 1 * 1440 + 8 * 60 + 30 = 1950 = 0x079E,
    // end 1440 + 17 * 60 + 45 = 2505 = 0x09C9, and 0x53 packs byte 9 (5) above byte 8 (3).
    Record r{3, 1, 8, 30, 1, 17, 45, 1, 3, 5};
    deriveControllerBytes(r.data());
    return r;
}

// Friday 12:00 with 30 seconds of timing, weekly twice, output 1.
Record timedSlot20()
{
    // Byte 7 carries the seconds times four plus a value in its two low bits: 30 * 4 + 2 = 122.
    // Start and end are the same minute, so the duration lies in this byte alone.
    Record r{20, 5, 12, 0, 5, 12, 0, 30 * 4 + 2, 2, 1};
    deriveControllerBytes(r.data());
    return r;
}

// Slots count from 1 here, table rows from 0. The result is a copy, so a record taken before a
// transfer can be compared with the table after it.
Record serData(int slot)
{
    Record r;
    std::memcpy(r.data(), SerData[slot - 1], recordLength);
    return r;
}

// The record chooses its own row through its slot number, which must therefore be 1 to 50; a 0
// would write in front of the table.
void putSlot(const Record &r)
{
    std::memcpy(SerData[r[sno] - 1], r.data(), recordLength);
}

class ProgramTransfer : public TransferTest {
protected:
    // The simulator's state: these program frames (18 bytes each, index in
    // byte 0), every other slot all zero.
    void simHolds(const std::vector<std::vector<unsigned char>> &frames)
    {
        // The file has to be complete before the simulator starts from it, so tests call this
        // ahead of startSim. The stream closes on return, which flushes the last line.
        std::ofstream f(sim.statePath());
        f << "ora-sim state 1\nclock-offset 0\n";
        for (const auto &fr : frames) {
            f << "program " << int(fr[0]) << " ";
            for (unsigned char b : fr) {
                char h[3];
                std::snprintf(h, sizeof h, "%02X", b);
                f << h;
            }
            f << "\n";
        }
    }

    // The 18-byte frames received, in order (sync bytes and requests left out).
    std::vector<std::string> framesReceived() const
    {
        std::vector<std::string> out;
        for (const std::string &f : received())
            if (f.size() == 18 * 3 - 1)
                out.push_back(f);
        return out;
    }

    // Where text of the progress window at (x, y) is on the screen.
    static TPoint onScreen(int x, int y)
    {
        // Window coordinates count the frame: (0, 0) is its upper left corner, and text inside
        // starts at 1.
        const TPoint o = windowOrigin();
        return {o.x + x, o.y + y};
    }
    static std::string windowText(const Snapshot &s, int x, int y, int n)
    {
        const TPoint p = onScreen(x, y);
        return s.at(p.x, p.y, n);
    }
    static ushort windowAttr(const Snapshot &s, int x, int y)
    {
        const TPoint p = onScreen(x, y);
        return s.attr(p.x, p.y);
    }
};

TEST_F(ProgramTransfer, SendGoesOutAsFiftyProgramFrames)
{
    startSim({});
    putSlot(slot3());
    const Record before3 = serData(3);
    const size_t question = answerBox();
    // Watches and answers are registered before run(), because the whole transfer happens inside
    // that call. Waiting for five frames as well as "OK" gives a picture from the middle of the
    // send with the state text filled in.
    const size_t progress = watch([this] { return framesReceived().size() >= 5 && screenNow().find("OK") != std::string::npos; });
    run(cmDataallit);

    const Snapshot &q = seen(question);
    EXPECT_TRUE(q.shows("Rendben")) << q.text();
    EXPECT_TRUE(q.shows("A mikrógép beállítási adatai")) << q.text();
    EXPECT_TRUE(q.shows("az adatátküldés miatt elvesznek.")) << q.text();
    EXPECT_TRUE(q.shows("Folytassam ?")) << q.text();

    const std::vector<std::string> frames = framesReceived();
    ASSERT_EQ(frames.size(), 50u) << sim.log();
    // The frame is not a plain copy of the record. Byte 0 is the index, 2 for slot 3, and times
    // are BCD, so minute 30 goes out as 0x30 and not 0x1E. The derived bytes from 07 9E on go out
    // unchanged.
    EXPECT_EQ(frames[2], "02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB");
    EXPECT_EQ(frames[6], "06 FF 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(frames[49].substr(0, 5), "31 FF");
    // The connection, then a synchronisation before every frame.
    const std::vector<std::string> rx = received();
    ASSERT_FALSE(rx.empty());
    EXPECT_EQ(rx.front(), "0D");
    EXPECT_EQ(countReceived("01"), 50);
    // The conversion to index and BCD must not be done in the table itself; a second send would
    // then convert converted values.
    EXPECT_EQ(serData(3), before3);
    EXPECT_EQ(init_read, 1);

    // The window as it went: title, slot line with the index 0-49, state.
    const Snapshot &w = seen(progress);
    EXPECT_EQ(windowText(w, 18, 1, 17), "Program átküldés.") << w.text();
    EXPECT_EQ(windowText(w, 15, 3, 7), "program") << w.text();
    EXPECT_EQ(windowText(w, 24, 3, 7), "OK     ") << w.text();
    EXPECT_EQ(windowText(w, 0, 0, 1), "┌");
    EXPECT_EQ(windowAttr(w, 18, 1), colour2);
    EXPECT_EQ(windowAttr(w, 11, 3), colour1);   // the number
    EXPECT_EQ(windowAttr(w, 15, 3), colour2);
    EXPECT_EQ(windowAttr(w, 24, 3), colour2);
    EXPECT_EQ(windowText(w, 6, 2, 21), std::string(21, ' ')) << "the connection line is erased";
    // Which slot is on the screen when the picture is taken depends on timing, so only the form of
    // the number is checked.
    const std::string number = windowText(w, 10, 3, 4);
    EXPECT_TRUE(number[0] == ' ' && number.find('.') != std::string::npos) << number;
}

TEST_F(ProgramTransfer, TableOfStartUpGoesOutAsEmptySlots)
{
    startSim({});
    init_read = 0;   // as at start-up: the table holds the empty slots
    answerBox();
    run(cmDataallit);
    const std::vector<std::string> frames = framesReceived();
    ASSERT_EQ(frames.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        char want[8];
        // Byte 1 of an empty slot goes out as FF, although its record in memory holds day 8.
        // Comparing five characters covers just these first two bytes.
        std::snprintf(want, sizeof want, "%02X FF", i);
        EXPECT_EQ(frames[i].substr(0, 5), want);
    }
    EXPECT_EQ(init_read, 1);
    Record empty5;
    emptySlotRecord(empty5.data(), 5);
    EXPECT_EQ(serData(5), empty5);
}

TEST_F(ProgramTransfer, UnacknowledgedFramesAreReportedBeforeTheWindowCloses)
{
    startSim({"--bad-ack"});
    answerBox();
    bool windowOpen = false;
    // The condition notes the window's state each time it is tested, so the value that remains is
    // from the moment the box was found open. That proves the order: error box first, window
    // closed afterwards.
    const size_t box = answer([this, &windowOpen] {
        windowOpen = dialog->infoView != nullptr;
        return TheTopView != nullptr;
    });
    EXPECT_EQ(dialog->write_prog(), 0);   // all 50 were processed
    EXPECT_TRUE(windowOpen);
    EXPECT_TRUE(seen(box).shows("Hiba !")) << seen(box).text();
    EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
    // A bad acknowledgement neither stops the send nor repeats a frame: exactly one frame per slot
    // goes out, and the error is told once at the end.
    EXPECT_EQ(framesReceived().size(), 50u);
    EXPECT_EQ(init_read, 1);
}

TEST_F(ProgramTransfer, CancelledQuestionSendsNothing)
{
    startSim({});
    putSlot(slot3());
    init_read = 0;
    answerBox(kbEsc);
    run(cmDataallit);
    EXPECT_EQ(init_read, 0);
    EXPECT_EQ(serData(3), slot3());
    // A clock read after it is all the controller gets: a byte sent before
    // would be logged ahead of the read's.
    answerBox();
    run(cmOratolt);
    for (const std::string &f : received())
        EXPECT_EQ(f, "0B") << sim.log();
}

TEST_F(ProgramTransfer, FailedConnectionLeavesTheProgramsAsTheyWere)
{
    attachSilentLine();
    putSlot(slot3());
    // Send: the window tells the time-out and waits for a key.
    answerBox();
    const size_t send = answerWindow("Timeout !!!");
    run(cmDataallit);
    EXPECT_EQ(serData(3), slot3());
    EXPECT_EQ(init_read, 1) << "a wrong port must not wipe the programs being sent";

    const Snapshot &w = seen(send);
    // Lengths are screen columns, not bytes of the UTF-8 literal. The text takes 21 columns from 6
    // to 26, so the time-out text follows directly at 27.
    EXPECT_EQ(windowText(w, 6, 2, 21), "Kapcsolat felvétel...") << w.text();
    EXPECT_EQ(windowText(w, 27, 2, 11), "Timeout !!!");
    EXPECT_EQ(windowText(w, 6, 3, 36), "Ellenőrizze a helyes öszzeköttetést!");
    EXPECT_EQ(windowAttr(w, 6, 2), colour1);
    EXPECT_EQ(windowAttr(w, 27, 2), colour2);
    EXPECT_EQ(dialog->infoView, nullptr);

    // Read: the same, and the table stays.
    answerWindow("Timeout !!!");
    run(cmDatatolt);
    EXPECT_EQ(serData(3), slot3());
    EXPECT_EQ(init_read, 1);
    const std::vector<unsigned char> sent = sentOnSilentLine();
    EXPECT_FALSE(sent.empty());
    // Neither attempt got past the connection: a synchronisation would show as 0x01, and a frame
    // or a read request as other bytes.
    for (unsigned char b : sent)
        EXPECT_EQ(b, 0x0D);
}

TEST_F(ProgramTransfer, LineThatCannotBeUsedIsExplainedInTheWindow)
{
    // In place of the time-out and its hint, the port, its device and why;
    // nothing else is shown after the window.
    struct Case {
        ushort command;
        const char *device, *why;
    } cases[] = {
        {cmDatatolt, "/dev/null", "Ez az eszköz nem soros vonal."},
        {cmDataallit, "/nonexistent/ttyUSB7", "Az eszköz nem található."},
        {cmSEEPROM, "/dev/null", "Ez az eszköz nem soros vonal."},
    };
    putSlot(slot3());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        // The variable is set ahead of port(1), so that selecting the port finds this case's
        // device.
        setenv("ORA_COM2", c.device, 1);
        port(1);
        // Only the two commands that overwrite something in the controller ask first; a read goes
        // straight to the connection.
        if (c.command != cmDatatolt)
            answerBox();   // the question first
        const size_t w = answerWindow(c.why);
        run(c.command);
        const Snapshot &s = seen(w);
        EXPECT_TRUE(s.shows(std::string("COM2: ") + c.device)) << s.text();
        EXPECT_FALSE(s.shows("Timeout")) << s.text();
        EXPECT_FALSE(s.shows("Ellenőrizze")) << s.text();
        EXPECT_EQ(dialog->infoView, nullptr);
        EXPECT_FALSE(rsTakeFailure()) << "told once, in the window";
    }
    EXPECT_EQ(serData(3), slot3());
}

TEST_F(ProgramTransfer, KeyDuringTheConnectionIsAUserStop)
{
    startSim({"--mute"});
    putSlot(slot3());
    answerBox();
    // The mute simulator logs the connection byte without replying, so the program repeats it.
    // Pressing at the second one places the key inside the connection attempt.
    pressWhenReceived("0D", 2, 'x');
    const size_t stop = answerWindow("Felhasználói megállítás");
    run(cmDataallit);
    const Snapshot &w = seen(stop);
    // It covers the last full stop of the connection line.
    EXPECT_EQ(windowText(w, 6, 2, 43), "Kapcsolat felvétel..Felhasználói megállítás") << w.text();
    EXPECT_EQ(dos::kbhit(), 0) << "both keys are taken";
    EXPECT_EQ(serData(3), slot3());
    EXPECT_EQ(init_read, 1);
    EXPECT_EQ(dialog->infoView, nullptr);
}

// A key during the send is a stop, told in the window: where it stopped, and
// that the controller now holds old and new programs; the next key closes it.
TEST_F(ProgramTransfer, KeyDuringTheSendIsAUserStop)
{
    startSim({});
    putSlot(slot3());
    init_read = 0;   // as left by an earlier read of a never-filled table
    answerBox();
    // Pressed while the frames go out: taken by the next wait.
    answer([this] { return TheTopView == nullptr && framesReceived().size() >= 5; }, 'x');
    const size_t stop = answerWindow("Felhasználói megállítás");
    EXPECT_EQ(dialog->write_prog(), -1);
    const Snapshot &w = seen(stop);
    EXPECT_EQ(windowText(w, 26, 2, 23), "Felhasználói megállítás") << w.text();
    EXPECT_EQ(windowText(w, 1, 1, 48), "  A vezérlőben régi és új programok vegyesen.   ") << w.text();
    // The slot line as the stop found it: the frame sent last, or the next.
    EXPECT_EQ(windowText(w, 15, 3, 7), "program") << w.text();
    const int shown = std::atoi(windowText(w, 10, 3, 3).c_str());
    const int sent = int(framesReceived().size());
    EXPECT_TRUE(shown == sent || shown == sent - 1) << shown << " shown, " << sent << " sent";
    EXPECT_LT(sent, 50);
    EXPECT_EQ(init_read, 0);
    EXPECT_EQ(dos::kbhit(), 0) << "both keys are taken";
    EXPECT_EQ(dialog->infoView, nullptr);
}

TEST_F(ProgramTransfer, ReadRebuildsTheRecords)
{
    // Frames as the controller keeps them, with BCD times: slot 3, slot 12 with day 7, slot 9 with
    // status 0 but nonzero start and end, and slot 20, whose byte 7 is the plain number 122 and
    // not BCD.
    simHolds({
        {2, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03, 0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB},
        {11, 7, 0x06, 0x00, 7, 0x22, 0x15, 0, 1, 2, 0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF},
        {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x20, 0x31, 0x00, 0x00, 0x61},
        {19, 5, 0x12, 0x00, 5, 0x12, 0x00, 122, 2, 1, 0x1E, 0xF0, 0x1E, 0xF0, 0x12, 0x1E, 0x25, 0x71},
    });
    startSim({"--bad-start", "4"});
    putSlot(timedSlot20());
    rememberSavedPrograms(SerData);   // as if just saved
    init_read = 0;
    const size_t progress = watchWindow("Program olvasás.");
    run(cmDatatolt);
    EXPECT_TRUE(programsUnsaved(SerData)) << "what the controller gave is in no file";

    // The times are binary again: BCD 0x30 becomes 30 = 0x1E, 0x17 becomes 17 = 0x11 and 0x45
    // becomes 45 = 0x2D.
    const Record want3 = {0x03, 0x01, 0x08, 0x1E, 0x01, 0x11, 0x2D, 0x01, 0x03,
                          0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB};
    EXPECT_EQ(serData(3), want3);
    const Record every = serData(12);
    // Day 7 adds no days to the derived minutes: 6:00 is 360 = 0x0168 and 22:15 is 1335 = 0x0537.
    const Record wantEvery = {12, 0x07, 0x06, 0x00, 0x07, 0x16, 0x0F, 0x00, 0x01,
                              0x02, 0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF};
    EXPECT_EQ(every, wantEvery);
    // Status 0 gives day 8 and cleared times, even though the start and end words hold 16 and 32
    // minutes; those derived bytes are still taken over as received.
    const Record status0 = {9, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x20, 0x31, 0x00, 0x00, 0x61};
    EXPECT_EQ(serData(9), status0);
    Record empty4;
    emptySlotRecord(empty4.data(), 4);
    // 0x3E00 is 15872 minutes, and 15872 / 1440 gives 11 whole days, which is no valid day.
    EXPECT_EQ(serData(4), empty4) << "start 0x3E00 is day 11: an empty slot";
    EXPECT_EQ(serData(20), timedSlot20()) << "a timed program keeps its seconds in byte 7";
    Record zero50 = {50, 8};
    EXPECT_EQ(serData(50), zero50);
    EXPECT_EQ(init_read, 1);

    // One request per slot, 0x80 to 0xB1, after the connection.
    std::vector<std::string> want = {"0D"};
    for (int n = 1; n <= 50; ++n) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X", 0x7F + n);
        want.push_back(h);
    }
    // Comparing the whole log also shows that a read uses no synchronisation byte between requests
    // and asks for no slot twice.
    EXPECT_EQ(received(), want);

    // The window while a slot is being read: the slot number 1-50.
    const Snapshot &w = seen(progress);
    ASSERT_TRUE(w.taken);
    EXPECT_EQ(windowText(w, 18, 1, 16), "Program olvasás.") << w.text();
    EXPECT_EQ(windowText(w, 24, 3, 8), "olvasás ");
    EXPECT_EQ(windowAttr(w, 24, 3), colour2);
    const std::string number = windowText(w, 10, 3, 3);
    EXPECT_TRUE(number == " 1." || number == " 2.") << number;
}

TEST_F(ProgramTransfer, DamagedRepliesAreAskedAgainUpToTheSixth)
{
    struct Case {
        const char *damage;
        bool completes;
    } cases[] = {
        {"2:2,5:3", true},         // five in all: the read ends well
        {"2:2,5:3,9:1", false},    // the sixth, in another slot, ends it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        simHolds({{2, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03, 0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB}});
        startSim({"--bad-slot-crc", c.damage});
        for (int i = 0; i < programCount; ++i)
            emptySlotRecord(SerData[i], i + 1);
        putSlot(timedSlot20());
        const size_t box = c.completes ? 0 : answerBox();
        run(cmDatatolt);
        if (c.completes) {
            EXPECT_EQ(serData(3)[sbeora], 8);
            EXPECT_EQ(serData(20)[sbenap], 8) << "a completed read replaces the table";
            EXPECT_EQ(countReceived("81"), 3);
            EXPECT_EQ(countReceived("84"), 4);
        } else {
            EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
            EXPECT_EQ(serData(20), timedSlot20()) << "a read that ends early leaves the table";
            EXPECT_EQ(serData(3)[sbenap], 8);
            EXPECT_EQ(countReceived("88"), 1);
            EXPECT_EQ(countReceived("89"), 0);
        }
        EXPECT_EQ(init_read, 1);
        rsRelease();
        sim.stop();
        std::remove(sim.statePath().c_str());
    }
}

TEST_F(ProgramTransfer, RepliesOutOfStepEndTheReadWithTheErrorBoxAndLeaveTheTable)
{
    // Slot 5's reply twice: every later one would answer the request before.
    startSim({"--double-reply", "5"});
    putSlot(timedSlot20());
    const size_t box = answerBox();
    run(cmDatatolt);
    EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
    EXPECT_EQ(serData(20), timedSlot20()) << "a read out of step leaves the table";
    EXPECT_EQ(init_read, 1);
}

TEST_F(ProgramTransfer, KeyDuringTheReadIsAUserStop)
{
    startSim({});
    putSlot(timedSlot20());
    // Request 0x94 is for slot 21 (0x7F + 21), so slot 20 has already been read when the key
    // comes. Its unchanged record below shows that a stopped read discards what it received.
    pressWhenReceived("94", 1, 'x');
    const size_t stop = answerWindow("Felhasználói megállítás");
    EXPECT_EQ(dialog->read_prog(), -1);
    EXPECT_EQ(serData(20), timedSlot20());
    EXPECT_EQ(dos::kbhit(), 0);
    EXPECT_EQ(countReceived("B1"), 0);
    const Snapshot &w = seen(stop);
    EXPECT_EQ(windowText(w, 18, 1, 16), "Program olvasás.") << w.text();
    EXPECT_EQ(windowText(w, 26, 2, 23), "Felhasználói megállítás");
    EXPECT_EQ(windowText(w, 15, 3, 7), "program");
}

TEST_F(ProgramTransfer, ProgramsSentComeBackTheSame)
{
    startSim({});
    putSlot(slot3());
    putSlot(timedSlot20());
    Record every{12, 7, 6, 0, 7, 22, 15, 0, 1, 2};
    deriveControllerBytes(every.data());
    putSlot(every);
    unsigned char sent[programCount][recordLength];
    std::memcpy(sent, SerData, sizeof sent);
    answerBox();
    run(cmDataallit);
    // Another run of the simulator keeps them in its state file.
    rsRelease();
    sim.stop();
    startSim({});
    for (int i = 0; i < programCount; ++i)
        emptySlotRecord(SerData[i], i + 1);
    run(cmDatatolt);
    EXPECT_EQ(serData(3), slot3());
    EXPECT_EQ(serData(12), every);
    EXPECT_EQ(serData(20), timedSlot20());
    // An empty slot comes back with status 0: day 8 and a count of 0.
    EXPECT_EQ(serData(7)[sbenap], 8);
}

TEST_F(ProgramTransfer, LineDroppingMidTransfer)
{
    struct Case {
        ushort command;
        const char *bytes;   // received before the line drops
    } cases[] = {
        {cmDatatolt, "20"},
        {cmDataallit, "200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        startSim({"--drop-after", c.bytes});
        for (int i = 0; i < programCount; ++i)
            emptySlotRecord(SerData[i], i + 1);
        putSlot(timedSlot20());
        if (c.command == cmDataallit)
            answerBox();
        const size_t window = answerWindow("Timeout !!!");
        const size_t why = answerBox();
        run(c.command);
        // A send cut short says what it leaves in the controller.
        const bool mixed = windowText(seen(window), 1, 1, 48).find("régi és új programok vegyesen") != std::string::npos;
        EXPECT_EQ(mixed, c.command == cmDataallit) << seen(window).text();
        EXPECT_TRUE(seen(why).shows("COM2")) << seen(why).text();
        EXPECT_TRUE(seen(why).shows(sim.pty())) << seen(why).text();
        // The reason is the dropped line, not a device that cannot be found.
        EXPECT_TRUE(seen(why).shows("A vonal megszakadt")) << seen(why).text();
        EXPECT_EQ(serData(20), timedSlot20());
        EXPECT_EQ(dialog->infoView, nullptr);
        EXPECT_EQ(TProgram::deskTop->current, dialog) << "the window is gone, the dialog is in front";
        EXPECT_TRUE(sim.ended(2000));
        rsRelease();
    }
}

} // namespace
