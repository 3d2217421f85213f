/*
 * Wraps another sink and forwards writes until a byte budget runs out, then throws the way a full
 * disk fails; after() wraps that as a decorator.
 */
#include "FailingSink.h"

#include <stdexcept>

FailingSink::FailingSink(std::unique_ptr<engine::ByteSink> inner, std::size_t budget)
    : m_inner(std::move(inner))
    , m_budget(budget)
{
}

// An oversized write passes on the part that fits, zeroes the budget and throws; after that, every
// non-empty write throws at once.
void FailingSink::write(const char* data, std::size_t size)
{
    if (size > m_budget) {
        m_inner->write(data, m_budget);
        m_budget = 0;
        throw std::runtime_error("No space left on device");
    }
    m_budget -= size;
    m_inner->write(data, size);
}

void FailingSink::finish()
{
    m_inner->finish();
}

engine::SinkDecorator FailingSink::after(std::size_t budget)
{
    return [budget](std::unique_ptr<engine::ByteSink> inner) -> std::unique_ptr<engine::ByteSink> {
        return std::make_unique<FailingSink>(std::move(inner), budget);
    };
}
