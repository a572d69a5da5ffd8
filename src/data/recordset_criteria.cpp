/*
 * Parses the criteria text of filters and finds into a tree of clause, AND and OR nodes, then
 * tests rows against that tree. tokenize turns the text into tokens that end in an End sentinel.
 * Parser reads those tokens by recursive descent, turning each field name into its index and each
 * literal into a Value typed for that field. RecordCriteria::parse keeps the root it builds.
 * Testing a row then needs only Node::matches over the row's values in field order, so the field
 * list given to parse must be in the same order as the rows tested later.
 */
#include "data/recordset_criteria.h"

#include <QRegularExpression>
#include <optional>

namespace osp {

namespace {

enum class Op { Less, Greater, LessEqual, GreaterEqual, NotEqual, Equal, Like };

enum class TokenKind { End, LParen, RParen, Name, Op, Text, Date, Number, Word };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;   // name, word (upper case), literal text or number text
    Op op = Op::Equal;
};

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Splits the criteria into tokens; false on an unterminated literal or a stray character.
bool tokenize(const QString& s, std::vector<Token>* out)
{
    int i = 0;
    const int n = int(s.size());
    // Each pass takes one token, and whitespace only separates tokens, so "A=1" and "A = 1" give
    // the same tokens.
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (c == QLatin1Char('(')) {
            t.kind = TokenKind::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = TokenKind::RParen;
            ++i;
        } else if (c == QLatin1Char('[')) {
            // Brackets let a name hold spaces, or a word such as And that would otherwise read as
            // a keyword. The name is trimmed, so "[ Start Date ]" reads as Start Date, and empty
            // brackets fail.
            const int close = int(s.indexOf(QLatin1Char(']'), i + 1));
            if (close < 0)
                return false;
            t.kind = TokenKind::Name;
            t.text = s.mid(i + 1, close - i - 1).trimmed();
            if (t.text.isEmpty())
                return false;
            i = close + 1;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            // A doubled apostrophe stands for one apostrophe inside the literal: 'O''Brien' gives
            // O'Brien. A lone apostrophe ends the literal, and i then steps past it.
            while (j < n) {
                if (s.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && s.at(j + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += s.at(j);
                ++j;
            }
            if (!closed)
                return false;
            t.kind = TokenKind::Text;
            t.text = text;
            i = j + 1;
        } else if (c == QLatin1Char('#')) {
            // The text between the hashes is kept raw; whether it is a date is decided only when
            // literal passes it to parseDateText.
            const int close = int(s.indexOf(QLatin1Char('#'), i + 1));
            if (close < 0)
                return false;
            t.kind = TokenKind::Date;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            t.kind = TokenKind::Op;
            const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
            // Two-character operators are tried first, so "<=" is not read as "<" followed by "=";
            // an "=" never pairs with the character after it.
            if (c == QLatin1Char('<') && next == QLatin1Char('=')) {
                t.op = Op::LessEqual;
                i += 2;
            } else if (c == QLatin1Char('<') && next == QLatin1Char('>')) {
                t.op = Op::NotEqual;
                i += 2;
            } else if (c == QLatin1Char('>') && next == QLatin1Char('=')) {
                t.op = Op::GreaterEqual;
                i += 2;
            } else {
                t.op = c == QLatin1Char('<') ? Op::Less : (c == QLatin1Char('>') ? Op::Greater : Op::Equal);
                ++i;
            }
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) && i + 1 < n
                                   && (s.at(i + 1).isDigit() || s.at(i + 1) == QLatin1Char('.')))) {
            // A sign or a point starts a number only when a digit or a point follows it, so "-5"
            // and ".5" are numbers, while a lone "-" ends in the stray-character failure. The
            // pattern is anchored at i and accepts forms such as 12, 12., .5 and 1.5e3.
            static const QRegularExpression number(QStringLiteral(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
            const QRegularExpressionMatch m =
                number.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                return false;
            t.kind = TokenKind::Number;
            t.text = m.captured(0);
            i += int(m.capturedLength(0));
            // "12abc" is neither a number nor a name.
            if (i < n && isNamePart(s.at(i)))
                return false;
        } else if (isNameStart(c)) {
            int j = i + 1;
            while (j < n && isNamePart(s.at(j)))
                ++j;
            t.text = s.mid(i, j - i);
            // Keywords are recognised in any case and stored upper-cased, so the parser can
            // compare them exactly. LIKE becomes an operator token, and any other word is a field
            // name.
            const QString upper = t.text.toUpper();
            if (upper == QLatin1String("AND") || upper == QLatin1String("OR") || upper == QLatin1String("NULL")
                || upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) {
                t.kind = TokenKind::Word;
                t.text = upper;
            } else if (upper == QLatin1String("LIKE")) {
                t.kind = TokenKind::Op;
                t.op = Op::Like;
            } else {
                t.kind = TokenKind::Name;
            }
            i = j;
        } else {
            // Any other character, such as "!" or "&", makes the whole text fail.
            return false;
        }
        out->push_back(t);
    }
    // The End sentinel gives the parser a last token to peek at; an empty or all-space text yields
    // only this token.
    out->push_back(Token{});
    return true;
}

// Boolean counts as numeric here, so a text literal compared with a Boolean field must convert to
// a number.
bool isNumericType(ValueType type)
{
    switch (type) {
    case ValueType::Boolean:
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Currency:
        return true;
    default:
        return false;
    }
}

// Returns the first field whose name equals the given one without regard to case.
int findField(const std::vector<FieldInfo>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Builds an anchored, case-insensitive pattern in which * and % match any run of characters, line
// breaks included. Every other character is escaped, so ? and _ are literal: 'sm*' matches "Smith"
// but not "Blacksmith".
QRegularExpression likePattern(const QString& pattern)
{
    QString rx = QStringLiteral("^");
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%'))
            rx += QStringLiteral(".*");
        else
            rx += QRegularExpression::escape(QString(c));
    }
    rx += QLatin1Char('$');
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

// A Clause node tests one field against a constant. And and Or nodes built by combine hold at
// least two children, because a single part is never wrapped.
struct RecordCriteria::Node {
    enum class Kind { Clause, And, Or } kind = Kind::Clause;
    // Clause
    int field = -1;
    Op op = Op::Equal;
    Value constant;
    QRegularExpression like;
    // And / Or
    std::vector<std::shared_ptr<const Node>> children;

    bool matches(const std::vector<Value>& values) const
    {
        switch (kind) {
        case Kind::And:
            for (const auto& child : children) {
                if (!child->matches(values))
                    return false;
            }
            return true;
        case Kind::Or:
            for (const auto& child : children) {
                if (child->matches(values))
                    return true;
            }
            return false;
        case Kind::Clause:
            break;
        }
        // A field index beyond the row's values reads as an empty Value instead of failing.
        const Value v = field >= 0 && size_t(field) < values.size() ? values[size_t(field)] : Value();
        // A Null constant comes only with = or <>, since clause rejects the other operators. "=
        // Null" holds for an empty or null field, and "<> Null" holds for any other field.
        if (constant.isNull())
            return op == Op::Equal ? v.isEmptyOrNull() : !v.isEmptyOrNull();
        // Against a non-null constant, an empty or null field fails every operator, <> and LIKE
        // included, so "Name <> 'x'" skips rows that have no Name.
        if (v.isEmptyOrNull())
            return false;
        if (op == Op::Like)
            return like.match(v.toString()).hasMatch();
        // Every other operator reduces to the sign of Value::compare; the Like case below cannot
        // be reached because LIKE has already returned above.
        const int c = Value::compare(v, constant);
        switch (op) {
        case Op::Less: return c < 0;
        case Op::Greater: return c > 0;
        case Op::LessEqual: return c <= 0;
        case Op::GreaterEqual: return c >= 0;
        case Op::NotEqual: return c != 0;
        case Op::Equal: return c == 0;
        case Op::Like: break;
        }
        return false;
    }
};

namespace {

using NodePtr = std::shared_ptr<const RecordCriteria::Node>;
using Node = RecordCriteria::Node;

// The grammar is: expression = term {OR term}, term = factor {AND factor}, factor = "(" expression
// ")" | clause. This makes AND bind tighter, so "A=1 OR B=2 AND C=3" reads as A=1 OR (B=2 AND
// C=3). Any failure returns nullptr up the chain, and at_ is the index of the next unread token.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::vector<FieldInfo>& fields) : tokens_(tokens), fields_(fields) {}

    NodePtr expression()
    {
        std::vector<NodePtr> terms;
        NodePtr first = term();
        if (!first)
            return nullptr;
        terms.push_back(first);
        while (isWord("OR")) {
            ++at_;
            NodePtr next = term();
            if (!next)
                return nullptr;
            terms.push_back(next);
        }
        return combine(Node::Kind::Or, std::move(terms));
    }

    // Reads a Name, an Op and a value token in that order, and the field must exist. The value
    // token is consumed before it is checked; a nullptr result abandons the whole parse anyway.
    NodePtr clause()
    {
        const Token& name = peek();
        if (name.kind != TokenKind::Name)
            return nullptr;
        const int field = findField(fields_, name.text);
        if (field < 0)
            return nullptr;
        ++at_;
        const Token& opToken = peek();
        if (opToken.kind != TokenKind::Op)
            return nullptr;
        ++at_;
        const Token& valueToken = peek();
        ++at_;
        auto node = std::make_shared<Node>();
        node->field = field;
        node->op = opToken.op;
        // LIKE takes only a quoted text. The constant keeps the raw pattern, so matches sees a
        // non-null constant and goes on to the regex test.
        if (node->op == Op::Like) {
            // The pattern matches the field's text, whatever the field's type.
            if (valueToken.kind != TokenKind::Text)
                return nullptr;
            node->constant = Value(valueToken.text);
            node->like = likePattern(valueToken.text);
            return node;
        }
        std::optional<Value> constant = literal(valueToken, fields_[size_t(field)].type);
        if (!constant)
            return nullptr;
        node->constant = *constant;
        // Null may only be compared with = or <>, so "A < Null" fails to parse.
        if (node->constant.isNull() && node->op != Op::Equal && node->op != Op::NotEqual)
            return nullptr;
        return node;
    }

    // Used after the root is built to reject trailing tokens, as in "A = 1 B".
    bool atEnd() const { return peek().kind == TokenKind::End; }

private:
    const Token& peek() const { return tokens_[at_]; }
    bool isWord(const char* word) const { return peek().kind == TokenKind::Word && peek().text == QLatin1String(word); }

    NodePtr term()
    {
        std::vector<NodePtr> factors;
        NodePtr first = factor();
        if (!first)
            return nullptr;
        factors.push_back(first);
        while (isWord("AND")) {
            ++at_;
            NodePtr next = factor();
            if (!next)
                return nullptr;
            factors.push_back(next);
        }
        return combine(Node::Kind::And, std::move(factors));
    }

    NodePtr factor()
    {
        if (peek().kind == TokenKind::LParen) {
            ++at_;
            NodePtr inner = expression();
            if (!inner || peek().kind != TokenKind::RParen)
                return nullptr;
            ++at_;
            return inner;
        }
        return clause();
    }

    // A single part is returned as it is, so a lone clause or a parenthesised group adds no
    // wrapper node.
    static NodePtr combine(Node::Kind kind, std::vector<NodePtr> parts)
    {
        if (parts.size() == 1)
            return parts.front();
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children = std::move(parts);
        return node;
    }

    // The value of a literal, read the way the field compares: a text against a
    // date or number field must read as a date or number.
    static std::optional<Value> literal(const Token& t, ValueType fieldType)
    {
        switch (t.kind) {
        case TokenKind::Text: {
            const Value text(t.text);
            // For a Date field the text must parse as a date, so 'x' fails. For an Integer field,
            // '12' becomes the double 12. For any other field the text stays text.
            if (fieldType == ValueType::Date) {
                OADate d;
                if (!parseDateText(t.text, &d))
                    return std::nullopt;
                return Value(d);
            }
            if (isNumericType(fieldType)) {
                bool ok = false;
                const Value number = text.convertedTo(ValueType::Double, &ok);
                if (!ok)
                    return std::nullopt;
                return number;
            }
            return text;
        }
        case TokenKind::Date: {
            OADate d;
            if (!parseDateText(t.text, &d))
                return std::nullopt;
            return Value(d);
        }
        // Numbers are always held as doubles, whatever the field's type.
        case TokenKind::Number: {
            bool ok = false;
            const double d = t.text.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return Value(d);
        }
        // Only NULL, TRUE and FALSE are values here; AND or OR in a value position fails.
        case TokenKind::Word:
            if (t.text == QLatin1String("NULL"))
                return Value::null();
            if (t.text == QLatin1String("TRUE"))
                return Value(true);
            if (t.text == QLatin1String("FALSE"))
                return Value(false);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // These are references only: the Parser must not outlive the tokens and fields given to it,
    // which parse keeps as locals.
    const std::vector<Token>& tokens_;
    const std::vector<FieldInfo>& fields_;
    size_t at_ = 0;
};

} // namespace

RecordCriteria::RecordCriteria() = default;
RecordCriteria::~RecordCriteria() = default;
RecordCriteria::RecordCriteria(const RecordCriteria&) = default;
RecordCriteria& RecordCriteria::operator=(const RecordCriteria&) = default;

bool RecordCriteria::parse(const QString& text, const std::vector<FieldInfo>& fields, bool singleClause,
                           RecordCriteria* out)
{
    if (!out)
        return false;
    std::vector<Token> tokens;
    if (!tokenize(text, &tokens))
        return false;
    // A lone End sentinel means the text was empty or blank. A filter then clears to criteria that
    // every row meets, while a find, which needs a clause, fails.
    if (tokens.size() == 1) { // only the end
        if (singleClause)
            return false;
        out->root_.reset();
        return true;
    }
    Parser parser(tokens, fields);
    // A find takes one bare clause, so parentheses, AND or OR make it fail. out is written only
    // after the whole text has parsed and no token is left over.
    NodePtr root = singleClause ? parser.clause() : parser.expression();
    if (!root || !parser.atEnd())
        return false;
    out->root_ = std::move(root);
    return true;
}

bool RecordCriteria::isEmpty() const
{
    return !root_;
}

// Criteria with no root, as an empty filter leaves them, accept every row.
bool RecordCriteria::matches(const std::vector<Value>& values) const
{
    return !root_ || root_->matches(values);
}

} // namespace osp
