/*
 * Keeps exit actions under the id that add returned. runAll takes them all at once and runs them
 * in increasing id order, which is the order they were added.
 */
#include "ShutdownHooks.h"

#include <map>

namespace {
std::map<int, std::function<void()>>& hooks()
{
    static std::map<int, std::function<void()>> all;
    return all;
}
int nextId = 1;
}

int ShutdownHooks::add(std::function<void()> hook)
{
    hooks().emplace(nextId, std::move(hook));
    return nextId++;
}

void ShutdownHooks::remove(int id)
{
    hooks().erase(id);
}

void ShutdownHooks::runAll()
{
    // Moving the map out and clearing the store first means a hook that adds or removes hooks
    // touches only the emptied store, not the map being looped over.
    auto all = std::move(hooks());
    hooks().clear();
    for (auto& [id, hook] : all)
        hook();
}
