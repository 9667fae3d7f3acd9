/*
 * Keeps one replaceable provider function and asks it afresh at each lookup, so no coordinator
 * pointer is held here; without a provider the answer is null.
 */
#include "engine/CurrentCoordinator.h"

namespace halcyonite {

namespace {

CurrentCoordinator::Provider& provider()
{
    static CurrentCoordinator::Provider current;
    return current;
}

} // namespace

void CurrentCoordinator::setProvider(Provider newProvider)
{
    provider() = std::move(newProvider);
}

HalcyoniteCoordinator* CurrentCoordinator::get()
{
    const Provider& current = provider();
    return current ? current() : nullptr;
}

} // namespace halcyonite
