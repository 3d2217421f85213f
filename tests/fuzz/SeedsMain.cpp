// Writes the builder's seed documents into the folder given, for the fuzzer's corpus.
#include "SeedDocuments.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    std::printf("%d seed documents\n", SeedDocuments::write(argv[1]));
    return 0;
}
