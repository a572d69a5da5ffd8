/*
 * Title-cases a plan name by walking the trimmed text, copying separator characters as they are
 * and recasing each run of non-separators as one word. Words after the first that are found in the
 * small-word text are lower-cased unless they follow ':' or ';'; one-letter words have their own
 * casing rule.
 */
#include "ui/plan_setup/plan_name_format.h"

namespace osp::ui {
namespace {

const QString kSeparators = QStringLiteral(" `~!@#$%^&*()-_=+[{]}\\|;:',<.>/?'");
// A word whose letters occur as one run in this text stays lower case inside a name.
const QString kSmallWords = QStringLiteral("with when and or a an the from to on as of in at for will");

bool isSeparator(QChar c) { return kSeparators.contains(c); }

} // namespace

QString FormatPlanName(const QString& text)
{
    const QString source = text.trimmed();
    if (source.isEmpty())
        return QString();
    QString out;
    out.reserve(source.size());
    int wordIndex = 0;
    int i = 0;
    while (i < source.size()) {
        // Separators are copied unchanged, so spacing and punctuation survive.
        if (isSeparator(source[i])) {
            out += source[i++];
            continue;
        }
        const int start = i;
        while (i < source.size() && !isSeparator(source[i]))
            ++i;
        const QString word = source.mid(start, i - start);
        const bool atEnd = i == source.size();
        // For a one-letter word, S and T are lowered and any other letter is kept as typed, but
        // the letter that ends the name is always upper-cased: "plan b" gives "B".
        if (word.size() == 1) {
            QChar c = word[0];
            if (c == QLatin1Char('S') || c == QLatin1Char('T'))
                c = c.toLower();
            if (atEnd)
                c = c.toUpper();
            out += c;
        } else {
            const QChar before = start > 0 ? source[start - 1] : QChar();
            const bool afterColon = before == QLatin1Char(':') || before == QLatin1Char(';');
            // contains does a substring match, so "hen" (inside "when") is lowered too, and so is
            // "a" within "Big a Plan".
            if (wordIndex > 0 && !afterColon && kSmallWords.contains(word, Qt::CaseInsensitive))
                out += word.toLower();
            else
                out += word.left(1).toUpper() + word.mid(1).toLower();
        }
        ++wordIndex;
    }
    return out.trimmed();
}

} // namespace osp::ui
