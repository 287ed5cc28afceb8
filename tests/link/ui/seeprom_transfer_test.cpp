// Storing the controller's programs in its EEPROM, against the simulator.
#include "transfer_fixture.h"

#include "platform/keyboard.h"

namespace {

class SeepromTransfer : public TransferTest {
protected:
    std::vector<std::string> seepromFrames() const
    {
        std::vector<std::string> out;
        for (const std::string &f : received())
            if (f.size() == 18 * 3 - 1 && f.substr(0, 2) == "FC")
                out.push_back(f);
        return out;
    }
};

const std::string zeros9 = " 00 00 00 00 00 00 00 00 00";

TEST_F(SeepromTransfer, EverySlotWrittenAndVerified)
{
    startSim({});
    init_read = 0;
    const size_t question = answerBox();
    const size_t writing = watchWindow("Beírás....");
    EXPECT_EQ(dialog->write_seeprom(), 0);

    EXPECT_TRUE(seen(question).shows("A SEEPROM-ban lévő adatok törlődnek")) << seen(question).text();
    EXPECT_TRUE(seen(question).shows("Folytassam ?"));

    const std::vector<std::string> frames = seepromFrames();
    ASSERT_EQ(frames.size(), 50u) << sim.log();
    EXPECT_EQ(frames[0], "FC 00 00 0A 00 00 00 00 0A" + zeros9);
    EXPECT_EQ(frames[1], "FC 01 00 1C 00 13 00 00 30" + zeros9);
    EXPECT_EQ(frames[49], "FC 31 03 7C 03 A3 00 00 56" + zeros9);
    EXPECT_EQ(received().front(), "0D");

    const Snapshot &w = seen(writing);
    const TPoint o = windowOrigin();
    EXPECT_EQ(w.at(o.x + 12, o.y + 1, 26), "Program beírás SEEPROM-ba.") << w.text();
    EXPECT_EQ(w.attr(o.x + 24, o.y + 3), 0x7A) << "the writing state in colour 3";
    EXPECT_FALSE(w.shows("Kapcsolat")) << "no connection line for the EEPROM";
}

TEST_F(SeepromTransfer, DialogMarksTheTableHeldWhateverTheOutcome)
{
    startSim({});
    init_read = 0;
    answerBox(kbEsc);
    run(cmSEEPROM);
    EXPECT_TRUE(received().empty()) << "a cancelled question sends nothing";
    EXPECT_EQ(init_read, 1);
}

TEST_F(SeepromTransfer, NeverEchoingControllerGetsSlotZeroSixTimes)
{
    startSim({"--no-echo"});
    answerBox();
    const size_t box = answerBox();
    run(cmSEEPROM);
    EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
    // An offer nobody answers may be logged after the program gave up on it.
    sim.waitFor([this] { return seepromFrames().size() >= 6; });
    const std::vector<std::string> frames = seepromFrames();
    ASSERT_EQ(frames.size(), 6u) << sim.log();
    for (const std::string &f : frames)
        EXPECT_EQ(f, "FC 00 00 0A 00 00 00 00 0A" + zeros9);
    // Each offer after its own synchronisation.
    const std::vector<std::string> rx = received();
    int syncs = 0;
    for (size_t i = 1; i < rx.size(); ++i)
        if (rx[i].substr(0, 2) == "FC")
            syncs += rx[i - 1] == "01";
    EXPECT_EQ(syncs, 6);
}

TEST_F(SeepromTransfer, KeyDuringTheWriteIsAUserStop)
{
    // Enter: a key that would close an error box unseen if one opened.
    startSim({});
    answerBox();
    pressWhenReceived("FC", 2, kbEnter);
    const size_t stop = answerWindow("Felhasználói megállítás");
    EXPECT_EQ(dialog->write_seeprom(), -1);
    const Snapshot &w = seen(stop);
    const TPoint o = windowOrigin();
    EXPECT_EQ(w.at(o.x + 12, o.y + 1, 26), "Program beírás SEEPROM-ba.") << w.text();
    EXPECT_EQ(w.at(o.x + 26, o.y + 2, 23), "Felhasználói megállítás") << w.text();
    EXPECT_FALSE(w.shows("Hiba a letöltés")) << w.text();
    EXPECT_EQ(dos::kbhit(), 0) << "the stopping key and the closing one are both taken";
    EXPECT_LT(seepromFrames().size(), 50u);
}

TEST_F(SeepromTransfer, FailedVerificationEndsIt)
{
    startSim({"--bad-verify"});
    answerBox();
    const size_t box = answerBox();
    run(cmSEEPROM);
    EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
    EXPECT_EQ(seepromFrames().size(), 1u);
}

TEST_F(SeepromTransfer, WriteNeverReportedIsGivenUpAfterFourHundredLooks)
{
    // A controller that echoes the slot index and then never reports the
    // write done (the simulator's --no-89): the program looks 400 times,
    // 10 ms apart, each look a receive with its limit, before it gives up.
    // On the real clock that is three quarters of a minute.
    int inFrame = 0;
    unsigned char index = 0;
    attachSteppedLine([&](unsigned char b, std::size_t) {
        if (inFrame) {
            if (inFrame == 1)
                index = b;
            if (++inFrame == 18) {
                inFrame = 0;
                silentLine->put({index});
            }
        } else if (b == 0x0D || b == 0x01) {
            silentLine->put({b});
        } else if (b == 0xFC) {
            inFrame = 1;
        }
    });
    answerBox();
    const size_t box = answerBox();
    const std::int64_t start = testClock->nowNs();
    run(cmSEEPROM);
    const std::int64_t took = testClock->nowNs() - start;
    EXPECT_TRUE(seen(box).shows(" Hiba a letöltés közben !!!")) << seen(box).text();
    EXPECT_GE(took, 400 * (10 + rsReceiveMs) * TestClock::ms);
    EXPECT_LT(took, 60 * 1000 * TestClock::ms);
    // Slot index 0 alone, offered once.
    const std::vector<unsigned char> sent = sentOnSilentLine();
    int frames = 0;
    for (std::size_t i = 0; i + 1 < sent.size(); ++i)
        frames += sent[i] == 0xFC && sent[i + 1] == 0x00;
    EXPECT_EQ(frames, 1);
}

} // namespace
