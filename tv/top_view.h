#ifndef TV_TOP_VIEW_H
#define TV_TOP_VIEW_H

class TView;

// The view run by the innermost execView, or null.
extern TView *TheTopView;

#endif
