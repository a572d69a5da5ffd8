#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace osp {

// The Windows "ANSI" code page 1252 that the component's text files use: Latin-1
// except for 0x80-0x9F, which hold typographic characters such as the euro sign
// and curly quotes.

// Characters the code page cannot hold become '?' (one per character, so a
// surrogate pair gives a single '?').
QByteArray encodeWindows1252(QStringView text);

// The five byte values the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) read as the control characters of the same number, as Windows reads
// them, so that such a file survives a read and a write unchanged.
QString decodeWindows1252(QByteArrayView bytes);

} // namespace osp
