// A settings dialog as the program builds one: three radio-button clusters
// with labels, OK and Cancel, run modally.
#include "control_fixture.h"

#include <array>

namespace {

using Record = std::array<ushort, 3>;

// SetUp leaves the dialog built, with speed focused, but not running. A test queues its input and
// checks on drv first and then starts the run, because that call does not return until a command
// ends the dialog.
class SettingsDialogTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        makeDialog(59, 12);
        dialog->flags = 0;
        dialog->options |= ofCentered;
        // Insertion order is both the Tab order and the order of the values in the record, so
        // speed, port and format are elements 0, 1 and 2 of Record. Labels hold no data; their hot
        // key focuses the linked cluster.
        speed = add(new TRadioButtons(TRect(2, 2, 12, 7), items({" 600", "1200", "2400", "4800", "9600"})));
        // Texts are code page 852 bytes: \x82 is e acute. A hex escape runs on through any hex
        // digits after it, so before a digit or a to f the literal would have to be split; here
        // the g ends it.
        add(new TLabel(TRect(2, 1, 12, 2), "~S~ebess\x82g", speed));
        // Two rows: COM 3 and COM 4 are items that are not drawn.
        port = add(new TRadioButtons(TRect(14, 2, 25, 4), items({"COM 1", "COM 2", "COM 3", "COM 4"})));
        add(new TLabel(TRect(14, 1, 24, 2), "~P~ortok", port));
        format = add(new TRadioButtons(TRect(27, 2, 57, 8),
                                       items({" 8bit / 1stop / nincs", " 8bit / 2stop / nincs", " 8bit / 1stop / p\xA0ros",
                                              " 8bit / 2stop / p\xA0ros", " 8bit / 1stop / p\xA0ratlan",
                                              " 8bit / 2stop / p\xA0ratlan"})));
        add(new TLabel(TRect(27, 1, 45, 2), "~F~orm\xA0tum", format));
        ok = add(new TButton(TRect(6, 9, 16, 11), "~O~K", cmOK, bfDefault));
        cancel = add(new TButton(TRect(44, 9, 54, 11), "~V~issza", cmCancel, bfNormal));
        // The control inserted last, Cancel, is current at this point; moving on from it wraps
        // round to speed, from where the key scripts count their Tabs.
        dialog->selectNext(False);
    }

    // Scripts a check of which control has the focus at this point of the run.
    void expectFocus(TView *v, const char *where)
    {
        // Captures by value, since the step runs later inside the modal loop, when these
        // parameters are gone.
        drv->then([=] { EXPECT_TRUE(v->state & sfFocused) << where; });
    }

    TRadioButtons *speed = nullptr, *port = nullptr, *format = nullptr;
    TButton *ok = nullptr, *cancel = nullptr;
};

TEST_F(SettingsDialogTest, TabOrderAndLabelHotKeys)
{
    expectFocus(speed, "at the start");
    for (TView *v : {static_cast<TView *>(port), static_cast<TView *>(format), static_cast<TView *>(ok),
                     static_cast<TView *>(cancel), static_cast<TView *>(speed)}) {
        drv->key(kbTab);
        expectFocus(v, "after Tab");
    }
    drv->key(kbShiftTab);
    expectFocus(cancel, "after Shift-Tab");
    drv->key(kbAltP);
    expectFocus(port, "after Alt-P");
    drv->key(kbAltF);
    expectFocus(format, "after Alt-F");
    drv->key(kbAltS);
    expectFocus(speed, "after Alt-S");
    drv->key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmCancel);
    EXPECT_EQ(starved, 0);
    TObject::destroy(dialog);
}

