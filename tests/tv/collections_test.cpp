/*
 * Checks the untyped and sorted collections: growth, removal, searching, iteration, ownership and
 * the reaction to bad indexes. The small subclasses here open up protected fields, count
 * destructor calls or replace error(), so that effects inside a collection become visible.
 * Ownership decides how each test is set up: collections of stack objects are made non-owning or
 * emptied with removeAll() before anything could free their items, while heap items are left for
 * the collection to free. Items are compared by value through values() and by address where
 * identity matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tvision/collections.h>

namespace {

// An untyped collection whose fields a test can look at.
struct Probe : TNSCollection {
    using TNSCollection::TNSCollection;
    ccIndex lim() const { return limit; }
    void setOwning(Boolean on) { shouldDelete = on; }
};

// Records misuse instead of ending the program.
struct Tolerant : Probe {
    using Probe::Probe;
    std::vector<ccIndex> codes;
    // Returning from here lets the calling method run on after the error, so the tests can see
    // whether it still leaves the items alone.
    void error(ccIndex code, ccIndex) override { codes.push_back(code); }
};

// Counts destructor calls in an int owned by the test, which must outlive the object.
struct Tracked {
    explicit Tracked(int v, int *counter) : value(v), deaths(counter) {}
    ~Tracked() { ++*deaths; }
    int value;
    int *deaths;
};

// Owns Tracked objects and deletes them with their destructors.
struct TrackedCollection : Probe {
    using Probe::Probe;

private:
    // The cast is needed because deleting through void * would not run ~Tracked(), and deaths
    // would stay unchanged.
    void freeItem(void *item) override { delete static_cast<Tracked *>(item); }
};

int valueOf(TNSCollection &c, ccIndex i)
{
    return *static_cast<int *>(c.at(i));
}

// Reads each item as an int, so null entries must be packed away before this is called.
std::vector<int> values(TNSCollection &c)
{
    std::vector<int> v;
    for (ccIndex i = 0; i < c.getCount(); ++i)
        v.push_back(valueOf(c, i));
    return v;
}

// Items the tests own themselves (collections made non-owning).
struct Ints {
    // Each element equals its own index, so the values read back also tell which pointers are
    // stored.
    int v[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    void *operator[](int i) { return &v[i]; }
};

TEST(Collection, GrowsByDeltaWhenFull)
{
    Ints n;
    // Room for 2, growing by 3. The third insert raises the limit to 5 and the sixth item to 8;
    // inserts with room left do not change it.
    Probe c(2, 3);
    // The ints are on the stack, so the collection must never free them.
    c.setOwning(False);
    EXPECT_EQ(c.lim(), 2);
    EXPECT_EQ(c.insert(n[0]), 0);
    EXPECT_EQ(c.insert(n[1]), 1);
    EXPECT_EQ(c.lim(), 2);
    EXPECT_EQ(c.insert(n[2]), 2);
    EXPECT_EQ(c.lim(), 5);
    c.insert(n[3]);
    c.insert(n[4]);
    EXPECT_EQ(c.lim(), 5);
    c.atInsert(0, n[5]);
    EXPECT_EQ(c.lim(), 8);
    EXPECT_EQ(values(c), (std::vector<int>{5, 0, 1, 2, 3, 4}));
    c.atInsert(3, n[6]);
    // An index equal to the count is valid for atInsert() and appends.
    c.atInsert(c.getCount(), n[7]);
    EXPECT_EQ(values(c), (std::vector<int>{5, 0, 1, 6, 2, 3, 4, 7}));
    EXPECT_EQ(c.indexOf(n[6]), 3);
    EXPECT_EQ(c.indexOf(n[7]), 7);
    c.removeAll();
}

TEST(Collection, RemoveReplacePackAndSetLimit)
{
    Ints n;
    Probe c(4, 4);
    c.setOwning(False);
    for (int i = 0; i < 6; ++i)
        c.insert(n[i]);
    c.atRemove(0);
    c.remove(n[3]);
    EXPECT_EQ(values(c), (std::vector<int>{1, 2, 4, 5}));
    c.atPut(1, n[9]);
    EXPECT_EQ(values(c), (std::vector<int>{1, 9, 4, 5}));

    // The list becomes null, 9, 4, 5 and then null, 9, null, 4, 5; pack() drops both nulls and
    // keeps the order of the rest.
    c.atPut(0, nullptr);
    c.atInsert(2, nullptr);
    c.pack();
    EXPECT_EQ(values(c), (std::vector<int>{9, 4, 5}));

    // The limit cannot go below the number of stored items, so asking for 1 with three items gives
    // 3.
    c.setLimit(1);
    EXPECT_EQ(c.lim(), 3);
    c.setLimit(20);
    EXPECT_EQ(c.lim(), 20);
    EXPECT_EQ(values(c), (std::vector<int>{9, 4, 5}));
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
}

TEST(Collection, ForEachFirstThatLastThat)
{
    Ints n;
    Probe c(10, 5);
    c.setOwning(False);
    for (int i : {3, 8, 4, 9, 1})
        c.insert(n[i]);

    std::vector<int> seen;
    // The callback is a plain function pointer, so the lambda captures nothing and gets its vector
    // through the void * argument.
    c.forEach([](void *item, void *arg) { static_cast<std::vector<int> *>(arg)->push_back(*static_cast<int *>(item)); },
              &seen);
    EXPECT_EQ(seen, (std::vector<int>{3, 8, 4, 9, 1}));

    // Above 5 are 8 and 9, at indexes 1 and 3, so the two directions give different answers. With
    // 9 the strict comparison matches nothing and both return null.
    int limit = 5;
    auto above = [](void *item, void *arg) -> Boolean { return *static_cast<int *>(item) > *static_cast<int *>(arg); };
    EXPECT_EQ(c.firstThat(above, &limit), n[8]);
    EXPECT_EQ(c.lastThat(above, &limit), n[9]);
    limit = 9;
    EXPECT_EQ(c.firstThat(above, &limit), nullptr);
    EXPECT_EQ(c.lastThat(above, &limit), nullptr);
    c.removeAll();
}

TEST(Collection, OwningCollectionFreesItemsOnDestroy)
{
    int deaths = 0;
    auto *c = new TrackedCollection(2, 2);
    for (int i = 0; i < 5; ++i)
        c->insert(new Tracked(i, &deaths));
    c->atFree(1);
    EXPECT_EQ(deaths, 1);
    // After atFree(1) the items are 0, 2, 3, 4, so index 2 holds the object with value 3. Freeing
    // it leaves three live objects, whose deaths bring the count from 2 to 5 at the end.
    void *third = c->at(2);
    c->free(third);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(c->getCount(), 3);
    c->atInsert(1, nullptr);   // freeing a null item is harmless
    TObject::destroy(c);
    EXPECT_EQ(deaths, 5);
}

TEST(Collection, FreeAllFreesRemoveAllForgets)
{
    int deaths = 0;
    TrackedCollection c(4, 4);
    Tracked kept(0, &deaths);
    c.insert(&kept);
    // Must come before freeAll(): kept is on the stack, and an owning collection would delete it.
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
    EXPECT_EQ(deaths, 0);

    c.insert(new Tracked(1, &deaths));
    c.insert(new Tracked(2, &deaths));
    c.freeAll();
    EXPECT_EQ(c.getCount(), 0);
    EXPECT_EQ(deaths, 2);
}

TEST(Collection, NonOwningDestroyForgetsItems)
{
    int deaths = 0;
    Tracked a(1, &deaths), b(2, &deaths);
    auto *c = new TrackedCollection(2, 2);
    // Ownership is read when the collection is destroyed; left on, it would delete a and b, which
    // are on the stack. Their own destructors run after the check of deaths.
    c->setOwning(False);
    c->insert(&a);
    c->insert(&b);
    TObject::destroy(c);
    EXPECT_EQ(deaths, 0);
}

// The release itself is the sanitizers' to see (a leak, or a mismatched
// delete); here, that freeing takes the item out and leaves the others.
TEST(Collection, DefaultFreeItemReleasesPlainMemory)
{
    // Probe does not override freeItem(), so the inherited one releases these ints.
    auto *c = new Probe(1, 1);
    int *first = new int(1), *second = new int(2), *third = new int(3);
    c->insert(first);
    c->insert(second);
    c->insert(third);
    c->atFree(0);
    c->free(third);
    ASSERT_EQ(c->getCount(), 1);
    EXPECT_EQ(c->at(0), second);
    EXPECT_EQ(*second, 2);
    TObject::destroy(c);
}

TEST(CollectionDeathTest, MisuseEndsWithCode211)
{
    Ints n;
    Probe c(2, 0);
    c.setOwning(False);
    c.insert(n[0]);
    // Each EXPECT_EXIT statement runs in a child process, so the collection here still holds just
    // n[0] afterwards and every case starts from the same state.
    EXPECT_EXIT(c.at(1), testing::ExitedWithCode(211), "");
    EXPECT_EXIT(c.at(-1), testing::ExitedWithCode(211), "");
    EXPECT_EXIT(c.indexOf(n[5]), testing::ExitedWithCode(211), "");
    EXPECT_EXIT(c.atPut(1, n[1]), testing::ExitedWithCode(211), "");
    // With one item, index 1 would be a valid append; 2 is the first index out of range.
    EXPECT_EXIT(c.atInsert(2, n[1]), testing::ExitedWithCode(211), "");
    EXPECT_EXIT(c.atRemove(1), testing::ExitedWithCode(211), "");
    c.insert(n[1]);
    EXPECT_EXIT(c.insert(n[2]), testing::ExitedWithCode(211), "");   // full, delta 0
    c.removeAll();
}

TEST(Collection, MisuseThatReturnsTouchesNothing)
{
    Ints n;
    Tolerant c(2, 0);
    c.setOwning(False);
    c.insert(n[0]);
    c.insert(n[1]);

    EXPECT_EQ(c.at(2), nullptr);
    EXPECT_EQ(c.at(-5), nullptr);
    EXPECT_EQ(c.indexOf(n[7]), ccNotFound);
    c.atInsert(-1, n[2]);
    c.atInsert(3, n[2]);
    c.atPut(2, n[2]);
    c.atRemove(2);
    c.atFree(-1);
    c.remove(n[7]);   // not found, then a bad index
    // Eight calls report one error each and the last remove() reports two, which makes ten.
    EXPECT_EQ(c.codes.size(), 10u);
    for (ccIndex code : c.codes)
        EXPECT_EQ(code, coIndexError);

    c.codes.clear();
    c.insert(n[2]);   // full and delta 0
    EXPECT_EQ(c.codes, std::vector<ccIndex>{coOverflow});
    EXPECT_EQ(values(c), (std::vector<int>{0, 1}));
    c.removeAll();
}

// Sorted ints, compared by value.
struct IntSorted : TNSSortedCollection {
    // TNSCollection is a virtual base, so this most derived class has to construct it itself; the
    // arguments passed on by TNSSortedCollection are not used for it.
    IntSorted(Boolean dup) : TNSCollection(4, 4), TNSSortedCollection(4, 4) { duplicates = dup; shouldDelete = False; }

private:
    int compare(void *a, void *b) override
    {
        int x = *static_cast<int *>(a), y = *static_cast<int *>(b);
        // Comparing instead of subtracting cannot overflow for ints far apart.
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

// index is where the key was found, or where it would have to be inserted to keep the order.
struct SearchCase {
    int key;
    bool found;
    ccIndex index;
};

TEST(SortedCollection, SearchLandingPointsWithDuplicates)
{
    int v[] = {30, 10, 20, 20, 20};
    IntSorted c(True);
    // The loop variable is a reference, so the addresses stored are those of the elements of v and
    // not of a temporary copy.
    for (int &x : v)
        c.insert(&x);
    EXPECT_EQ(values(c), (std::vector<int>{10, 20, 20, 20, 30}));
    // The newest duplicate goes before the older equal ones.
    EXPECT_EQ(c.at(1), &v[4]);
    EXPECT_EQ(c.at(3), &v[2]);

    for (SearchCase sc : {SearchCase{5, false, 0}, {10, true, 0}, {15, false, 1}, {20, true, 1},
                          {25, false, 4}, {30, true, 4}, {99, false, 5}}) {
        // A start value that search() never returns shows that the index is written for missing
        // keys too. Among equals it is the first one: 20 gives 1, and 25 gives 4, behind all
        // three.
        ccIndex i = -7;
        EXPECT_EQ(c.search(&sc.key, i), sc.found) << sc.key;
        EXPECT_EQ(i, sc.index) << sc.key;
    }

    // indexOf finds the very object among equals, and nothing for a stranger.
    EXPECT_EQ(c.indexOf(&v[3]), 2);
    EXPECT_EQ(c.indexOf(&v[2]), 3);
    // Same value as three stored items but another address, so with duplicates allowed it counts
    // as not found.
    int stranger = 20;
    EXPECT_EQ(c.indexOf(&stranger), ccNotFound);
    int missing = 40;
    EXPECT_EQ(c.indexOf(&missing), ccNotFound);
    c.removeAll();
}

TEST(SortedCollection, WithoutDuplicatesAnEqualKeyIsNotStored)
{
    int v[] = {30, 10, 20};
    int again = 20;
    IntSorted c(False);
    for (int &x : v)
        c.insert(&x);
    // insert() returns the index of the equal item already there, and v[2] stays in its place.
    EXPECT_EQ(c.insert(&again), 1);
    EXPECT_EQ(c.getCount(), 3);
    EXPECT_EQ(c.at(1), &v[2]);
    EXPECT_EQ(c.indexOf(&again), 1);   // the equal key's index, even for another object

    for (SearchCase sc : {SearchCase{5, false, 0}, {10, true, 0}, {20, true, 1}, {25, false, 2},
                          {30, true, 2}, {31, false, 3}}) {
        ccIndex i = -7;
        EXPECT_EQ(c.search(&sc.key, i), sc.found) << sc.key;
        EXPECT_EQ(i, sc.index) << sc.key;
    }
    c.removeAll();
}

TEST(SortedCollection, EmptySearchEndsAtZero)
{
    IntSorted c(False);
    int k = 1;
    ccIndex i = -7;
    EXPECT_FALSE(c.search(&k, i));
    EXPECT_EQ(i, 0);
}

// A streamable sorted collection of owned strings, as a string list would be.
class Names : public TSortedCollection {
public:
    Names() : TSortedCollection(2, 2) {}

private:
    // strcmp() orders by byte, so capitals come before small letters and "kedd" is a different
    // name from "Kedd", sorted last.
    int compare(void *a, void *b) override { return std::strcmp(static_cast<char *>(a), static_cast<char *>(b)); }
    // The array form of delete has to match the way newStr() allocates.
    void freeItem(void *item) override { delete[] static_cast<char *>(item); }
    void *readItem(ipstream &) override { return nullptr; }
    void writeItem(void *, opstream &) override {}
};

TEST(SortedCollection, StringsKeptInByteOrderAndFreed)
{
    auto *c = new Names;
    int refused = 0;
    for (const char *s : {"Szerda", "Kedd", "Vasarnap", "Csutortok", "kedd", "Kedd"}) {
        char *copy = newStr(s);
        // insert() gives the index of the stored name either way, so only comparing pointers shows
        // whether the copy was taken. A refused copy still belongs to the caller and is deleted
        // here; a taken one is freed with the collection.
        if (c->at(c->insert(copy)) != copy) {   // an equal name is not taken
            delete[] copy;
            ++refused;
        }
    }
    EXPECT_EQ(refused, 1);
    std::vector<std::string> got;
    for (ccIndex i = 0; i < c->getCount(); ++i)
        got.push_back(static_cast<char *>(c->at(i)));
    EXPECT_EQ(got, (std::vector<std::string>{"Csutortok", "Kedd", "Szerda", "Vasarnap", "kedd"}));

    // "Sz" is a prefix of "Szerda" and so sorts just before it, after "Csutortok" and "Kedd":
    // index 2.
    char key[] = "Sz";
    ccIndex i = -1;
    EXPECT_FALSE(c->search(key, i));
    EXPECT_EQ(i, 2);

    TCollection *asPlain = c;   // what a list box is handed
    EXPECT_EQ(asPlain->getCount(), 5);
    TObject::destroy(c);
}

} // namespace
