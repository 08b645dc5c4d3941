/*
 * Reads a request's count and names frame kinds.
 */
#include "HeardFrame.h"

int HeardFrame::requestCount() const
{
    const int code = function();
    // Functions 5 and 6 carry the written value at offset 4, not a count.
    return code == 5 || code == 6 ? 1 : word(4);
}

const char *HeardFrame::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Request:
        return "request";
    case Kind::Answer:
        return "answer";
    case Kind::Exception:
        return "exception";
    case Kind::Damaged:
        break;
    }
    return "damaged";
}
