/*
 * Scans JSON text one character at a time, keeping a stack of open objects and arrays, each with
 * its path, the keys seen so far and the key or element index being read. Brackets push and pop
 * levels, and commas advance the index and make the next string in an object a key again. Strings
 * are skipped whole, so quotes, brackets or commas inside them never count as structure. The first
 * key repeated within one object is returned with its path.
 */
#include "reference_host/scenario/json_duplicate_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

namespace osp::refhost::scenario {
namespace {

// One open object or array; keys and expectKey are used only when object is true, and index only
// for arrays.
struct Level {
    bool object = false;
    QSet<QString> keys;
    bool expectKey = false;
    QString path;     // of this object or array
    QString lastKey;  // objects: the key whose value is being read
    int index = 0;    // arrays: the element being read
};

// Path of the value being read inside the innermost level: a top-level object with lastKey
// "HourlyRate" gives "HourlyRate", and an array at "employees" with index 0 gives "employees[0]".
QString childPath(const std::vector<Level>& stack)
{
    if (stack.empty())
        return QString();
    const Level& top = stack.back();
    if (top.object)
        return top.path.isEmpty() ? top.lastKey : top.path + QLatin1Char('.') + top.lastKey;
    return top.path + QStringLiteral("[%1]").arg(top.index);
}

} // namespace

QString firstDuplicateKey(const QByteArray& json)
{
    std::vector<Level> stack;
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = json.at(i);
        if (ch == '{' || ch == '[') {
            Level level;
            level.object = ch == '{';
            level.expectKey = level.object;
            // Computed before the push, so the path comes from the parent's current key or index.
            level.path = childPath(stack);
            stack.push_back(std::move(level));
        } else if (ch == '}' || ch == ']') {
            if (!stack.empty())
                stack.pop_back();
        } else if (ch == ',') {
            if (!stack.empty()) {
                // The index is also bumped in objects but is read only for arrays.
                stack.back().expectKey = stack.back().object;
                ++stack.back().index;
            }
        } else if (ch == '"') {
            qsizetype end = i + 1;
            // A backslash skips two bytes so an escaped quote does not end the string; text ending
            // inside a string leaves end at n.
            while (end < n && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                // The reader decodes the key's escapes, as it would for the object.
                const QByteArray quoted = json.mid(i, end - i + 1);
                const QString key = QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
                Level& top = stack.back();
                top.lastKey = key;
                if (top.keys.contains(key))
                    return childPath(stack);
                top.keys.insert(key);
                // Strings up to the next comma are values, not keys.
                top.expectKey = false;
            }
            i = end;
        }
    }
    return QString();
}

} // namespace osp::refhost::scenario
