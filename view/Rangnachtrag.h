#pragma once

#include "view/Ansicht.h"

#include <cstdint>

// Keeps the list ranks of the view's names (Ansicht::listenRang) what a rebuild from the file
// would make them while names join the view in place, by a store or an append taken in: a name
// the list holds equal to one of the view's takes that one's rank; any other name gets a rank of
// its own just before the first rank whose names the list puts after it, the ranks from there
// on moving up. The ranks stay small numbers without gaps, as the rebuild gives them. Finding a
// name's place costs a binary search of comparisons over one name per rank; renumbering, one
// pass over the names' ranks.
class Rangnachtrag {
public:
    // Gives ranks to the names the view took since its ranks were last given (the ids from
    // listenRang.size() on), if its ranks are the file's as the view knows it; else the ranks
    // stay behind and nothing changes.
    static void nachfuehren(Ansicht &ansicht);
};
