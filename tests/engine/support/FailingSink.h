#pragma once

#include "ByteSink.h"

#include <memory>

// Passes bytes on until `budget` is spent, then fails the way a full disk does.
class FailingSink : public engine::ByteSink {
public:
    FailingSink(std::unique_ptr<engine::ByteSink> inner, std::size_t budget);
    void write(const char* data, std::size_t size) override;
    void finish() override;

    static engine::SinkDecorator after(std::size_t budget);

private:
    std::unique_ptr<engine::ByteSink> m_inner;
    std::size_t m_budget;
};