// OK has the default look while a cluster is focused, because Enter would press it; a focused
// Cancel takes that role over. The colours are sampled during the run, while the dialog is on the
// screen, and compared afterwards.
TEST_F(SettingsDialogTest, DefaultButtonLookFollowsTheFocus)
{
    auto okBody = [this] { return attrAt(ok, 3, 0); };
    uchar whileCluster = 0, whileCancel = 0, cancelLook = 0;
    drv->then([&] { whileCluster = okBody(); });
    drv->key(kbShiftTab);   // onto Cancel
    drv->then([&] {
        whileCancel = okBody();
        cancelLook = attrAt(cancel, 3, 0);
    });
    drv->key(kbEsc);
    TProgram::deskTop->execView(dialog);
    EXPECT_EQ(whileCluster, attr::buttonDefault);
    EXPECT_EQ(whileCancel, attr::buttonNormal);
    EXPECT_EQ(cancelLook, attr::buttonSelected);
    TObject::destroy(dialog);
}

struct RunCase {
    const char *name;
    std::vector<ushort> keys;
    ushort result;
    Record data;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class SettingsDialogRun : public SettingsDialogTest, public ::testing::WithParamInterface<RunCase> {};

// Through the program's path: load the record, run, copy back unless cancelled.
TEST_P(SettingsDialogRun, EndsAndExchangesThreeSixteenBitValues)
{
    const RunCase &c = GetParam();
    // One ushort for each of the three clusters. It has to match Record, because setData and
    // getData take no length.
    EXPECT_EQ(dialog->dataSize(), 6);
    for (ushort key : c.keys)
        drv->key(key);
    Record rec{3, 1, 3};
    const ushort result = TProgram::application->executeDialog(dialog, rec.data());
    // executeDialog has destroyed the dialog, so the fixture must not keep the pointer.
    dialog = nullptr;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(rec, c.data);
    EXPECT_EQ(starved, 0);
}

// The rows start from {3, 1, 3} with speed focused. In the first, Down makes speed 4, Alt-P and
// Down make port 2, Alt-F and Up make format 2, and Enter presses OK. In the second, two Downs
// take port from 1 to 3, an item outside its two rows, and the value is still returned. Cancelled
// rows expect the starting record.
INSTANTIATE_TEST_SUITE_P(
    Endings, SettingsDialogRun,
    ::testing::Values(
        RunCase{"enterPressesDefault", {kbDown, kbAltP, kbDown, kbAltF, kbUp, kbEnter}, cmOK, {4, 2, 2}},
        RunCase{"hiddenPortItemKept", {kbAltP, kbDown, kbDown, kbEnter}, cmOK, {3, 3, 3}},
        RunCase{"escLeavesTheRecord", {kbDown, kbAltP, kbUp, kbEsc}, cmCancel, {3, 1, 3}},
        RunCase{"enterOnFocusedCancel", {kbDown, kbTab, kbTab, kbTab, kbTab, kbEnter}, cmCancel, {3, 1, 3}},
        RunCase{"enterOnFocusedOk", {kbUp, kbTab, kbTab, kbTab, kbEnter}, cmOK, {2, 1, 3}},
        RunCase{"altHotOfOk", {kbDown, kbAltO}, cmOK, {4, 1, 3}},
        RunCase{"plainHotInPostProcess", {kbDown, 'o'}, cmOK, {4, 1, 3}},
        RunCase{"altHotOfCancel", {kbDown, kbAltV}, cmCancel, {3, 1, 3}},
        RunCase{"spaceOnFocusedOk", {kbTab, kbTab, kbTab, ' '}, cmOK, {3, 1, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, ClickOnOkEndsTheDialog)
{
    Record rec{0, 0, 5};
    dialog->setData(rec.data());
    TProgram::deskTop->insert(dialog);   // placed (centred) before the clicks are scripted
    // Row 1 of the cluster is its second item, so the last value goes from 5 to 1.
    drv->click(format->makeGlobal({3, 1}));
    drv->click(ok->makeGlobal({4, 0}));
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmOK);
    dialog->getData(rec.data());
    EXPECT_EQ(rec, (Record{0, 0, 1}));
    EXPECT_EQ(starved, 0);
    TObject::destroy(dialog);
}

} // namespace
