// Reading and setting the controller's clock against the simulator.
#include "transfer_fixture.h"

#include "link/clock_frame.h"
#include "link/clock_transfer.h"
#include "link/pc_time.h"
#include "platform/keyboard.h"

namespace {

class ClockTransfer : public TransferTest {
protected:
    // Sets the simulator's clock through the protocol, as write_date would.
    void setControllerClock(const ClockTime &t)
    {
        unsigned char p[recordLength];
        ASSERT_EQ(writeControllerClock(p, t), ClockResult::ok);
    }
};

TEST_F(ClockTransfer, ReadShowsTheControllersDateAndTime)
{
    startSim({});
    setControllerClock({1995, 3, 21, 2, 14, 30});
    const size_t box = answerBox();
    run(cmOratolt);

    const Snapshot &s = seen(box);
    EXPECT_TRUE(s.shows("Rendben")) << s.text();
    EXPECT_TRUE(s.shows("Adatok letöltve")) << s.text();
    EXPECT_TRUE(s.shows(" 1995.Március.21 Kedd")) << s.text();
    EXPECT_TRUE(s.shows("14:30")) << s.text();
    // The exchange the box comes from.
    const std::vector<std::string> rx = received();
    ASSERT_FALSE(rx.empty());
    EXPECT_EQ(rx.back(), "0B");
    EXPECT_TRUE(sim.waitForLog("tx AA 30 14 21 03 19 95 02 18")) << sim.log();
}

TEST_F(ClockTransfer, ReadRefusesAWrongChecksum)
{
    startSim({"--bad-clock-crc"});
    const size_t box = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(box).shows("Hiba !")) << seen(box).text();
    EXPECT_TRUE(seen(box).shows("Hiba történt az adatátvitel során")) << seen(box).text();
    EXPECT_FALSE(seen(box).shows("Adatok letöltve"));
}

TEST_F(ClockTransfer, MonthAndWeekdayWithoutANameShowTheirBytes)
{
    startSim({"--bad-month", "--bad-weekday"});
    setControllerClock({2024, 12, 31, 2, 9, 5});
    const size_t box = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(box).shows("Adatok letöltve")) << seen(box).text();
    EXPECT_TRUE(seen(box).shows(" 2024.13.31 07")) << seen(box).text();
    EXPECT_TRUE(seen(box).shows(" 9:05")) << seen(box).text();
}

TEST_F(ClockTransfer, ClockFrameOfTuesdayLastDayOf2024)
{
    startSim({});
    // Whatever the buffer held before, the frame's tail goes out as zeros.
    std::memset(dialog->puffer, 0xA5, sizeof dialog->puffer);
    ASSERT_EQ(writeControllerClock(dialog->puffer, {2024, 12, 31, 2, 9, 5}), ClockResult::ok);
    const std::vector<std::string> rx = received();
    ASSERT_GE(rx.size(), 2u);
    EXPECT_EQ(rx[rx.size() - 2], "01");
    EXPECT_EQ(rx.back(), "FF 05 09 31 12 20 24 02 97 00 00 00 00 00 00 00 00 00");
}

TEST_F(ClockTransfer, SetTakesThePcsDateAndTime)
{
    startSim({});
    const size_t set = answerBox();
    const ClockTime before = pcTime();
    run(cmOraallit);
    const ClockTime after = pcTime();
    EXPECT_TRUE(seen(set).shows("Rendben")) << seen(set).text();
    EXPECT_TRUE(seen(set).shows("Beállítási adatok feltöltve")) << seen(set).text();

    unsigned char want[recordLength], want2[recordLength];
    clockFrame(want, before);
    clockFrame(want2, after);
    const std::string frame = received().back();
    EXPECT_TRUE(frame == hexOf(want, recordLength) || frame == hexOf(want2, recordLength)) << frame;

    // And the controller now tells the PC's time.
    const size_t read = answerBox();
    run(cmOratolt);
    char time[8];
    std::snprintf(time, sizeof time, "%2d:%02d", after.hour, after.minute);
    EXPECT_TRUE(seen(read).shows(time)) << seen(read).text();
}

