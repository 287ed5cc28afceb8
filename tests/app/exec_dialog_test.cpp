// The dialog runner's data exchange: what each ending command does to the record.
#define Uses_TApplication
#define Uses_TDialog
#define Uses_TRadioButtons
#define Uses_TButton
#define Uses_TSItem
#define Uses_TStaticText
#include <tvision/tv.h>

#include "app/about_dialog.h"
#include "app/exec_dialog.h"
#include "headless_app.h"
#include "ora_version.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Runner = HeadlessApp;

// Two clusters and three buttons: OK (default), Cancel, Yes.
TDialog *twoClusters()
{
    // The caller gets an unowned dialog and hands it to execDialog. Insertion order matters: it is
    // the tab order, and the order in which the clusters' values lie in the record, one ushort
    // each. Buttons add no data.
    TDialog *dlg = new TDialog(TRect(0, 0, 40, 12), "t");
    dlg->insert(new TRadioButtons(TRect(2, 2, 12, 5), new TSItem("~a~", new TSItem("b", new TSItem("c", nullptr)))));
    dlg->insert(new TRadioButtons(TRect(14, 2, 24, 5), new TSItem("~x~", new TSItem("y", new TSItem("z", nullptr)))));
    // As the default button it also answers Enter while a cluster has the focus.
    dlg->insert(new TButton(TRect(2, 8, 12, 10), "O~K~", cmOK, bfDefault));
    dlg->insert(new TButton(TRect(14, 8, 24, 10), "Cancel", cmCancel, bfNormal));
    dlg->insert(new TButton(TRect(26, 8, 36, 10), "~Y~es", cmYes, bfNormal));
    // Puts the focus on the first cluster; the scripted keys below start from there.
    dlg->selectNext(False);
    return dlg;
}

TEST_F(Runner, EndingCommandDecidesWhetherTheRecordIsWritten)
{
    struct Case {
        ushort endKey;
        ushort expectedCommand;
        bool written;
    } cases[] = {
        {kbEsc, cmCancel, false},
        {kbEnter, cmOK, true},
        {kbAltY, cmYes, true},   // any ending command other than cmCancel writes back
    };
    for (const Case &c : cases) {
        // Neither value is the default 0, so the result also shows that the record was loaded into
        // the dialog: Down takes 1 to 2 and Up takes 2 to 1, giving {2, 1}. From unloaded clusters
        // Down would give 1.
        ushort rec[2] = {1, 2};
        // Keys are queued before the call because execDialog returns only when the dialog has
        // ended.
        drv->key(kbDown);            // first cluster: 1 -> 2
        drv->key(kbTab).key(kbUp);   // second cluster: 2 -> 1
        drv->key(c.endKey);
        EXPECT_EQ(execDialog(twoClusters(), rec), c.expectedCommand);
        if (c.written) {
            EXPECT_EQ(rec[0], 2);
            EXPECT_EQ(rec[1], 1);
        } else {
            EXPECT_EQ(rec[0], 1);
            EXPECT_EQ(rec[1], 2);
        }
    }
}

TEST_F(Runner, NullRecordShowsDefaultsAndExchangesNothing)
{
    bool firstItemMarked = false;
    // Looks while the dialog is still open, between start and Enter. Row 3 is the menu bar's one
    // row plus the cluster's offset of 2 in a dialog at the desktop's top.
    drv->then([&] { firstItemMarked = drv->row(3).find("(•)") != std::string::npos; });
    drv->key(kbEnter);
    EXPECT_EQ(execDialog(twoClusters(), nullptr), cmOK);
    EXPECT_TRUE(firstItemMarked);
}

class Invalid : public TDialog {
public:
    Invalid() : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 0, 20, 6), "x") {}
    // Refuses only cmValid, the question Turbo Vision puts to a view after construction; other
    // commands get the usual answer.
    Boolean valid(ushort cmd) override { return cmd == cmValid ? False : TDialog::valid(cmd); }
};

TEST_F(Runner, InvalidDialogIsNotShownAndReportsCancel)
{
    ushort rec[2] = {7, 7};
    EXPECT_EQ(execDialog(new Invalid, rec), cmCancel); // no input scripted: it never runs
    EXPECT_EQ(rec[0], 7);
}

TEST_F(Runner, InformationBoxIsCentredCannotMoveAndClosesWithEnterOrEsc)
{
    for (ushort k : {kbEnter, kbEsc}) {
        TDialog *info = createAboutDialog();
        // No window flags at all: no moving, resizing, zooming or close box, which leaves the keys
        // to end it.
        EXPECT_EQ(info->flags, 0);
        drv->key(k);
        execDialog(info, nullptr);
    }
    TDialog *info = createAboutDialog();
    TProgram::deskTop->insert(info);
    // The desktop is the 80 by 25 screen without menu bar and status line, so 23 rows. Integer
    // division gives 20 and 5. The origin is relative to the desktop, hence the + 1 in the row
    // numbers below.
    EXPECT_EQ(info->origin.x, (80 - 39) / 2);
    EXPECT_EQ(info->origin.y, (23 - 13) / 2);
    // No event loop runs here to bring the drawing to the driver, so it is flushed before the rows
    // are read.
    TScreen::flushScreen();
    EXPECT_NE(drv->row(info->origin.y + 1 + 2).find("Óra-programozó"), std::string::npos);
    // The project's major and minor version: "verzió 1.0" for 1.0.0.
    EXPECT_NE(drv->row(info->origin.y + 1 + 5).find("verzió " ORA_VERSION_SHORT), std::string::npos);
    // Every text fits the width of its row.
    int texts = 0;
    // forEach takes a plain function pointer, so the lambda cannot capture and the counter travels
    // through the void pointer.
    info->forEach([](TView *v, void *n) {
        if (auto *t = dynamic_cast<TStaticText *>(v)) {
            EXPECT_LE(int(std::strlen(t->text)), t->size.x) << t->text;
            ++*static_cast<int *>(n);
        }
    }, &texts);
    // Without the count, a box with no static texts would pass the width check unnoticed.
    EXPECT_EQ(texts, 4);
    TObject::destroy(info);
}

} // namespace
