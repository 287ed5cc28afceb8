/*
 * Holds a group's subviews in a ring and passes events, focus, state changes, data and drawing on
 * to them. The ring is reached through last, whose next is the first view; an empty group has a
 * null last. handleEvent() sends an event to the current view, the view under the mouse or the
 * whole ring, depending on its class. execView() makes a view modal, and execute() then pumps
 * events until endModal() sets endState and valid() agrees.
 */
#include <tvision/views.h>

#include "top_view.h"

#include <vector>

TView *TheTopView = nullptr;

TGroup::TGroup(const TRect &bounds)
    : TView(bounds), current(nullptr), last(nullptr), phase(phFocused), buffer(nullptr), lockFlag(0),
      endState(0)
{
    options |= ofSelectable | ofBuffered;
    clip = getExtent();
    // The group lets every event class in; deliver in handleEvent() then applies each subview's
    // own mask.
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {}

void TGroup::shutDown()
{
    hide();
    // The ring is copied before anything is destroyed, since destroying a view takes it out of the
    // ring and would break the walk.
    std::vector<TView *> views;
    if (TView *p = last) {
        do {
            views.push_back(p);
            p = p->prev();
        } while (p != last);
    }
    for (TView *v : views)
        destroy(v);
    freeBuffer();
    current = nullptr;
    TView::shutDown();
}

// The subview ring

TView *TGroup::first()
{
    return last ? last->next : nullptr;
}

void TGroup::insertView(TView *p, TView *Target)
{
    // In a ring A B C, inserting X before A gives X A B C and last stays C; a null Target gives A
    // B C X and last becomes X. A lone view is linked to itself, which lets the ring walks end
    // without a special case.
    p->owner = this;
    if (Target) {
        TView *before = Target->prev();
        p->next = Target;
        before->next = p;
    } else {
        if (!last)
            p->next = p;
        else {
            p->next = last->next;
            last->next = p;
        }
        last = p;
    }
}

void TGroup::removeView(TView *p)
{
    if (!last)
        return;
    TView *q = last;
    // A singly linked ring needs the predecessor to unlink p. Coming round to last without finding
    // it means p is not here, and nothing changes.
    while (q->next != p) {
        q = q->next;
        if (q == last)
            return;
    }
    // Only a lone view is its own predecessor, so the ring becomes empty.
    if (q == p)
        last = nullptr;
    else {
        q->next = p->next;
        if (p == last)
            last = q;
    }
}

void TGroup::insert(TView *p)
{
    // The new view goes to the front, where subviewUnderMouse() asks it first. In an empty group
    // first() is null and the view is appended.
    insertBefore(p, first());
}

void TGroup::insertBefore(TView *p, TView *Target)
{
    // A view that already has an owner is refused, so it can't be linked into two rings; so is a
    // Target from another group.
    if (!p || p->owner || (Target && Target->owner != this))
        return;
    if (p->options & ofCenterX)
        p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY)
        p->origin.y = (size.y - p->size.y) / 2;
    // hide() clears sfVisible, so the state is saved beforehand. The view is linked while hidden
    // and shown only once it has its owner and place.
    ushort saveState = p->state;
    p->hide();
    insertView(p, Target);
    if (saveState & sfVisible)
        p->show();
    if (saveState & sfActive)
        p->setState(sfActive, True);
}

void TGroup::remove(TView *p)
{
    if (!p || p->owner != this)
        return;
    ushort saveState = p->state;
    // Hiding comes while the owner link still stands, so this group can react to it. show()
    // afterwards, without an owner, keeps the visible flag for a later insert.
    p->hide();
    removeView(p);
    p->owner = nullptr;
    p->next = nullptr;
    if (saveState & sfVisible)
        p->show();
}

TView *TGroup::at(short index)
{
    // Counts from 1, matching indexOf(): in A B C, at(1) is A and at(3) is C. Index 0 gives last,
    // and larger numbers wrap round, so at(4) is A again.
    TView *p = last;
    while (p && index-- > 0)
        p = p->next;
    return p;
}

short TGroup::indexOf(TView *p)
{
    if (!last || !p)
        return 0;
    short i = 0;
    TView *q = last;
    do {
        q = q->next;
        ++i;
        if (q == p)
            return i;
    } while (q != last);
    return 0;
}

void TGroup::forEach(void (*func)(TView *, void *), void *args)
{
    if (!last)
        return;
    TView *term = last;
    TView *p = last->next;
    while (p != term) {
        // The next view is fetched before the call, so func may remove the view it is given, but
        // it must leave the following one in the ring.
        TView *n = p->next;
        func(p, args);
        p = n;
    }
    func(term, args);
}

TView *TGroup::subviewUnderMouse(TEvent &event)
{
    return firstThat([](TView *v, void *e) { return v->containsMouse(*static_cast<TEvent *>(e)); }, &event);
}

