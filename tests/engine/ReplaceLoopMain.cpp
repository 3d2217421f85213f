// Replaces a document in place for ever, for the kill test: put the original back (a copy of
// ORIGINAL renamed over it), open it, empty every shown header and footer, save it over itself. Writes one
// byte to stdout once the first replacement is done, so the test knows it is under way.
#include "Document.h"
#include "FileBytes.h"

#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: engine_replace_loop DOCUMENT ORIGINAL\n");
        return 2;
    }
    const std::string target = argv[1];
    const std::string original = FileBytes::read(argv[2]);
    const std::string staged = std::string(argv[2]) + ".staged";
    for (bool first = true;; first = false) {
        FileBytes::write(staged, original);
        if (::rename(staged.c_str(), target.c_str()) != 0)
            return 1;
        auto doc = engine::Document::open(target);
        for (engine::StoryKind kind : { engine::StoryKind::Header, engine::StoryKind::Footer })
            for (const auto& ref : doc->shownStories(kind))
                doc->clearStory(ref);
        doc->saveAs(target);
        if (first && ::write(STDOUT_FILENO, ".", 1) != 1)
            return 1;
    }
}
