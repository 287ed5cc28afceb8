#include <tvision/collections.h>

TNSSortedCollection::TNSSortedCollection() : duplicates(False)
{
}

// The virtual base may have been default-built by the most derived class.
TNSSortedCollection::TNSSortedCollection(ccIndex aLimit, ccIndex aDelta)
    : TNSCollection(aLimit, aDelta), duplicates(False)
{
    delta = aDelta;
    setLimit(aLimit);
}

void *TNSSortedCollection::keyOf(void *item)
{
    return item;
}

// Ends on the match (the first of equal items when duplicates are allowed)
// or on the place where key would be inserted, possibly count.
Boolean TNSSortedCollection::search(void *key, ccIndex &index)
{
    ccIndex l = 0;
    ccIndex h = count - 1;
    Boolean found = False;
    while (l <= h) {
        ccIndex m = l + (h - l) / 2;
        int c = compare(keyOf(items[m]), key);
        if (c < 0) {
            l = m + 1;
        } else {
            h = m - 1;
            if (c == 0) {
                found = True;
                if (!duplicates)
                    l = m;
            }
        }
    }
    index = l;
    return found;
}

ccIndex TNSSortedCollection::indexOf(void *item)
{
    ccIndex i;
    if (!search(keyOf(item), i))
        return ccNotFound;
    if (duplicates) {
        while (i < count && items[i] != item)
            ++i;
        if (i == count)
            return ccNotFound;
    }
    return i;
}

ccIndex TNSSortedCollection::insert(void *item)
{
    ccIndex i;
    if (!search(keyOf(item), i) || duplicates)
        atInsert(i, item);
    return i;
}

TSortedCollection::TSortedCollection(ccIndex aLimit, ccIndex aDelta)
    : TNSCollection(aLimit, aDelta), TNSSortedCollection(aLimit, aDelta), TCollection(aLimit, aDelta)
{
}
