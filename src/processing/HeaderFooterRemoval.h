#pragma once

#include "PassResult.h"

#include <QString>

struct RemovalContext;

// Empties a document's header (footer) stories on all pages or on the first page only,
// as the options say, and saves it to the output path they give. Each call runs one
// word-processor instance of its own. Failures before the removal begins are reported
// and the call goes on; once it has begun, a failure while finishing is passed up.
// Nothing is saved unless every asked story was emptied: a story that cannot be, a first page
// that cannot be set apart, or no page option at all leave the document as it was.
// The answer says whether the result was saved, or held unwritten for the next pass (see
// RemovalContext), and where; `result`, when given, receives it
// also when a failure is passed up.
PassResult ClearHeaderFromFile(const QString& path, const RemovalContext& context, PassResult* result = nullptr);
PassResult ClearFooterFromFile(const QString& path, const RemovalContext& context, PassResult* result = nullptr);
