#ifndef DATA_UI_RECORD_COLLECTION_H
#define DATA_UI_RECORD_COLLECTION_H

#include <tvision/collections.h>

#include "data/record.h"

// One switching program as the program list holds it.
class TData : public TObject {
public:
    TData(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
          unsigned char b4, unsigned char b5, unsigned char b6, unsigned char b7,
          unsigned char b8, unsigned char b9, unsigned char b10, unsigned char b11,
          unsigned char b12, unsigned char b13, unsigned char b14, unsigned char b15,
          unsigned char b16, unsigned char b17);
    virtual ~TData();

    unsigned char data[recordLength];
};

// The program list's records. The key is the record object itself and no two
// objects compare equal, so every insert appends: the collection keeps the
// order of insertion, and a search with any other key ends at count. That
// search cannot find a record either, so indexOf (and with it remove and free
// by pointer) looks for the pointer itself.
class TDataCollection : public TSortedCollection {
public:
    TDataCollection(ccIndex aLimit, ccIndex aDelta);

    virtual void *keyOf(void *item);
    // The index of that very record, ccNotFound when it is not here.
    virtual ccIndex indexOf(void *item);
    using TSortedCollection::insert;
    virtual ccIndex insert(TData *item);

private:
    virtual int compare(void *key1, void *key2);
    virtual void freeItem(void *item);
    // Never streamed: the program file is written record by record.
    virtual void *readItem(ipstream &);
    virtual void writeItem(void *, opstream &);
};

#endif
