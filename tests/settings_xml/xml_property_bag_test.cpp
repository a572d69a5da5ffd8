/*
 * Tests XMLPropertyBag, which keeps a DOM document with a PropertyBag root. SaveState writes an
 * object's properties into a child element named after its className, optionally with a name
 * attribute, and RestoreState reads them back by calling ReadProperties. Recorder, Address and
 * Person implement IXMLPropertyBag to drive WriteProperty and ReadProperty from inside those
 * calls. Tests cover how each value kind is turned into element text, binary data, round trips,
 * defaults, refused values and LastError, replacing and naming objects, nested objects, cycles,
 * DeleteObject and contents that cannot be parsed.
 */
#include "settings_xml/xml_property_bag.h"

#include <QObject>
#include <QVariantList>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

// Readable failure output for texts (found by argument-dependent lookup).
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace osp {
namespace {

// An object that writes the properties a test gives it and reads back the ones
// it is asked for.
class Recorder : public IXMLPropertyBag {
public:
    // The type name becomes the element name, so two Recorders with different names are stored as
    // separate objects.
    explicit Recorder(QString typeName = QStringLiteral("clsRecorder")) : typeName_(std::move(typeName)) {}

    // Properties written in this order during SaveState; the result of each WriteProperty call is
    // appended to writeResults.
    QList<std::pair<QString, PropertyValue>> toWrite;
    QList<bool> writeResults;
    QStringList toRead;
    // Passed as the default to ReadProperty, so a missing property reads back as this marker text.
    Value readDefault = Value(QStringLiteral("<default>"));
    QMap<QString, Value> read;
    // Counts ReadProperties calls, showing whether RestoreState found an element to read at all.
    int readCount = 0;

    void WriteProperties(XMLPropertyBag& bag) override
    {
        for (const auto& [name, value] : toWrite)
            writeResults.append(bag.WriteProperty(name, value));
    }
    void ReadProperties(XMLPropertyBag& bag) override
    {
        ++readCount;
        for (const QString& name : toRead)
            read[name] = bag.ReadProperty(name, readDefault);
    }
    QString className() const override { return typeName_; }

private:
    QString typeName_;
};

// A nested object with two text properties, written inside a Person under the property name it is
// stored as.
class Address : public IXMLPropertyBag {
public:
    QString Street;
    QString Town;
    void WriteProperties(XMLPropertyBag& bag) override
    {
        bag.WriteProperty(QStringLiteral("Street"), Street);
        bag.WriteProperty(QStringLiteral("Town"), Town);
    }
    void ReadProperties(XMLPropertyBag& bag) override
    {
        Street = bag.ReadProperty(QStringLiteral("Street")).toString();
        Town = bag.ReadProperty(QStringLiteral("Town")).toString();
    }
    QString className() const override { return QStringLiteral("clsAddress"); }
};

class Person : public IXMLPropertyBag {
public:
    QString Name;
    Address Home;
    Address Work;
    // Points two Persons at each other to make a cycle the bag must refuse.
    Person* Partner = nullptr; // written as a nested object when set
    // Holds what ReadProperty returns when asked to fill a nested object.
    Value nestedReadResult = Value(QStringLiteral("unset"));

    void WriteProperties(XMLPropertyBag& bag) override
    {
        bag.WriteProperty(QStringLiteral("Name"), Name);
        bag.WriteProperty(QStringLiteral("Home"), &Home);
        bag.WriteProperty(QStringLiteral("Work"), &Work);
        if (Partner)
            partnerWritten = bag.WriteProperty(QStringLiteral("Partner"), Partner);
    }
    void ReadProperties(XMLPropertyBag& bag) override
    {
        Name = bag.ReadProperty(QStringLiteral("Name")).toString();
        nestedReadResult = bag.ReadProperty(QStringLiteral("Home"), &Home);
        bag.ReadProperty(QStringLiteral("Work"), &Work);
    }
    QString className() const override { return QStringLiteral("clsPerson"); }

    // Starts true so that a false value can only come from a refused write of Partner.
    bool partnerWritten = true;
};

// Builds the whole document expected when one object of the given type is saved.
QString wrapped(const QString& body, const QString& typeName = QStringLiteral("clsRecorder"))
{
    return QStringLiteral("<PropertyBag><%1>%2</%1></PropertyBag>").arg(typeName, body);
}

// Writes a single property named P from a fresh Recorder and returns the full document text.
QString writtenBody(const PropertyValue& value)
{
    Recorder object;
    object.toWrite = {{QStringLiteral("P"), value}};
    XMLPropertyBag bag;
    bag.SaveState(&object);
    return bag.Contents();
}

OADate dateTime(int y, int m, int d, int h, int min)
{
    return OADate::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

TEST(XMLPropertyBag, WritesEachKindOfValueAsItsElementText)
{
    struct Case {
        const char* label;
        PropertyValue value;
        QString element;
    };
    // A less-than or greater-than sign puts the text in CDATA, with a CR written as the character
    // reference &#xd; between sections. A "]]>" inside the text is split across two sections. An
    // ampersand alone is escaped as &amp;, a line feed alone stays plain, and empty texts give a
    // self-closing element. Dates are written day first.
    const Case cases[] = {
        {"empty", Value(), QStringLiteral("<P vartype=\"empty\"/>")},
        {"null", Value::null(), QStringLiteral("<P vartype=\"null\"/>")},
        {"nothing", PropertyValue::nothing(), QStringLiteral("<P vartype=\"nothing\"/>")},
        {"true", true, QStringLiteral("<P>True</P>")},
        {"false", false, QStringLiteral("<P>False</P>")},
        {"integer", Value::integer(-7), QStringLiteral("<P>-7</P>")},
        {"long", 123456, QStringLiteral("<P>123456</P>")},
        {"double", 2.5, QStringLiteral("<P>2.5</P>")},
        {"single", Value::single(0.25f), QStringLiteral("<P>0.25</P>")},
        {"currency", Value(Currency::fromTicks(123400)), QStringLiteral("<P>12.34</P>")},
        {"date", Value::date(QDate(2023, 12, 5)), QStringLiteral("<P>05/12/2023</P>")},
        {"date and time", Value(dateTime(2023, 12, 5, 14, 30)), QStringLiteral("<P>05/12/2023 14:30:00</P>")},
        {"plain text", QStringLiteral("it's \"fine\""), QStringLiteral("<P>it's \"fine\"</P>")},
        {"ampersand", QStringLiteral("A & B"), QStringLiteral("<P>A &amp; B</P>")},
        {"empty text", QString(), QStringLiteral("<P/>")},
        {"line feed alone", QStringLiteral("a\nb"), QStringLiteral("<P>a\nb</P>")},
        {"less than", QStringLiteral("a<b"), QStringLiteral("<P><![CDATA[a<b]]></P>")},
        {"greater than", QStringLiteral("a>b"), QStringLiteral("<P><![CDATA[a>b]]></P>")},
        {"carriage return line feed", QStringLiteral("one\r\ntwo"),
         QStringLiteral("<P><![CDATA[one]]>&#xd;\nt<![CDATA[wo]]></P>")},
        {"line break at the end", QStringLiteral("<x>\r\n"), QStringLiteral("<P><![CDATA[<x]]>>&#xd;\n</P>")},
        {"end of CDATA inside", QStringLiteral("x]]>y"), QStringLiteral("<P><![CDATA[x]]]]><![CDATA[>y]]></P>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(writtenBody(c.value), wrapped(c.element));
    }
}

TEST(XMLPropertyBag, WritesBytesAsBase64WithTheBinaryDataType)
{
    XMLPropertyBag bag;
    // Bytes are written as Base64, with a dt attribute in the datatypes namespace giving
    // bin.base64.
    bag.setContents(writtenBody(Value(QByteArray("\x01\x02\x03\xFF", 4))));
    // The path is PropertyBag root, then the clsRecorder element, then P.
    const QDomElement element = bag.Document().documentElement().firstChildElement().firstChildElement(QStringLiteral("P"));
    EXPECT_EQ(element.text(), QStringLiteral("AQID/w=="));
    EXPECT_EQ(element.attributeNS(QStringLiteral("urn:schemas-microsoft-com:datatypes"), QStringLiteral("dt")),
              QStringLiteral("bin.base64"));
}

// Texts come back exactly, with line breaks, spaces and CDATA endings kept. Numbers and Booleans
// come back as text, empty and null as empty text, and bytes as bytes; the type is compared as
// well as the value.
TEST(XMLPropertyBag, ValuesReadBackAfterTheTextRoundTrip)
{
    struct Case {
        const char* label;
        Value written;
        Value expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("server01"), QStringLiteral("server01")},
        {"apostrophe and quotes", QStringLiteral("O'Brien \"x\""), QStringLiteral("O'Brien \"x\"")},
        {"markup", QStringLiteral("<b>bold</b> & co"), QStringLiteral("<b>bold</b> & co")},
        {"CDATA with line breaks", QStringLiteral("a<b\r\nc\r\n"), QStringLiteral("a<b\r\nc\r\n")},
        {"line breaks only", QStringLiteral("line1\r\nline2"), QStringLiteral("line1\r\nline2")},
        {"line breaks at both ends", QStringLiteral("\r\n <a>\r\n\r\n"), QStringLiteral("\r\n <a>\r\n\r\n")},
        {"blank lines", QStringLiteral("a\r\n\r\n \r\nb>"), QStringLiteral("a\r\n\r\n \r\nb>")},
        {"carriage return alone", QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        {"end of CDATA", QStringLiteral("]]>x]]>"), QStringLiteral("]]>x]]>")},
        {"surrounding spaces", QStringLiteral("  padded "), QStringLiteral("  padded ")},
        {"non-ASCII", QStringLiteral(u"caf\u00e9 \u20ac"), QStringLiteral(u"caf\u00e9 \u20ac")},
        {"number reads as text", 42, QStringLiteral("42")},
        {"Boolean reads as text", true, QStringLiteral("True")},
        {"empty reads as empty text", Value(), QString()},
        {"null reads as empty text", Value::null(), QString()},
        {"bytes", QByteArray("\x00\x10 bin\xFF", 7), QByteArray("\x00\x10 bin\xFF", 7)},
        {"no bytes", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Recorder writer;
        writer.toWrite = {{QStringLiteral("P"), c.written}};
        XMLPropertyBag out;
        out.SaveState(&writer);

        XMLPropertyBag in;
        in.setContents(out.Contents());
        Recorder reader;
        reader.toRead = {QStringLiteral("P")};
        in.RestoreState(&reader);
        ASSERT_EQ(reader.readCount, 1);
        EXPECT_EQ(reader.read.value(QStringLiteral("P")).type(), c.expected.type());
        EXPECT_TRUE(reader.read.value(QStringLiteral("P")) == c.expected)
            << reader.read.value(QStringLiteral("P")).toString().toStdString();
    }
}

// A property with no element gives the caller's default, and with no default an empty Value.
TEST(XMLPropertyBag, MissingPropertiesGiveTheDefault)
{
    XMLPropertyBag bag;
    bag.setContents(wrapped(QStringLiteral("<Known>k</Known>")));
    Recorder reader;
    reader.toRead = {QStringLiteral("Known"), QStringLiteral("Unknown"), QStringLiteral("known")};
    bag.RestoreState(&reader);
    EXPECT_EQ(reader.read.value(QStringLiteral("Known")).toString(), QStringLiteral("k"));
    EXPECT_EQ(reader.read.value(QStringLiteral("Unknown")).toString(), QStringLiteral("<default>"));
    // Property names are case-sensitive.
    EXPECT_EQ(reader.read.value(QStringLiteral("known")).toString(), QStringLiteral("<default>"));
    EXPECT_TRUE(bag.ReadProperty(QStringLiteral("Unknown")).isEmpty());
}

// On reading, the dt attribute is found through a prefix declared on the root, and Base64 split by
// a line break still decodes. Without the attribute the same Base64 text stays a string.
TEST(XMLPropertyBag, ReadsBinaryDataWrittenByOtherWriters)
{
    XMLPropertyBag bag;
    // Namespace declared on the root, attributes in the other order, Base64 wrapped.
    bag.setContents(QStringLiteral("<PropertyBag xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><clsRecorder>"
                                   "<P dt:dt=\"bin.base64\">AQID\nBA==</P><Q>AQID</Q></clsRecorder></PropertyBag>"));
    Recorder reader;
    reader.toRead = {QStringLiteral("P"), QStringLiteral("Q")};
    bag.RestoreState(&reader);
    EXPECT_TRUE(reader.read.value(QStringLiteral("P")) == Value(QByteArray("\x01\x02\x03\x04", 4)));
    EXPECT_TRUE(reader.read.value(QStringLiteral("Q")) == Value(QStringLiteral("AQID")));
}

// A value the bag cannot store makes WriteProperty return false and set LastError, and writes no
// element. The following property is still written.
TEST(XMLPropertyBag, RefusesValuesItCannotStoreAndCarriesOn)
{
    QObject plainObject;
    struct Case {
        const char* label;
        PropertyValue value;
    };
    const Case cases[] = {
        {"array", PropertyValue::fromVariant(QVariantList{1, 2})},
        {"object without the interface", PropertyValue::fromVariant(QVariant::fromValue(&plainObject))},
        {"unsupported", PropertyValue::unsupported()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Recorder object;
        object.toWrite = {{QStringLiteral("Bad"), c.value}, {QStringLiteral("Good"), QStringLiteral("g")}};
        XMLPropertyBag bag;
        bag.SaveState(&object);
        EXPECT_EQ(object.writeResults, (QList<bool>{false, true}));
        // The bag uses a fixed error number for an invalid property value.
        EXPECT_EQ(bag.LastError().Number, -2147191005);
        EXPECT_EQ(bag.LastError().Description, QStringLiteral("Invalid PropertyValue type."));
        EXPECT_EQ(bag.Contents(), wrapped(QStringLiteral("<Good>g</Good>")));
    }
}

// SaveState resets LastError when it starts, so an error from an earlier save does not last.
TEST(XMLPropertyBag, ErrorClearsWhenTheNextSaveStarts)
{
    Recorder bad;
    bad.toWrite = {{QStringLiteral("Bad"), PropertyValue::unsupported()}};
    Recorder good;
    good.toWrite = {{QStringLiteral("Good"), 1}};
    XMLPropertyBag bag;
    bag.SaveState(&bad);
    ASSERT_TRUE(bag.LastError().isError());
    bag.SaveState(&good);
    EXPECT_FALSE(bag.LastError().isError());
}

// WriteProperty needs an object element that only SaveState opens, so called directly it fails,
// sets an error and adds nothing.
TEST(XMLPropertyBag, WritingOutsideAnObjectFailsWithoutWriting)
{
    XMLPropertyBag bag;
    EXPECT_FALSE(bag.WriteProperty(QStringLiteral("P"), 1));
    EXPECT_TRUE(bag.LastError().isError());
    EXPECT_EQ(bag.Contents(), QString());
}

// Saving a type that is already present without a name replaces its element where it stands, so
// clsRecorder stays ahead of clsOther.
TEST(XMLPropertyBag, SavingTheSameObjectAgainReplacesItsElement)
{
    Recorder first;
    first.toWrite = {{QStringLiteral("P"), QStringLiteral("one")}};
    Recorder other(QStringLiteral("clsOther"));
    other.toWrite = {{QStringLiteral("Q"), QStringLiteral("x")}};
    Recorder second;
    second.toWrite = {{QStringLiteral("P"), QStringLiteral("two")}};

    XMLPropertyBag bag;
    bag.SaveState(&first);
    bag.SaveState(&other);
    bag.SaveState(&second);
    EXPECT_EQ(bag.Contents(), QStringLiteral("<PropertyBag><clsRecorder><P>two</P></clsRecorder>"
                                             "<clsOther><Q>x</Q></clsOther></PropertyBag>"));
}

// Elements with different name attributes are kept apart, and saving under an existing name
// replaces that element. Restoring with no name takes the first element of the type. An unknown
// name calls no ReadProperties, so the preset value stays.
TEST(XMLPropertyBag, NamedObjectsAreKeptApart)
{
    Recorder live;
    live.toWrite = {{QStringLiteral("P"), QStringLiteral("live")}};
    Recorder test;
    test.toWrite = {{QStringLiteral("P"), QStringLiteral("test")}};
    Recorder liveAgain;
    liveAgain.toWrite = {{QStringLiteral("P"), QStringLiteral("live 2")}};

    XMLPropertyBag bag;
    bag.SaveState(&live, QStringLiteral("Live"));
    bag.SaveState(&test, QStringLiteral("Test"));
    bag.SaveState(&liveAgain, QStringLiteral("Live"));
    EXPECT_EQ(bag.Contents(), QStringLiteral("<PropertyBag><clsRecorder name=\"Live\"><P>live 2</P></clsRecorder>"
                                             "<clsRecorder name=\"Test\"><P>test</P></clsRecorder></PropertyBag>"));

    struct Case {
        const char* label;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"by name", QStringLiteral("Test"), QStringLiteral("test")},
        {"no name takes the first", QString(), QStringLiteral("live 2")},
        {"unknown name leaves the object alone", QStringLiteral("Other"), QStringLiteral("untouched")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Recorder reader;
        reader.toRead = {QStringLiteral("P")};
        reader.read[QStringLiteral("P")] = QStringLiteral("untouched");
        bag.RestoreState(&reader, c.name);
        EXPECT_EQ(reader.read.value(QStringLiteral("P")).toString(), c.expected);
    }
}

// A nested object becomes an element named after its own className, with the property name as its
// name attribute, inside the parent's element; its texts follow the same CDATA rules.
TEST(XMLPropertyBag, NestedObjectsAreWrittenAndReadInTheirOwnElements)
{
    Person person;
    person.Name = QStringLiteral("Ann");
    person.Home.Street = QStringLiteral("1 High St");
    person.Home.Town = QStringLiteral("Leeds");
    person.Work.Street = QStringLiteral("Unit <4>");
    person.Work.Town = QStringLiteral("York");

    XMLPropertyBag out;
    out.SaveState(&person);
    EXPECT_EQ(out.Contents(),
              QStringLiteral("<PropertyBag><clsPerson><Name>Ann</Name>"
                             "<clsAddress name=\"Home\"><Street>1 High St</Street><Town>Leeds</Town></clsAddress>"
                             "<clsAddress name=\"Work\"><Street><![CDATA[Unit <4>]]></Street><Town>York</Town></clsAddress>"
                             "</clsPerson></PropertyBag>"));

    XMLPropertyBag in;
    in.setContents(out.Contents());
    Person restored;
    in.RestoreState(&restored);
    EXPECT_EQ(restored.Name, QStringLiteral("Ann"));
    EXPECT_EQ(restored.Home.Street, QStringLiteral("1 High St"));
    EXPECT_EQ(restored.Home.Town, QStringLiteral("Leeds"));
    EXPECT_EQ(restored.Work.Street, QStringLiteral("Unit <4>"));
    EXPECT_EQ(restored.Work.Town, QStringLiteral("York"));
    // ReadProperty with an object fills the object and returns an empty Value.
    EXPECT_TRUE(restored.nestedReadResult.isEmpty());
}

// While writing a, b's attempt to write a again is refused. The false result reaches a's own write
// of b, and both clsPerson elements remain, b's without a nested a.
TEST(XMLPropertyBag, AnObjectReachableFromItselfIsRefused)
{
    Person a;
    Person b;
    a.Name = QStringLiteral("A");
    b.Name = QStringLiteral("B");
    a.Partner = &b;
    b.Partner = &a;
    XMLPropertyBag bag;
    bag.SaveState(&a);
    EXPECT_FALSE(b.partnerWritten);
    EXPECT_FALSE(a.partnerWritten); // the failure inside the nested object is reported outside too
    EXPECT_EQ(bag.LastError().Number, -2147191005);
    // B is written once, inside A, without A again.
    EXPECT_EQ(bag.Contents().count(QStringLiteral("<clsPerson")), 2);
}

// DeleteObject removes only the first element of the type, or of the type and name when a name is
// given; when nothing matches, the contents stay unchanged.
TEST(XMLPropertyBag, DeleteObjectRemovesTheFirstMatchOnly)
{
    struct Case {
        const char* label;
        QString typeName;
        QString name;
        QString remaining;
    };
    const QString one = QStringLiteral("<clsRecorder name=\"One\"/>");
    const QString two = QStringLiteral("<clsRecorder name=\"Two\"/>");
    const QString other = QStringLiteral("<clsOther/>");
    const Case cases[] = {
        {"by type", QStringLiteral("clsRecorder"), QString(), two + other},
        {"by type and name", QStringLiteral("clsRecorder"), QStringLiteral("Two"), one + other},
        {"unknown name", QStringLiteral("clsRecorder"), QStringLiteral("Three"), one + two + other},
        {"unknown type", QStringLiteral("clsMissing"), QString(), one + two + other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XMLPropertyBag bag;
        bag.setContents(QStringLiteral("<PropertyBag>") + one + two + other + QStringLiteral("</PropertyBag>"));
        bag.DeleteObject(c.typeName, c.name);
        EXPECT_EQ(bag.Contents(), QStringLiteral("<PropertyBag>") + c.remaining + QStringLiteral("</PropertyBag>"));
    }
}

// Text that does not parse empties the document without setting LastError. RestoreState then calls
// no ReadProperties, and the next SaveState builds a new PropertyBag root.
TEST(XMLPropertyBag, UnparsableContentsLeaveAnEmptyDocument)
{
    XMLPropertyBag bag;
    bag.setContents(wrapped(QStringLiteral("<P>x</P>")));
    bag.setContents(QStringLiteral("<PropertyBag><clsRecorder>"));
    EXPECT_EQ(bag.Contents(), QString());
    EXPECT_FALSE(bag.LastError().isError());

    Recorder reader;
    reader.toRead = {QStringLiteral("P")};
    bag.RestoreState(&reader);
    EXPECT_EQ(reader.readCount, 0);

    Recorder writer;
    writer.toWrite = {{QStringLiteral("P"), 1}};
    bag.SaveState(&writer);
    EXPECT_EQ(bag.Contents(), wrapped(QStringLiteral("<P>1</P>")));
}

// A root other than PropertyBag is dropped when saving, along with its children.
TEST(XMLPropertyBag, ADocumentWithAnotherRootBecomesAPropertyBag)
{
    XMLPropertyBag bag;
    bag.setContents(QStringLiteral("<Settings><Old/></Settings>"));
    Recorder writer;
    writer.toWrite = {{QStringLiteral("P"), 1}};
    bag.SaveState(&writer);
    EXPECT_EQ(bag.Contents(), wrapped(QStringLiteral("<P>1</P>")));
}

// Null objects are ignored by both SaveState and RestoreState, leaving the document empty.
TEST(XMLPropertyBag, NothingHappensForNoObject)
{
    XMLPropertyBag bag;
    bag.SaveState(nullptr);
    bag.RestoreState(nullptr);
    EXPECT_EQ(bag.Contents(), QString());
}

} // namespace
} // namespace osp