TEST_F(ClockTransfer, SetWithoutAcknowledgementReportsAndStillReturnsZero)
{
    startSim({"--bad-ack"});
    const size_t box = answerBox();
    EXPECT_EQ(dialog->write_date(), 0);
    EXPECT_TRUE(seen(box).shows("Hiba !")) << seen(box).text();
    EXPECT_TRUE(seen(box).shows("Hiba történt az adatátvitel során")) << seen(box).text();
}

TEST_F(ClockTransfer, NoControllerAnswers)
{
    attachSilentLine();
    for (ushort command : {cmOratolt, cmOraallit}) {
        const size_t box = answerBox();
        run(command);
        EXPECT_TRUE(seen(box).shows("Hiba !")) << seen(box).text();
        EXPECT_TRUE(seen(box).shows(" Timeout!")) << seen(box).text();
        // The box breaks the long line at a blank.
        EXPECT_TRUE(seen(box).shows("Ellenőrizze a helyes")) << seen(box).text();
        EXPECT_TRUE(seen(box).shows("öszzeköttetést!")) << seen(box).text();
    }
    // Nothing but synchronisation bytes went out.
    const std::vector<unsigned char> sent = sentOnSilentLine();
    EXPECT_FALSE(sent.empty());
    for (unsigned char b : sent)
        EXPECT_TRUE(b == 0x0B || b == 0x01) << int(b);
}

TEST_F(ClockTransfer, LineThatCannotBeUsedIsOneBoxSayingWhy)
{
    // In place of the time-out box, not after it.
    struct Case {
        const char *device, *why;
    } cases[] = {
        {"/nonexistent/ttyUSB7", "Az eszköz nem található."},
        {"/dev/null", "Ez az eszköz nem soros vonal."},
    };
    for (const Case &c : cases) {
        for (ushort command : {cmOratolt, cmOraallit}) {
            SCOPED_TRACE(std::string(c.device) + (command == cmOratolt ? " read" : " set"));
            setenv("ORA_COM2", c.device, 1);
            port(1);
            const size_t box = answerBox();
            run(command);
            const Snapshot &s = seen(box);
            EXPECT_TRUE(s.shows("Hiba !")) << s.text();
            EXPECT_TRUE(s.shows("A soros port nem használható:")) << s.text();
            EXPECT_TRUE(s.shows(std::string("COM2: ") + c.device)) << s.text();
            EXPECT_TRUE(s.shows(c.why)) << s.text();
            EXPECT_FALSE(s.shows("Timeout")) << s.text();
            EXPECT_FALSE(rsTakeFailure()) << "told once";
        }
    }
}

TEST_F(ClockTransfer, SimulatorStartedAgainOnTheSameLinkServesTheVeryNextOperation)
{
    // The line is held between operations while the dialog is open; the
    // simulator behind its link goes away and comes back on a new
    // pseudo-terminal, as an adapter unplugged and plugged in again.
    const std::string link = dir / "com2";
    const std::vector<std::string> switches = {"--link", link, "--speed", "9600", "--format", "8N1"};
    ASSERT_EQ(sim.start(switches), "");
    setenv("ORA_COM2", link.c_str(), 1);
    port(1);
    sebes(4);
    format(0);
    setmodem();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            sim.stop();
            ASSERT_EQ(sim.start(switches), "");
        }
        for (ushort command : {cmOratolt, cmOraallit}) {
            const size_t box = answerBox();
            run(command);
            EXPECT_TRUE(seen(box).shows("Rendben")) << seen(box).text();
            EXPECT_FALSE(seen(box).shows("Hiba")) << seen(box).text();
        }
        EXPECT_GE(rsFd, 0);
    }
}

TEST_F(ClockTransfer, KeyDuringTheSynchronisationStopsIt)
{
    startSim({"--mute"});
    // A key the box does not take stays for it; the box then needs its own.
    pressWhenReceived("0B", 2, 'x');
    const size_t box = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(box).shows(" Kezelői leállítás !!!")) << seen(box).text();

    // Enter as the stopping key also closes the box. Pressed once the first
    // 01 is in: the controller, now waiting for a frame, takes the resent
    // ones for the start of one and logs them only when the line falls silent.
    pressWhenReceived("01", 1, kbEnter);
    run(cmOraallit);
    EXPECT_EQ(dos::kbhit(), 0);
    for (const std::string &f : received())
        EXPECT_TRUE(onlyBytes(f, {"0B", "01"})) << "sent after the stop: " << f;
}

} // namespace
