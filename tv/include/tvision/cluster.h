/*
 * Declares a view that handles a list of labelled items as one control. TCluster holds the texts,
 * a 32-bit value and the current item, and offers virtual methods through which a derived class
 * decides how items are drawn, marked and pressed. TRadioButtons and TCheckBoxes are two such
 * variants, and both take their texts as a chain of TSItem nodes.
 */
#ifndef TVISION_CLUSTER_H
#define TVISION_CLUSTER_H

#include <tvision/dialogs.h>

#include <cstdint>
#include <string>
#include <vector>

// One item text of a cluster's list; the cluster copies the text and deletes the node.
class TSItem {
public:
    TSItem(const char *aValue, TSItem *aNext) : value(newStr(aValue)), next(aNext) {}
    // Frees this node's text but not the rest of the chain, so code that deletes a list must read
    // next before it deletes each node.
    ~TSItem() { delete[] value; }
    // A copied node would share value, and both destructors would free it.
    TSItem(const TSItem &) = delete;
    TSItem &operator=(const TSItem &) = delete;

    const char *value;
    TSItem *next;
};

// Entries: 1 normal, 2 selected, 3 normal shortcut, 4 selected shortcut, 5 disabled item.
#define cpCluster "\x10\x11\x12\x12\x1F"

class TCluster : public TView {
public:
    TCluster(const TRect &bounds, TSItem *aStrings);
    ~TCluster();

    virtual ushort dataSize();
    void drawBox(const char *icon, char marker);
    // marker holds the glyph for each multiMark value.
    void drawMultiBox(const char *icon, const char *marker);
    virtual void getData(void *rec);
    virtual ushort getHelpCtx();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual Boolean mark(int item);
    virtual uchar multiMark(int item);
    virtual void press(int item);
    virtual void movedTo(int item);
    virtual void setData(void *rec);
    virtual void setState(ushort aState, Boolean enable);
    virtual void setButtonState(uint32_t aMask, Boolean enable);
    Boolean buttonState(int item);

protected:
    uint32_t value;
    int sel;
    uint32_t enableMask;
    std::vector<std::string> strings;

    // Returned as int so that it compares with sel and the item arguments without mixing signed
    // and unsigned.
    int itemCount() const { return int(strings.size()); }
    int column(int item);
    int row(int item);

private:
    int rows() const;
    int findSel(TPoint p);
    Boolean hotItem(TEvent &event);
    void moveSel(int to);
};

// Overrides movedTo and setData as well, which TCheckBoxes inherits, so a change to either in
// TCluster does not reach both variants alike.
class TRadioButtons : public TCluster {
public:
    TRadioButtons(const TRect &bounds, TSItem *aStrings) : TCluster(bounds, aStrings) {}

    virtual void draw();
    virtual Boolean mark(int item);
    virtual void movedTo(int item);
    virtual void press(int item);
    virtual void setData(void *rec);
};

class TCheckBoxes : public TCluster {
public:
    TCheckBoxes(const TRect &bounds, TSItem *aStrings) : TCluster(bounds, aStrings) {}

    virtual void draw();
    virtual Boolean mark(int item);
    virtual void press(int item);
};

#endif
