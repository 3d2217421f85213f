#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

// Where a saved package's bytes go. write() either takes all bytes or throws; finish() completes
// them (or throws). Any exception aborts the save and removes the temporary file.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const char* data, std::size_t size) = 0;
    virtual void finish() = 0;
};

// Wraps the sink a save writes to, so tests can inject failures (e.g. after N bytes).
using SinkDecorator = std::function<std::unique_ptr<ByteSink>(std::unique_ptr<ByteSink>)>;

} // namespace engine
