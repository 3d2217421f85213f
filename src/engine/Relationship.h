#pragma once

#include <string>

namespace engine {

// One entry of a relationships part.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

} // namespace engine