TView *TGroup::firstThat(Boolean (*func)(TView *, void *), void *args)
{
    if (!last)
        return nullptr;
    TView *p = last;
    do {
        p = p->next;
        if (func(p, args))
            return p;
    } while (p != last);
    return nullptr;
}

TView *TGroup::firstMatch(ushort aState, ushort aOptions)
{
    if (!last)
        return nullptr;
    // The search starts at last, not at the first view as firstThat() does, and all the requested
    // bits must be set.
    TView *p = last;
    for (;;) {
        if ((p->state & aState) == aState && (p->options & aOptions) == aOptions)
            return p;
        p = p->next;
        if (p == last)
            return nullptr;
    }
}

// Focus

void TGroup::focusView(TView *p, Boolean enable)
{
    // Focus is passed down only while the group has it; otherwise current gets it later, when
    // setState() focuses the group.
    if ((state & sfFocused) && p)
        p->setState(sfFocused, enable);
}

void TGroup::selectView(TView *p, Boolean enable)
{
    if (p)
        p->setState(sfSelected, enable);
}

void TGroup::setCurrent(TView *p, selectMode mode)
{
    if (current == p)
        return;
    // The old view gives up focus before the new one gets it, and current changes only after both
    // have been told. With enterSelect the old view keeps sfSelected, and leaveSelect doesn't set
    // it again; execView() uses the pair around a modal run.
    lock();
    focusView(current, False);
    if (mode != enterSelect)
        selectView(current, False);
    if (mode != leaveSelect)
        selectView(p, True);
    focusView(p, True);
    current = p;
    unlock();
}

void TGroup::resetCurrent()
{
    setCurrent(firstMatch(sfVisible, ofSelectable), normalSelect);
}

TView *TGroup::findNext(Boolean forwards)
{
    if (!current)
        return nullptr;
    TView *p = current;
    // Skips hidden, disabled and unselectable views. Coming back to current means there is no
    // other candidate, which gives null.
    do {
        p = forwards ? p->next : p->prev();
    } while (!(((p->state & (sfVisible | sfDisabled)) == sfVisible) && (p->options & ofSelectable)) &&
             p != current);
    return p != current ? p : nullptr;
}

void TGroup::selectNext(Boolean forwards)
{
    if (TView *p = findNext(forwards))
        p->select();
}

Boolean TGroup::focusNext(Boolean forwards)
{
    TView *p = findNext(forwards);
    // Having nowhere to move counts as success; False comes only from a view that refuses the
    // focus.
    return p ? p->focus() : True;
}

void TGroup::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    // Activation and dragging go to each subview, focus to the current one alone, and exposure
    // just to visible ones. These are separate tests because aState may carry several bits.
    if (aState & (sfActive | sfDragging)) {
        lock();
        struct Arg { ushort s; Boolean e; } a{aState, enable};
        forEach([](TView *v, void *arg) {
            auto *x = static_cast<Arg *>(arg);
            v->setState(x->s, x->e);
        }, &a);
        unlock();
    }
    if ((aState & sfFocused) && current)
        current->setState(sfFocused, enable);
    if (aState & sfExposed) {
        forEach([](TView *v, void *arg) {
            if (v->state & sfVisible)
                v->setState(sfExposed, *static_cast<Boolean *>(arg));
        }, &enable);
        if (!enable)
            freeBuffer();
    }
}

// Events

void TGroup::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (event.what == evNothing)
        return;

    struct Ctx { TGroup *g; TEvent *e; } ctx{this, &event};
    auto deliver = [](TView *p, void *arg) {
        auto *c = static_cast<Ctx *>(arg);
        TEvent &e = *c->e;
        // The view is null when there is no current one or none under the mouse. An event that one
        // view clears is not offered to the rest.
        if (!p || e.what == evNothing)
            return;
        // Disabled views miss mouse and focused events but still receive broadcasts.
        if ((p->state & sfDisabled) && (e.what & (positionalEvents | focusedEvents)))
            return;
        if (c->g->phase == phPreProcess && !(p->options & ofPreProcess))
            return;
        if (c->g->phase == phPostProcess && !(p->options & ofPostProcess))
            return;
        if (e.what & p->eventMask)
            p->handleEvent(e);
    };

    // Focused events make three passes: views with ofPreProcess, the current view, then views with
    // ofPostProcess. A current view that also has ofPreProcess sees the event twice unless it
    // clears it the first time. The phase is set back so that later deliveries aren't filtered.
    if (event.what & focusedEvents) {
        phase = phPreProcess;
        forEach(deliver, &ctx);
        phase = phFocused;
        deliver(current, &ctx);
        phase = phPostProcess;
        forEach(deliver, &ctx);
        phase = phFocused;
    } else {
        phase = phFocused;
        if (event.what & positionalEvents) {
            deliver(subviewUnderMouse(event), &ctx);
        } else
            forEach(deliver, &ctx);
    }
}

void TGroup::eventError(TEvent &event)
{
    if (owner)
        owner->eventError(event);
}

