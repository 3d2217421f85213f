#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace word97 {
class CompoundFile;
}

// The engines' whole path over arbitrary bytes: open them as RTF (when they begin so) or as a
// package, give the first section a different first page, empty every shown header and footer,
// save into the scratch folder and open the result. The rule, whatever the input: no memory error, no hang, no
// unbounded allocation, and nothing but engine::EngineError ends the pass early. A package that opened and saved must
// open again with every shown story empty, and no temporary file may stay behind; anything else aborts. Bytes that
// parse as a legacy container take replaced streams (grown, cut): each is refused with the container untouched, or
// patched into one that parses and reads the new bytes back.
class FuzzCase {
public:
    enum class Outcome { Refused, Failed, Saved };

    explicit FuzzCase(std::string folder); // an existing folder the case may fill and empty
    Outcome run(const std::uint8_t* data, std::size_t size) const;

private:
    // Doc: the engine the bytes call for (engine::Document, or rtf::RtfDocument for RTF).
    // `firstPageOwn`: whether the edited document's first section had a first page of its own
    // (an RTF document whose page 1 shows nothing keeps none).
    template <class Doc> Outcome edit(const std::string& in, const std::string& out, bool& firstPageOwn) const;
    template <class Doc> void checkSaved(const std::string& out, bool firstPageOwn) const;
    void checkPatched(const word97::CompoundFile& container) const;
    // A Word 97 document's headers and footers emptied by our own engine, where it takes them.
    void editWord97(const std::string& bytes) const;
    void editWord97(const std::string& bytes, bool keepPageNumbers, bool firstPageOnly) const;
    void checkFolder() const;

    std::string m_folder;
};
