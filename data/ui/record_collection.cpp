/*
 * Holds the list's records in the order they were inserted and deletes them as their owner. The
 * base class still searches before it inserts, but the comparison here steers that search to the
 * end.
 */
#include "data/ui/record_collection.h"

TData::TData(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
             unsigned char b4, unsigned char b5, unsigned char b6, unsigned char b7,
             unsigned char b8, unsigned char b9, unsigned char b10, unsigned char b11,
             unsigned char b12, unsigned char b13, unsigned char b14, unsigned char b15,
             unsigned char b16, unsigned char b17)
    : data{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, b17}
{
}

TData::~TData()
{
}

TDataCollection::TDataCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta)
{
}

void *TDataCollection::keyOf(void *item)
{
    return item;
}

ccIndex TDataCollection::indexOf(void *item)
{
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    return ccNotFound;
}

ccIndex TDataCollection::insert(TData *item)
{
    // The base class must be named: a plain insert(item) would pick this overload again and
    // recurse without end.
    return TSortedCollection::insert(item);
}

int TDataCollection::compare(void *key1, void *key2)
{
    // The sign matters: -1 sends the base class's binary search to the right each time, while 1
    // would put new records at the front.
    return key1 == key2 ? 0 : -1;
}

void TDataCollection::freeItem(void *item)
{
    // Items are stored as void pointers, so the cast is needed for the destructor to run.
    delete static_cast<TData *>(item);
}

void *TDataCollection::readItem(ipstream &)
{
    return nullptr;
}

void TDataCollection::writeItem(void *, opstream &)
{
}
