#include "engine/UpdateRequestGate.h"

namespace halcyonite {

bool UpdateRequestGate::frameEnded()
{
    drawing_.store(false);
    return held_.exchange(false);
}

bool UpdateRequestGate::holds()
{
    if (!drawing_.load())
        return false;
    held_.store(true);
    // The frame may have ended between the two steps: if it did and the
    // render thread did not see the request held, it is let through here.
    // Exactly one side takes a held request.
    if (drawing_.load())
        return true;
    return !held_.exchange(false);
}

} // namespace halcyonite
