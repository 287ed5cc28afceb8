#define Uses_TDialog
#define Uses_TInputLine
#define Uses_MsgBox
#include <tvision/tv.h>

#include "editor/edit_dialog.h"

#include <cctype>
#include <cstdio>

#include "data/error_texts.h"
#include "data/record.h"
#include "editor/editor_state.h"

using namespace rec;

namespace {

struct FieldTime {
    int hour = 0, minute = 0;
    bool hasHour = false, hasMinute = false;
};

// One number as %d reads it: blanks skipped, a sign, at least one digit. The
// fields hold at most six characters, so no number can overflow.
bool readNumber(const char *&p, int &v)
{
    const char *q = p;
    while (std::isspace(static_cast<unsigned char>(*q)))
        ++q;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    if (!std::isdigit(static_cast<unsigned char>(*q)))
        return false;
    v = 0;
    while (std::isdigit(static_cast<unsigned char>(*q)))
        v = v * 10 + (*q++ - '0');
    if (negative)
        v = -v;
    p = q;
    return true;
}

// "hour:minute" as "%d:%d" reads it, text after it ignored; a number the
// text does not hold is missing, the minute also when the hour is.
FieldTime readTime(TInputLine *field)
{
    char text[16] = {};
    field->getData(text);
    FieldTime t;
    const char *p = text;
    t.hasHour = readNumber(p, t.hour);
    while (!t.hasHour && *p && *p != ':')
        ++p;   // no hour: the minutes may still follow the colon
    if (*p == ':') {
        ++p;
        t.hasMinute = readNumber(p, t.minute);
    }
    return t;
}

// A missing number is as wrong as one out of range.
bool badHour(const FieldTime &t)
{
    return !t.hasHour || t.hour < 0 || t.hour > 23;
}

bool badMinute(const FieldTime &t)
{
    return !t.hasMinute || t.minute < 0 || t.minute > 59;
}

bool rejected(const FieldTime &t)
{
    return badHour(t) || badMinute(t);
}

// The time check's judgement of both texts: 0, or the error (1 an hour, 2 a
// minute, which wins when both apply).
int timeFault(const FieldTime &on, const FieldTime &off)
{
    int fault = 0;
    if (badHour(on) || badHour(off))
        fault = 1;
    if (badMinute(on) || badMinute(off))
        fault = 2;
    return fault;
}

void showTime(TInputLine *field, int hour, int minute)
{
    char buf[8] = "       ";
    std::snprintf(buf, sizeof buf, "%2d:%02d", hour & 0xFF, minute & 0xFF);
    field->setData(buf);
}

} // namespace

void TEditDialog::orakezel()
{
    const FieldTime on = readTime(beido);
    const FieldTime off = readTime(kiido);
    const int fault = timeFault(on, off);   // one message per check
    if (fault) {
        messageBox(errortext[fault - 1], mfError | mfOKButton);
        adatbe = 0;
        return;
    }
    adatbe = 1;

    unsigned char *r = EditData;
    if (current == kiido) {
        r[sbeora] = static_cast<unsigned char>(on.hour);
        r[sbeperc] = static_cast<unsigned char>(on.minute);
        r[skiora] = static_cast<unsigned char>(off.hour);
        r[skiperc] = static_cast<unsigned char>(off.minute);
    } else {
        int offHour = off.hour, offMinute = off.minute;
        if (first_start == 1) {
            r[sbeora] = r[skiora] = static_cast<unsigned char>(on.hour);
            r[sbeperc] = r[skiperc] = static_cast<unsigned char>(on.minute);
            offHour = on.hour;
            offMinute = on.minute;
            first_start = 0;
        }
        showTime(kiido, offHour, offMinute);
    }

    showTimingRowIfOneMoment();
}

void TEditDialog::showTimingRowIfOneMoment()
{
    const unsigned char *r = EditData;
    if (r[sbenap] == r[skinap] && r[sbeora] == r[skiora] && r[sbeperc] == r[skiperc])
        idozites_elore();
    else
        idozites_rejtes();
}

bool TEditDialog::storeShownValues()
{
    unsigned char *r = EditData;
    if (r[sbenap] == 8)
        return true;   // an empty slot's fields are not its program
    const FieldTime on = readTime(beido);
    const FieldTime off = readTime(kiido);
    if (const int fault = timeFault(on, off)) {
        messageBox(errortext[fault - 1], mfError | mfOKButton);
        adatbe = 0;
        (rejected(on) ? beido : kiido)->select();
        return false;
    }
    adatbe = 1;
    // Values, not texts: " 7:05" and "7:5" are one time.
    if (on.hour != r[sbeora] || on.minute != r[sbeperc] || off.hour != r[skiora] || off.minute != r[skiperc]) {
        r[sbeora] = static_cast<unsigned char>(on.hour);
        r[sbeperc] = static_cast<unsigned char>(on.minute);
        r[skiora] = static_cast<unsigned char>(off.hour);
        r[skiperc] = static_cast<unsigned char>(off.minute);
        showTimingRowIfOneMoment();
    }
    if (!(idozit->state & sfVisible))
        return true;
    char text[16] = {};
    idozit->getData(text);
    const char *p = text;
    int seconds = 0;
    if (readNumber(p, seconds) && seconds == r[sismet] >> 2)
        return true;
    if (idozites() == 0)
        return true;
    idozit->select();
    return false;
}

int TEditDialog::idozites()
{
    char text[16] = {};
    idozit->getData(text);
    const char *p = text;
    int seconds = 0;
    if (!readNumber(p, seconds) || seconds < 1 || seconds > 59) {
        messageBox(errortext[3], mfError | mfOKButton);
        return 2;
    }
    EditData[sismet] = static_cast<unsigned char>((EditData[sismet] & 3) + seconds * 4);
    return 0;
}

int TEditDialog::proghossz()
{
    const unsigned char *r = EditData;
    const bool notEarlier = r[sbeora] < r[skiora] || (r[sbeora] == r[skiora] && r[sbeperc] <= r[skiperc]);
    if (r[skinap] == r[sbenap] && notEarlier)
        return 1;
    const int nextDay = r[sbenap] == 6 ? 0 : r[sbenap] + 1;
    if (r[skinap] == nextDay && !notEarlier)
        return 1;
    return 0;
}
