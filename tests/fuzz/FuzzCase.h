#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The engine's whole path over arbitrary bytes: open them as a package, give the first section a
// different first page, empty every shown header and footer, save into the scratch folder and open
// the result. The rule, whatever the input: no memory error, no hang, no unbounded allocation, and
// nothing but engine::EngineError ends the pass early. A package that opened and saved must open
// again with every shown story empty, and no temporary file may stay behind; anything else aborts.
class FuzzCase {
public:
    enum class Outcome { Refused, Failed, Saved };

    explicit FuzzCase(std::string folder); // an existing folder the case may fill and empty
    Outcome run(const std::uint8_t* data, std::size_t size) const;

private:
    Outcome edit(const std::string& in, const std::string& out) const;
    void checkSaved(const std::string& out) const;
    void checkFolder() const;

    std::string m_folder;
};
