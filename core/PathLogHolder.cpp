/*
 * Shares one set among all holders through a function-local static, which GetSet exposes as a bare
 * pointer valid until the last holder goes.
 */
#include "core/PathLogHolder.h"

#include <memory>

namespace {

std::unique_ptr<ObjectMap<std::string, std::string>>& LoggedPaths()
{
    static std::unique_ptr<ObjectMap<std::string, std::string>> set;
    return set;
}

} // namespace

PathLogHolder::PathLogHolder()
{
    // Passing true makes the map delete its strings.
    if (++instance_count == 1)
        LoggedPaths() = std::make_unique<ObjectMap<std::string, std::string>>(true);
}

PathLogHolder::~PathLogHolder()
{
    if (--instance_count == 0)
        LoggedPaths().reset();
}

ObjectMap<std::string, std::string>* PathLogHolder::GetSet()
{
    return LoggedPaths().get();
}
