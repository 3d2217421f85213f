#pragma once

#include <string>
#include <vector>

namespace wordml {

// Word 2003 XML stores a picture's bytes once, in a w:binData named "wordml://..." at its first
// use; later uses of the same picture only name it. A w:binData that an emptied story took away
// but that another place still names moves there: into the w:pict holding its first remaining use.
class PictureData {
public:
    struct Removed {
        std::string name; // its w:name
        std::string element; // the whole w:binData element
    };

    // The output with every removed picture that is still named, but no longer defined, put back.
    static std::string keepUsed(std::string output, const std::vector<Removed>& removed);
};

} // namespace wordml
