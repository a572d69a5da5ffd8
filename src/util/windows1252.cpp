/*
 * Converts between UTF-16 text and the single-byte code page, one byte per character each way.
 * Decoding indexes the 32-entry table with the byte minus 0x80. Encoding searches the same table
 * linearly, so the two directions always agree. The five unassigned bytes are stored in the table
 * as their own value, so they pass through both directions unchanged.
 */
#include "util/windows1252.h"

namespace osp {
namespace {

// Characters of bytes 0x80-0x9F; an unassigned byte maps to its own value.
constexpr char16_t kHighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// True exactly for the table entries that equal their own byte value. These are the only C1
// controls that have a byte of their own.
bool isUnassignedByte(char16_t c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

char encodeCodePoint(char32_t cp)
{
    // These ranges are identical in Latin-1 and the code page, so the code point is the byte. For
    // example, U+00E9 becomes 0xE9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    // No table entry lies above the BMP, so such a code point can only become '?'.
    if (cp > 0xFFFF)
        return '?';
    const char16_t c = char16_t(cp);
    // A C1 control keeps its byte only if the table leaves that byte unassigned. U+0081 becomes
    // 0x81, but U+0080 becomes '?' because byte 0x80 holds another character.
    if (c >= 0x80 && c <= 0x9F)
        return isUnassignedByte(c) ? char(c) : '?';
    // The entry found at index i is encoded as byte 0x80 + i.
    for (int i = 0; i < 32; ++i) {
        if (kHighControlRange[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t cp = c.unicode();
        // An unpaired surrogate stays a value in 0xD800-0xDFFF. It is not in the table, so it
        // comes out as '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        out.append(encodeCodePoint(cp));
    }
    return out;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Bytes 0x80-0x9F go through the table. Every other byte is read as the Latin-1 character
        // of the same number.
        out.append(b >= 0x80 && b <= 0x9F ? QChar(kHighControlRange[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

} // namespace osp
