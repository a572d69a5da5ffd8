#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

class Session;

// The Ndx of the working pattern with exactly that name; 0 for an unknown or
// empty name or when the patterns cannot be read. The list of patterns is read
// once (one statement) and kept until DropWorkingPatternIdCache, so a pattern
// created meanwhile is not found until the cache is dropped. A new session
// (log-on) starts a new cache.
qint32 GetWorkingPatternId(Session& session, const QString& patternName);

// Forgets the list of patterns; the next lookup reads it again. Called by code
// that creates or renames patterns or switches the pattern being edited.
void DropWorkingPatternIdCache(Session& session);

} // namespace osp
