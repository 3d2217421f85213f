#pragma once

#include <QString>

struct RemovalContext;

// Empties a document's header (footer) stories on all pages or on the first page only,
// as the options say, and saves it to the output path they give. Each call runs one
// word-processor instance of its own. Failures before the removal begins are reported
// and the call goes on; once it has begun, a failure while finishing is passed up.
void ClearHeaderFromFile(const QString& path, const RemovalContext& context);
void ClearFooterFromFile(const QString& path, const RemovalContext& context);
