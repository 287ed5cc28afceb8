/*
 * Checks the list that holds the program records by pointer. Records are made from 18 raw bytes
 * and handed to a collection created afresh for each test, which deletes what it still holds when
 * destroyed. The tests show that order is that of insertion, that equal bytes do not make two
 * records the same, and that taking a record out is distinct from freeing it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/ui/record_collection.h"
#include "data/empty_slot.h"

using namespace rec;

namespace {

TData *newRecord(const unsigned char *b)
{
    return new TData(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
                     b[10], b[11], b[12], b[13], b[14], b[15], b[16], b[17]);
}

TData *emptyRecord(int slot)
{
    unsigned char b[recordLength];
    emptySlotRecord(b, slot);
    return newRecord(b);
}

// Counts its deletions, to see the collection free through the virtual destructor.
struct CountedData : TData {
    // The byte values do not matter here. The counter belongs to the test and must outlive the
    // record.
    explicit CountedData(int *counter) : TData(1, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0), deaths(counter) {}
    ~CountedData() override { ++*deaths; }
    int *deaths;
};

TEST(TData, StoresTheBytesInOrder)
{
    // The last byte is 255 and not 17, to show that the full range of a byte is kept.
    TData d(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 255);
    for (int i = 0; i < recordLength; ++i)
        EXPECT_EQ(d.data[i], i == 17 ? 255 : i);
}

class DataCollection : public testing::Test {
protected:
    void SetUp() override { list = new TDataCollection(50, 1); }
    void TearDown() override { TObject::destroy(list); }
    TDataCollection *list;
};

TEST_F(DataCollection, KeepsInsertionOrder)
{
    for (int slot = 1; slot <= 50; ++slot)
        EXPECT_EQ(list->insert(emptyRecord(slot)), slot - 1);
    ASSERT_EQ(list->getCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(static_cast<TData *>(list->at(i))->data[rec::sno], i + 1);
    // Grows past its first limit by delta.
    EXPECT_EQ(list->insert(emptyRecord(51)), 50);
}

TEST_F(DataCollection, EqualContentsAreBothKept)
{
    TData *a = emptyRecord(5);
    TData *b = emptyRecord(5);
    list->insert(a);
    list->insert(b);
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->at(0), a);
    EXPECT_EQ(list->at(1), b);
}

TEST_F(DataCollection, SearchByAnyOtherKeyEndsAtCount)
{
    for (int slot = 1; slot <= 3; ++slot)
        list->insert(emptyRecord(slot));
    char typed[] = "1";
    unsigned char sameBytes[recordLength];
    emptySlotRecord(sameBytes, 2);
    // Text, equal bytes and null are not pointers to a stored record; each search fails and leaves
    // the index at the count, 3.
    for (void *key : {static_cast<void *>(typed), static_cast<void *>(sameBytes), static_cast<void *>(nullptr)}) {
        ccIndex i = -1;
        EXPECT_FALSE(list->search(key, i));
        EXPECT_EQ(i, 3);
    }
}

TEST_F(DataCollection, FindsRemovesAndFreesARecordByItsPointer)
{
    std::vector<TData *> r;
    for (int slot = 1; slot <= 50; ++slot) {
        r.push_back(emptyRecord(slot));
        list->insert(r.back());
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(list->indexOf(r[i]), i);
    // A copy with equal bytes is not found, as indexOf goes by address.
    TData stranger(*r[3]);
    EXPECT_EQ(list->indexOf(&stranger), ccNotFound);
    // The list's search stays blind: the binary search never meets slot 1.
    ccIndex at = -1;
    EXPECT_FALSE(list->search(r[0], at));
    EXPECT_EQ(at, 50);

    // remove only takes the pointer out, so the test deletes the record itself; free further down
    // does both.
    list->remove(r[0]);
    EXPECT_EQ(list->getCount(), 49);
    EXPECT_EQ(list->at(0), r[1]);
    delete r[0];

    int deaths = 0;
    auto *counted = new CountedData(&deaths);
    list->atInsert(20, counted);
    list->free(counted);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list->getCount(), 49);
    // Without r[0] each record sits one place lower, and the counted one has come and gone: item
    // 20 is r[21].
    EXPECT_EQ(list->at(20), r[21]);
    EXPECT_EQ(list->at(48), r[49]);
}

TEST_F(DataCollection, FreesThroughTheVirtualDestructorAndSkipsNull)
{
    int deaths = 0;
    list->insert(new CountedData(&deaths));
    list->insert(new CountedData(&deaths));
    list->atInsert(1, nullptr);
    list->atFree(1);
    EXPECT_EQ(deaths, 0);
    list->atFree(0);
    EXPECT_EQ(deaths, 1);
    TObject::destroy(list);
    // Keeps TearDown from destroying the collection a second time; destroy accepts null.
    list = nullptr;
    EXPECT_EQ(deaths, 2);
}

} // namespace
