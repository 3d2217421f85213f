/*
 * The description is kept both as the runtime_error message and as the QString that description()
 * returns.
 */
#include "Failure.h"

Failure::Failure(const QString& description, int number, ReasonCode reason)
    : std::runtime_error(description.toStdString())
    , m_description(description)
    , m_number(number)
    , m_reason(reason)
{
}
