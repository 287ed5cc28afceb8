#ifndef APP_CLOCK_VIEW_H
#define APP_CLOCK_VIEW_H

#include <tvision/tv.h>

// Date, weekday and time in Hungarian at the right end of the menu line.
class TClockView : public TView {
public:
    TClockView(const TRect &r);
    virtual ~TClockView() {}
    virtual void draw();
    virtual void update();

    // The text for a moment; day of week 0 = Sunday.
    static void format(char *out, std::size_t n, int year, int month, int day, int weekday, int hour,
                       int minute, int second);

private:
    char lastText[70];
    char curText[70];
};

#endif
