#ifndef TVISION_COLLECTIONS_H
#define TVISION_COLLECTIONS_H

#include <tvision/ttypes.h>
#include <tvision/objects.h>

class ipstream;
class opstream;

constexpr ccIndex ccNotFound = -1;

// Codes handed to TNSCollection::error.
constexpr ccIndex coIndexError = -1;
constexpr ccIndex coOverflow = -2;

// A growable array of untyped item pointers. It owns its items by default:
// shutDown (through TObject::destroy) frees them with freeItem; the
// destructor alone only releases the pointer array.
class TNSCollection : public TObject {
public:
    TNSCollection(ccIndex aLimit, ccIndex aDelta);
    ~TNSCollection();

    virtual void shutDown();

    void *at(ccIndex index);
    virtual ccIndex indexOf(void *item);

    void atFree(ccIndex index);
    void atRemove(ccIndex index);
    void remove(void *item);
    void removeAll();
    void free(void *item);
    void freeAll();

    void atInsert(ccIndex index, void *item);
    void atPut(ccIndex index, void *item);
    virtual ccIndex insert(void *item);

    // A misuse (bad index, no room). The default ends the program with
    // exit code 211; an override that returns makes the call do nothing.
    virtual void error(ccIndex code, ccIndex info);

    void *firstThat(ccTestFunc test, void *arg);
    void *lastThat(ccTestFunc test, void *arg);
    void forEach(ccAppFunc action, void *arg);

    void pack();
    virtual void setLimit(ccIndex aLimit);

    ccIndex getCount() { return count; }

protected:
    TNSCollection();

    void **items;
    ccIndex count;
    ccIndex limit;
    ccIndex delta;
    Boolean shouldDelete;

private:
    virtual void freeItem(void *item);

    TNSCollection(const TNSCollection &) = delete;
    TNSCollection &operator=(const TNSCollection &) = delete;
};

class TCollection : public virtual TNSCollection {
public:
    TCollection(ccIndex aLimit, ccIndex aDelta);

private:
    virtual void *readItem(ipstream &) = 0;
    virtual void writeItem(void *, opstream &) = 0;
};

// Kept ordered by compare(keyOf(item), key); search is a binary search.
class TNSSortedCollection : public virtual TNSCollection {
public:
    TNSSortedCollection(ccIndex aLimit, ccIndex aDelta);

    virtual void *keyOf(void *item);
    virtual Boolean search(void *key, ccIndex &index);
    virtual ccIndex indexOf(void *item);
    virtual ccIndex insert(void *item);

    Boolean duplicates;

protected:
    TNSSortedCollection();

private:
    virtual int compare(void *key1, void *key2) = 0;
};

class TSortedCollection : public TNSSortedCollection, public TCollection {
public:
    TSortedCollection(ccIndex aLimit, ccIndex aDelta);

private:
    virtual void *readItem(ipstream &) = 0;
    virtual void writeItem(void *, opstream &) = 0;
};

#endif
