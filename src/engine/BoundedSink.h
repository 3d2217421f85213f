#pragma once

#include "ByteSink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Passes bytes on until `limit` of them have gone through, then refuses with
// EngineError(Hostile) naming `path` and the bound (`bound` says how it was reckoned): a save
// never writes more than its document justifies.
class BoundedSink : public ByteSink {
public:
    BoundedSink(std::unique_ptr<ByteSink> next, std::uint64_t limit, std::string path, std::string bound);
    void write(const char* data, std::size_t size) override;
    void finish() override;

private:
    std::unique_ptr<ByteSink> m_next;
    std::uint64_t m_left;
    std::string m_path;
    std::string m_bound;
};

} // namespace engine
