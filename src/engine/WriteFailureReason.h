#pragma once

#include <string>

namespace engine {

// Why a file could not be written, as a user reads it, from the system's error number.
std::string WriteFailureReason(int error);

} // namespace engine
