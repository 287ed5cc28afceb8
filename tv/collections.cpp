/*
 * A growable array of untyped pointers that can own what they point to. The first count slots are
 * in use out of limit allocated ones; a full array grows by delta through setLimit(), and with a
 * delta of 0 it takes no more items. Bad indexes and overflow go to error(), which here ends the
 * process. Owned items are freed by shutDown(), not by the destructor, which releases only the
 * array.
 */
#include <tvision/collections.h>

#include <cstdlib>
#include <cstring>
#include <new>

TNSCollection::TNSCollection()
    : items(nullptr), count(0), limit(0), delta(0), shouldDelete(True)
{
}

TNSCollection::TNSCollection(ccIndex aLimit, ccIndex aDelta)
    : items(nullptr), count(0), limit(0), delta(aDelta), shouldDelete(True)
{
    setLimit(aLimit);
}

TNSCollection::~TNSCollection()
{
    delete[] items;
}

void TNSCollection::shutDown()
{
    if (shouldDelete)
        freeAll();
    else
        removeAll();
    // count is 0 by now, so this frees the array and leaves items null for the destructor.
    setLimit(0);
    TObject::shutDown();
}

void *TNSCollection::at(ccIndex index)
{
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return nullptr;
    }
    return items[index];
}

ccIndex TNSCollection::indexOf(void *item)
{
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    error(coIndexError, 0);
    return ccNotFound;
}

void TNSCollection::atFree(ccIndex index)
{
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return;
    }
    void *item = items[index];
    // Taken out before it is freed, so the collection never holds a pointer to a dead item.
    atRemove(index);
    freeItem(item);
}

void TNSCollection::atRemove(ccIndex index)
{
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return;
    }
    // With the count lowered first, count - index is the number of items behind the gap: removing
    // index 1 of 5 moves 3.
    --count;
    std::memmove(items + index, items + index + 1, std::size_t(count - index) * sizeof(void *));
}

void TNSCollection::remove(void *item)
{
    atRemove(indexOf(item));
}

void TNSCollection::removeAll()
{
    // Neither the items nor the array are freed.
    count = 0;
}

void TNSCollection::free(void *item)
{
    atFree(indexOf(item));
}

void TNSCollection::freeAll()
{
    for (ccIndex i = 0; i < count; ++i)
        freeItem(items[i]);
    count = 0;
}

void TNSCollection::atInsert(ccIndex index, void *item)
{
    if (index < 0 || index > count) {
        error(coIndexError, index);
        return;
    }
    if (count == limit) {
        // The wider type keeps count + delta from overflowing before it is cut to the allowed
        // range.
        long long wanted = (long long)count + delta;
        setLimit(wanted > maxCollectionSize ? maxCollectionSize : ccIndex(wanted < 0 ? 0 : wanted));
        // setLimit() reports no failure, so an unchanged limit is the sign that there is no room.
        if (count == limit) {
            error(coOverflow, index);
            return;
        }
    }
    std::memmove(items + index + 1, items + index, std::size_t(count - index) * sizeof(void *));
    items[index] = item;
    ++count;
}

void TNSCollection::atPut(ccIndex index, void *item)
{
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return;
    }
    items[index] = item;
}

ccIndex TNSCollection::insert(void *item)
{
    ccIndex at = count;
    atInsert(at, item);
    return at;
}

void TNSCollection::error(ccIndex, ccIndex)
{
    std::exit(211);
}

void *TNSCollection::firstThat(ccTestFunc test, void *arg)
{
    for (ccIndex i = 0; i < count; ++i)
        if (test(items[i], arg))
            return items[i];
    return nullptr;
}

void *TNSCollection::lastThat(ccTestFunc test, void *arg)
{
    // An empty collection starts at -1 and the loop does not run.
    for (ccIndex i = count - 1; i >= 0; --i)
        if (test(items[i], arg))
            return items[i];
    return nullptr;
}

void TNSCollection::forEach(ccAppFunc action, void *arg)
{
    for (ccIndex i = 0; i < count; ++i)
        action(items[i], arg);
}

void TNSCollection::pack()
{
    // kept never passes i, so packing in place overwrites no unread slot. The order stays: a,
    // null, b becomes a, b.
    ccIndex kept = 0;
    for (ccIndex i = 0; i < count; ++i)
        if (items[i])
            items[kept++] = items[i];
    count = kept;
}

void TNSCollection::setLimit(ccIndex aLimit)
{
    // The limit never falls below count, so shrinking loses no item.
    if (aLimit < count)
        aLimit = count;
    if (aLimit > maxCollectionSize)
        aLimit = maxCollectionSize;
    if (aLimit == limit)
        return;
    void **grown = nullptr;
    if (aLimit > 0) {
        // No room: keep the old array; an insert then reports an overflow.
        grown = new (std::nothrow) void *[std::size_t(aLimit)];
        if (!grown)
            return;
        if (count > 0)
            std::memcpy(grown, items, std::size_t(count) * sizeof(void *));
    }
    // The old array goes only after the copy, so a failed allocation leaves the collection as it
    // was.
    delete[] items;
    items = grown;
    limit = aLimit;
}

// Items of an untyped collection are plain memory; classes that store
// objects override this.
void TNSCollection::freeItem(void *item)
{
    ::operator delete(item);
}

// As a virtual base TNSCollection is built by the most derived class, usually
// with its default constructor, so the size is set here as well.
TCollection::TCollection(ccIndex aLimit, ccIndex aDelta) : TNSCollection(aLimit, aDelta)
{
    delta = aDelta;
    setLimit(aLimit);
}
