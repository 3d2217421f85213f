/*
 * Counts down a byte allowance and forwards each write to the wrapped sink; a write larger than
 * what is left is refused whole, before any of it passes on.
 */
#include "BoundedSink.h"

#include "EngineError.h"

namespace engine {

BoundedSink::BoundedSink(std::unique_ptr<ByteSink> next, std::uint64_t limit, std::string path, std::string bound)
    : m_next(std::move(next))
    , m_left(limit)
    , m_path(std::move(path))
    , m_bound(std::move(bound))
{
}

void BoundedSink::write(const char* data, std::size_t size)
{
    // With a limit of 100, writes of 60 and then 50: the second throws, 40 still unused.
    if (size > m_left)
        throw EngineError::make(EngineError::Kind::Hostile, m_path,
            "its result would be larger than its bound on bytes written allows (" + m_bound + ")");
    m_left -= size;
    m_next->write(data, size);
}

void BoundedSink::finish()
{
    m_next->finish();
}

} // namespace engine
