#pragma once

#include <QString>

namespace osp {

// Settings files are ANSI (Windows-1252) text.

// False when the file cannot be opened or read.
bool readAnsiTextFile(const QString& path, QString* text);

// Writes the text to a new file that only its owner may read and write, then puts
// it in place of any existing file in one step, so that a reader sees either the
// old file or the whole new one. The content is never in a file that others can
// read. False, leaving any existing file as it was, when that fails.
bool writePrivateAnsiTextFile(const QString& path, const QString& text);

} // namespace osp
