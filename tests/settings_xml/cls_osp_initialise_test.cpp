/*
 * Tests clsOSPInitialise, a seven-value connection-settings object that saves itself as a
 * property-bag XML document. The fixture provides a temporary directory, byte-level file helpers
 * and a filled() object whose texts contain backslashes, markup characters, an apostrophe,
 * non-ASCII letters and a CR LF pair. Tests cover the serialised form, the single-byte file
 * encoding, round trips, how missing or odd elements load, forced extensions, named sections,
 * failing loads and saves, file permissions, replacing the file through a new inode, and what
 * reaches the Qt log. The permission and link tests use POSIX calls directly.
 */
#include "settings_xml/cls_osp_initialise.h"

#include "settings_xml/xml_property_bag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

// Readable failure output for texts (found by argument-dependent lookup).
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace osp {
namespace {

// A password mixing non-ASCII letters, markup characters, an apostrophe and a CR LF pair, so that
// saving, loading and logging are all tested on text that needs escaping.
const char16_t kPassword[] = u"p\u00e4\u20acss<'word>\r\n2";

// Gives each test an empty temporary directory, removed along with its contents when the fixture
// is destroyed.
class OSPInitialiseFile : public ::testing::Test {
protected:
    // Without a usable temporary directory, every file-based test would fail for unrelated
    // reasons.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Builds a path inside the temporary directory; the name may include missing subdirectories to
    // create failing paths.
    QString path(const QString& name) const { return dir.filePath(name); }

    // ASSERT inside a void helper only leaves the helper, so a failed open ends the write and not
    // the test.
    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString& file)
    {
        QFile f(file);
        // A marker is returned in place of the contents when the file cannot be opened, so a byte
        // comparison fails with readable output instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // IsPersonnel is false here, the opposite of what a missing IsPersonnel element loads as, so
    // tests can tell whether a value came from the file.
    static clsOSPInitialise filled()
    {
        clsOSPInitialise settings;
        settings.setIsPersonnel(false);
        settings.setDataSource(QStringLiteral("SRV01\\LIVE"));
        settings.setDatabaseName(QStringLiteral(u"Payroll & HR <2024> caf\u00e9"));
        settings.setLoginAcc(QStringLiteral("o'brien"));
        settings.setLoginPwrd(QString::fromUtf16(kPassword));
        settings.setSysType(QStringLiteral("line1\r\nline2"));
        settings.setCOMServer(QStringLiteral("Host.Server"));
        return settings;
    }

    // Compares all seven settings; the file tests use it to check that a round trip, or a refused
    // load, left every value intact.
    static void expectSameValues(const clsOSPInitialise& a, const clsOSPInitialise& b)
    {
        EXPECT_EQ(a.IsPersonnel(), b.IsPersonnel());
        EXPECT_EQ(a.DataSource(), b.DataSource());
        EXPECT_EQ(a.DatabaseName(), b.DatabaseName());
        EXPECT_EQ(a.LoginAcc(), b.LoginAcc());
        EXPECT_EQ(a.LoginPwrd(), b.LoginPwrd());
        EXPECT_EQ(a.SysType(), b.SysType());
        EXPECT_EQ(a.COMServer(), b.COMServer());
    }

    QTemporaryDir dir;
};

TEST(OSPInitialise, DefaultsAndSerialisedForm)
{
    clsOSPInitialise settings;
    EXPECT_FALSE(settings.IsPersonnel());
    EXPECT_EQ(settings.DataSource(), QString());
    // className gives the element name the settings are written under inside the PropertyBag root.
    EXPECT_EQ(settings.className(), QStringLiteral("clsOSPInitialise"));

    settings.setIsPersonnel(true);
    settings.setDataSource(QStringLiteral("srv"));
    settings.setDatabaseName(QStringLiteral("HR"));
    settings.setLoginAcc(QStringLiteral("sa"));
    settings.setLoginPwrd(QStringLiteral("secret"));
    XMLPropertyBag bag;
    bag.SaveState(&settings);
    // Booleans are written as True or False, elements appear in a fixed order, and empty texts
    // become self-closing elements.
    EXPECT_EQ(bag.Contents(),
              QStringLiteral("<PropertyBag><clsOSPInitialise><IsPersonnel>True</IsPersonnel>"
                             "<DataSource>srv</DataSource><DatabaseName>HR</DatabaseName><LoginAcc>sa</LoginAcc>"
                             "<LoginPwrd>secret</LoginPwrd><SysType/><COMServer/></clsOSPInitialise></PropertyBag>"));
}

// The file holds the bag's text without an XML declaration, in a single-byte code page: é becomes
// byte 0xE9, € becomes 0x80, and a character the code page lacks becomes '?'.
TEST_F(OSPInitialiseFile, SavedFileIsWindows1252TextOfTheDocument)
{
    clsOSPInitialise settings;
    settings.setDataSource(QStringLiteral(u"caf\u00e9 \u20ac"));
    settings.setSysType(QStringLiteral(u"\u4E2D"));
    const QString file = path(QStringLiteral("s.xml"));
    ASSERT_EQ(settings.SaveObject(file), file);
    EXPECT_EQ(readBytes(file),
              QByteArray("<PropertyBag><clsOSPInitialise><IsPersonnel>False</IsPersonnel>"
                         "<DataSource>caf\xE9 \x80</DataSource><DatabaseName/><LoginAcc/><LoginPwrd/>"
                         "<SysType>?</SysType><COMServer/></clsOSPInitialise></PropertyBag>"));
}

// saved stays const so the comparison uses the values from before the save, and loaded starts with
// IsPersonnel true so the false read back must come from the file.
TEST_F(OSPInitialiseFile, SaveAndLoadGiveBackAllSevenValues)
{
    const clsOSPInitialise saved = filled();
    clsOSPInitialise writer = saved;
    const QString file = path(QStringLiteral("settings.xml"));
    ASSERT_EQ(writer.SaveObject(file), file);

    clsOSPInitialise loaded;
    loaded.setIsPersonnel(true);
    ASSERT_TRUE(loaded.LoadObject(file));
    expectSameValues(loaded, saved);
}

// Every setting missing from the file is reset rather than kept, and the texts come back empty.
// IsPersonnel with no element loads as true, not as the false a new object starts with.
TEST_F(OSPInitialiseFile, MissingElementsLoadAsTheirDefaults)
{
    const QString file = path(QStringLiteral("partial.xml"));
    writeBytes(file, "<PropertyBag><clsOSPInitialise><DataSource>srv</DataSource></clsOSPInitialise></PropertyBag>");
    clsOSPInitialise settings = filled();
    ASSERT_TRUE(settings.LoadObject(file));
    EXPECT_TRUE(settings.IsPersonnel());
    EXPECT_EQ(settings.DataSource(), QStringLiteral("srv"));
    EXPECT_EQ(settings.DatabaseName(), QString());
    EXPECT_EQ(settings.LoginAcc(), QString());
    EXPECT_EQ(settings.LoginPwrd(), QString());
    EXPECT_EQ(settings.SysType(), QString());
    EXPECT_EQ(settings.COMServer(), QString());
}

// Only the texts False, false and 0 read as false; True, -1, an empty element and unrecognised
// text such as maybe all read as true. Each case first sets the opposite value so a load that
// changed nothing would fail.
TEST_F(OSPInitialiseFile, IsPersonnelTextReadsAsABoolean)
{
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"<IsPersonnel>True</IsPersonnel>", true},  {"<IsPersonnel>False</IsPersonnel>", false},
        {"<IsPersonnel>false</IsPersonnel>", false}, {"<IsPersonnel>0</IsPersonnel>", false},
        {"<IsPersonnel>-1</IsPersonnel>", true},    {"<IsPersonnel/>", true},
        {"<IsPersonnel>maybe</IsPersonnel>", true},
    };
    const QString file = path(QStringLiteral("flag.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(file, QByteArray("<PropertyBag><clsOSPInitialise>") + c.text + "</clsOSPInitialise></PropertyBag>");
        clsOSPInitialise settings;
        settings.setIsPersonnel(!c.expected);
        ASSERT_TRUE(settings.LoadObject(file));
        EXPECT_EQ(settings.IsPersonnel(), c.expected);
    }
}

// The forced extension is added only when one is given and the name has none. SaveObject updates
// the caller's fileName variable to the name it actually used.
TEST_F(OSPInitialiseFile, ForcedExtensionOnlyForNamesWithoutOne)
{
    struct Case {
        const char* label;
        QString name;
        QString extension;
        QString expected;
    };
    const Case cases[] = {
        {"appended", QStringLiteral("plain"), QStringLiteral("xml"), QStringLiteral("plain.xml")},
        {"name has an extension", QStringLiteral("named.cfg"), QStringLiteral("xml"), QStringLiteral("named.cfg")},
        {"no forced extension", QStringLiteral("bare"), QString(), QStringLiteral("bare")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clsOSPInitialise settings = filled();
        QString fileName = path(c.name);
        const QString used = settings.SaveObject(fileName, QString(), c.extension);
        EXPECT_EQ(used, path(c.expected));
        EXPECT_EQ(fileName, path(c.expected)); // the caller's variable follows
        EXPECT_TRUE(QFileInfo::exists(path(c.expected)));
    }
    // A name that already has an extension never gets a second one.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("named.cfg.xml"))));
}

// Saving under a name writes a name attribute on the settings element. Loading with that name or
// with no name finds it, but loading with another name still returns true and leaves the object at
// its defaults.
TEST_F(OSPInitialiseFile, NamedSettingsLoadOnlyUnderTheirName)
{
    const QString file = path(QStringLiteral("named.xml"));
    clsOSPInitialise saved = filled();
    ASSERT_EQ(saved.SaveObject(file, QStringLiteral("Live")), file);
    EXPECT_TRUE(readBytes(file).contains("<clsOSPInitialise name=\"Live\">"));

    clsOSPInitialise byName;
    ASSERT_TRUE(byName.LoadObject(file, QStringLiteral("Live")));
    expectSameValues(byName, saved);

    clsOSPInitialise anyName;
    ASSERT_TRUE(anyName.LoadObject(file));
    expectSameValues(anyName, saved);

    clsOSPInitialise otherName;
    EXPECT_TRUE(otherName.LoadObject(file, QStringLiteral("Test")));
    expectSameValues(otherName, clsOSPInitialise());
}

// Loads with no file name, a missing or empty file, or a directory return false, and none of them
// changes any value. Text that does not parse returns true but still changes nothing.
TEST_F(OSPInitialiseFile, FilesThatCannotBeLoaded)
{
    writeBytes(path(QStringLiteral("empty.xml")), QByteArray());
    writeBytes(path(QStringLiteral("garbage.xml")), "not <xml");
    struct Case {
        const char* label;
        QString file;
        bool result;
    };
    const Case cases[] = {
        {"no file name", QString(), false},
        {"missing file", path(QStringLiteral("missing.xml")), false},
        {"empty file", path(QStringLiteral("empty.xml")), false},
        {"a directory", dir.path(), false},
        {"unparsable text loads nothing", path(QStringLiteral("garbage.xml")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clsOSPInitialise settings = filled();
        EXPECT_EQ(settings.LoadObject(c.file), c.result);
        expectSameValues(settings, filled());
    }
}

// A save to an empty name, a missing directory or an existing directory returns an empty string
// instead of the path.
TEST_F(OSPInitialiseFile, FilesThatCannotBeSavedGiveNoName)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    const QString cases[] = {
        QString(),
        path(QStringLiteral("no/such/dir/settings.xml")),
        path(QStringLiteral("taken")),
    };
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        clsOSPInitialise settings = filled();
        EXPECT_EQ(settings.SaveObject(file), QString());
    }
    // Hidden files are listed too, so a temporary file left by a failed save would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Both a newly created file and one that already existed with mode 0644 end up readable and
// writable by their owner only.
TEST_F(OSPInitialiseFile, SavedFileIsPrivateToItsOwner)
{
    const QString created = path(QStringLiteral("new.xml"));
    const QString replaced = path(QStringLiteral("old.xml"));
    writeBytes(replaced, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(replaced).constData(), 0644), 0);

    // A zero umask stops the process mask from narrowing the mode, so 0600 must come from the save
    // code; the previous mask is restored before any ASSERT can leave the test.
    const mode_t previousMask = ::umask(0);
    clsOSPInitialise settings = filled();
    const QString createdResult = settings.SaveObject(created);
    const QString replacedResult = settings.SaveObject(replaced);
    ::umask(previousMask);
    ASSERT_EQ(createdResult, created);
    ASSERT_EQ(replacedResult, replaced);

    for (const QString& file : {created, replaced}) {
        SCOPED_TRACE(file.toStdString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // Nothing left behind beside the settings.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("new.xml"), QStringLiteral("old.xml")}));
}

// A hard link keeps the old inode reachable, so the earlier contents surviving there shows that
// the save wrote a new file in place of the old one instead of truncating it.
TEST_F(OSPInitialiseFile, SavingReplacesTheFileInsteadOfRewritingIt)
{
    const QString file = path(QStringLiteral("settings.xml"));
    const QString link = path(QStringLiteral("earlier.xml"));
    writeBytes(file, "earlier content");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);

    clsOSPInitialise settings = filled();
    ASSERT_EQ(settings.SaveObject(file), file);
    // A reader holding the earlier file still sees it whole.
    EXPECT_EQ(readBytes(link), QByteArray("earlier content"));
    clsOSPInitialise loaded;
    ASSERT_TRUE(loaded.LoadObject(file));
    expectSameValues(loaded, settings);

    // Saving again leaves one settings element, with the new values.
    settings.setDataSource(QStringLiteral("SRV02"));
    ASSERT_EQ(settings.SaveObject(file), file);
    // A second save replaces the existing settings element instead of adding another.
    EXPECT_EQ(readBytes(file).count("<clsOSPInitialise>"), 1);
    ASSERT_TRUE(loaded.LoadObject(file));
    EXPECT_EQ(loaded.DataSource(), QStringLiteral("SRV02"));
}

// Lets the plain-function message handler reach the current test's list, since a QtMessageHandler
// cannot carry context; it is null whenever no test is capturing.
QStringList* capturedMessages = nullptr;

// Collects every Qt log message while installed, whatever its type.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedMessages)
        capturedMessages->append(message);
}

// Runs a good save, two failing saves, a good load and a load of a truncated file, then checks
// that no captured message contains either password. The previous handler is reinstalled before
// the checks so an assertion failure cannot leave this handler in place.
TEST_F(OSPInitialiseFile, PasswordNeverReachesTheLog)
{
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

    clsOSPInitialise settings = filled();
    const QString good = path(QStringLiteral("good.xml"));
    settings.SaveObject(good);
    settings.SaveObject(path(QStringLiteral("no/such/dir/x.xml")));
    settings.SaveObject(dir.path());
    settings.LoadObject(good);
    writeBytes(path(QStringLiteral("bad.xml")), "<PropertyBag><clsOSPInitialise><LoginPwrd>secret");
    settings.LoadObject(path(QStringLiteral("bad.xml")));

    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    for (const QString& message : messages) {
        EXPECT_FALSE(message.contains(QString::fromUtf16(kPassword)));
        EXPECT_FALSE(message.contains(QStringLiteral("secret")));
    }
}

} // namespace
} // namespace osp
