#pragma once

namespace engine {

// Enforced editing restriction of a document; values are the automation model's protection types.
enum class Protection { None = -1, TrackedChanges = 0, Comments = 1, Forms = 2, ReadOnly = 3 };

} // namespace engine