ushort TGroup::execute()
{
    // If valid() refuses the command, endState returns to 0 and the event loop resumes. Since 0
    // means "keep running", endModal(0) ends nothing.
    do {
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing)
                eventError(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

ushort TGroup::execView(TView *p)
{
    if (!p)
        return cmCancel;
    ushort saveOptions = p->options;
    TGroup *saveOwner = p->owner;
    TView *saveTopView = TheTopView;
    TView *saveCurrent = current;
    TCommandSet saveCommands;
    getCommands(saveCommands);

    TheTopView = p;
    // Without ofSelectable, resetCurrent() and findNext() pass the modal view over. The saved
    // options bring the flag back afterwards.
    p->options &= ~ofSelectable;
    p->setState(sfModal, True);
    setCurrent(p, enterSelect);
    // A view that already has an owner is neither inserted nor removed, so it stays where it was
    // after the run.
    if (!saveOwner)
        insert(p);
    ushort result = p->execute();
    if (!saveOwner)
        remove(p);
    // The earlier current view gets its focus back, having kept its selection throughout.
    setCurrent(saveCurrent, leaveSelect);
    p->setState(sfModal, False);
    p->options = saveOptions;
    TheTopView = saveTopView;
    // Commands enabled or disabled during the modal run return to their earlier state.
    setCommands(saveCommands);
    return result;
}

void TGroup::endModal(ushort command)
{
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

Boolean TGroup::valid(ushort command)
{
    // Releasing focus concerns the current view alone, and only if it has ofValidate. For other
    // commands the subviews are asked from the first on, up to the first refusal.
    if (command == cmReleasedFocus) {
        if (current && (current->options & ofValidate))
            return current->valid(command);
        return True;
    }
    if (!last)
        return True;
    TView *p = last;
    do {
        p = p->next;
        if (!p->valid(command))
            return False;
    } while (p != last);
    return True;
}

ushort TGroup::getHelpCtx()
{
    ushort h = hcNoContext;
    if (current)
        h = current->getHelpCtx();
    if (h == hcNoContext)
        h = TView::getHelpCtx();
    return h;
}

// Data records: the subviews' data in insertion order, unpadded.

ushort TGroup::dataSize()
{
    ushort n = 0;
    // insert() puts new views in front, so walking back from last gives insertion order: adding A,
    // B, C makes the ring C B A, and the walk visits A, B, C.
    if (TView *v = last) {
        do {
            n += v->dataSize();
            v = v->prev();
        } while (v != last);
    }
    return n;
}

void TGroup::getData(void *rec)
{
    if (!rec)
        return;
    // Sizes of 2, 10 and 4 put the fields at offsets 0, 2 and 12, so rec needs dataSize() = 16
    // bytes. setData() must keep the same order and steps.
    ushort i = 0;
    if (TView *v = last) {
        do {
            v->getData(static_cast<char *>(rec) + i);
            i += v->dataSize();
            v = v->prev();
        } while (v != last);
    }
}

void TGroup::setData(void *rec)
{
    if (!rec)
        return;
    ushort i = 0;
    if (TView *v = last) {
        do {
            v->setData(static_cast<char *>(rec) + i);
            i += v->dataSize();
            v = v->prev();
        } while (v != last);
    }
}

// Drawing

void TGroup::drawSubViews(TView *p, TView *bottom)
{
    while (p && p != bottom) {
        p->drawView();
        p = p->nextView();
    }
}

void TGroup::draw()
{
    // While the subviews draw, clip is narrowed to the part of the group that can show, then
    // widened to the whole extent again.
    clip = getClipRect();
    drawSubViews(first(), nullptr);
    clip = getExtent();
}

void TGroup::redraw()
{
    drawSubViews(first(), nullptr);
}

// Only counts: all views draw into one screen buffer, flushed once per event.
void TGroup::lock()
{
    ++lockFlag;
}

void TGroup::unlock()
{
    // An unlock() without a matching lock() is ignored, so the count can't wrap below zero.
    if (lockFlag)
        --lockFlag;
}

void TGroup::resetCursor()
{
    if (current)
        current->resetCursor();
}

void TGroup::changeBounds(const TRect &bounds)
{
    // Taken before setBounds() changes size: growing from 40 by 10 to 50 by 12 gives (10, 2), from
    // which each subview works out its new bounds. A plain move gives (0, 0) and leaves them
    // alone.
    TPoint d = (bounds.b - bounds.a) - size;
    setBounds(bounds);
    clip = getExtent();
    if (d.x != 0 || d.y != 0) {
        lock();
        forEach([](TView *v, void *arg) {
            TRect r;
            v->calcBounds(r, *static_cast<TPoint *>(arg));
            v->changeBounds(r);
        }, &d);
        unlock();
    }
    drawView();
}

void TGroup::freeBuffer()
{
    buffer = nullptr;
}

// No group has a buffer of its own to get: all draw into the one screen buffer.
void TGroup::getBuffer() {}
