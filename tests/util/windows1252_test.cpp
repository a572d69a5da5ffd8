/*
 * Checks the Windows-1252 codec. decodeWindows1252 maps each byte to one character, and
 * encodeWindows1252 maps characters back, writing '?' for any character with no byte. The table
 * pins pairs at both ends of the 0x80-0x9F block, where the code page departs from Latin-1. The
 * other tests check that all 256 bytes round-trip and that characters outside the page become '?'.
 */
#include "util/windows1252.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

struct CodecCase {
    const char* label;
    unsigned char byte;
    char32_t character;
};

// Bytes and the characters they stand for, covering both ends of 0x80-0x9F, the
// unassigned bytes and the Latin-1 ranges on either side.
const CodecCase kCodecCases[] = {
    {"ascii", 0x41, U'A'},
    {"last ascii", 0x7F, 0x7F},
    {"euro", 0x80, 0x20AC},
    {"unassigned 81", 0x81, 0x81},
    {"low quote", 0x82, 0x201A},
    {"ellipsis", 0x85, 0x2026},
    {"S caron", 0x8A, 0x0160},
    {"OE", 0x8C, 0x0152},
    {"unassigned 8D", 0x8D, 0x8D},
    {"Z caron", 0x8E, 0x017D},
    {"unassigned 8F", 0x8F, 0x8F},
    {"unassigned 90", 0x90, 0x90},
    {"left single quote", 0x91, 0x2018},
    {"apostrophe quote", 0x92, 0x2019},
    {"en dash", 0x96, 0x2013},
    {"em dash", 0x97, 0x2014},
    {"trade mark", 0x99, 0x2122},
    {"unassigned 9D", 0x9D, 0x9D},
    {"z caron", 0x9E, 0x017E},
    {"Y diaeresis", 0x9F, 0x0178},
    {"no-break space", 0xA0, 0xA0},
    {"pound", 0xA3, 0xA3},
    {"e acute", 0xE9, 0xE9},
    {"y diaeresis", 0xFF, 0xFF},
};

TEST(Windows1252, DecodesAndEncodesEachTableEntry)
{
    for (const CodecCase& c : kCodecCases) {
        SCOPED_TRACE(c.label);
        const QByteArray byte(1, char(c.byte));
        // Every table entry fits in one UTF-16 unit, so a single QChar holds it.
        const QString character = QString(QChar(char16_t(c.character)));
        EXPECT_EQ(decodeWindows1252(byte), character);
        EXPECT_EQ(encodeWindows1252(character), byte);
    }
}

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    // The 256 byte values in order. The table shows unassigned bytes decoding to the code point of
    // the same number, which lets every byte come back unchanged.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    struct Case {
        const char* label;
        QString text;
        QByteArray expected;
    };
    // U+0080, U+0082 and U+009F get '?' because those byte values decode to other characters. A
    // surrogate pair counts as one character and gives one '?', and so does a lone surrogate.
    const Case cases[] = {
        {"latin extended", QStringLiteral(u"A\u0100B"), QByteArray("A?B")},
        {"cjk", QStringLiteral(u"\u4E2D"), QByteArray("?")},
        {"assigned C1 control", QStringLiteral(u"\u0080\u0082\u009F"), QByteArray("???")},
        {"surrogate pair is one character", QStringLiteral(u"x\U0001F600y"), QByteArray("x?y")},
        {"lone surrogate", QString(QChar(char16_t(0xD800))) + QLatin1Char('z'), QByteArray("?z")},
        {"empty", QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(encodeWindows1252(c.text), c.expected);
    }
}

TEST(Windows1252, MixedTextEncodesByteForByte)
{
    const QString text = QStringLiteral(u"Caf\u00e9 \u20ac5 \u2018ok\u2019\r\n");
    // The literal is split after \x80 because a hex escape would otherwise take the following 5 as
    // another hex digit.
    const QByteArray bytes("Caf\xE9 \x80" "5 \x91ok\x92\r\n");
    EXPECT_EQ(encodeWindows1252(text), bytes);
    EXPECT_EQ(decodeWindows1252(bytes), text);
}

} // namespace
} // namespace osp
