// Walking a folder's chain of items. Every walk is bounded: it ends at the last item, at a
// link that leads out of the file or in front of the first item's place (into the header or
// the root), at a node that does not stand at its own offset, or when the chain comes back to
// an item it has passed (a loop, found with Brent's method, so no memory is needed however
// long the chain).
#pragma once
#include "btnfile.h"

struct BtnWalk {
    ButtonFile *bf;
    ButtonNode node; // the current item
    ButtonNode prev; // the node that links to it: the folder for the first item
    int index;       // of the current item
    int looped;      // the walk ended because the current item's next leads back
    int raw;         // report nodes as read, without the self-offset check
    uint32_t mark;
    uint32_t power;
    uint32_t lam;
};

// A node is sound when it can be written back where it was read.
int BtnNodeAt(ButtonFile *bf, uint32_t offset, ButtonNode *node, int raw);
// The first item of folder; 0 when it has none (or the folder node is not a folder).
int BtnWalkFirst(BtnWalk *w, ButtonFile *bf, const ButtonNode *folder, int raw = 0);
// Moves to the next item; 0 at the end of the chain.
int BtnWalkNext(BtnWalk *w);
