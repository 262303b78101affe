// A save puts the new text in the place of the file the path leads to, as
// the system follows the path, with all that the old file had.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/Files.h"
#include "common/QtPrinters.h"
#include "common/RefusedWrites.h"
#include "common/Users.h"
#include "platform/Exception.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"

namespace {

const QByteArray Before = "[S]\r\nK=old\r\n";
const QByteArray After = "[S]\r\nK=new\r\n";

// Sets [S] K to "new" in the file at the path and saves; the error's message,
// or nothing when the save went through.
QString SaveNew(const QByteArray &path)
{
    IniFile ini(QFile::decodeName(path));
    ini.WriteString("S", "K", "new");
    try {
        ini.UpdateFile();
    } catch (const Exception &e) {
        return e.Message;
    }
    return {};
}

QString UnableToWrite(const QByteArray &path)
{
    return "Unable to write to " + QFile::decodeName(path);
}

// The names in a folder, as the bytes they are, sorted.
std::vector<QByteArray> Names(const QByteArray &folder)
{
    std::vector<QByteArray> names;
    if (DIR *d = opendir(folder.constData())) {
        while (const dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's bytes, by a name that need not be UTF-8; "<missing>" without it.
QByteArray Bytes(const QByteArray &path)
{
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    close(fd);
    return bytes;
}

// Makes the file, by such a name, hold exactly these bytes.
void WriteBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    EXPECT_EQ(write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    close(fd);
}

// Removes everything in the folder, whatever its names.
void Empty(const QByteArray &folder)
{
    for (const QByteArray &name : Names(folder)) {
        const QByteArray path = folder + '/' + name;
        struct stat info = {};
        if (lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            Empty(path);
            rmdir(path.constData());
        } else {
            unlink(path.constData());
        }
    }
}

std::vector<QByteArray> NamesOf(std::initializer_list<const char *> list)
{
    std::vector<QByteArray> names(list.begin(), list.end());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsLink(const QByteArray &path)
{
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

class FileReplace : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Names that are not UTF-8 are more than QTemporaryDir removes.
    void TearDown() override { Empty(QFile::encodeName(dir.path())); }
    // The test's folder, empty again for the next case.
    void Fresh() const { Empty(QFile::encodeName(dir.path())); }

    // A path in the test's folder, as bytes.
    QByteArray At(const QByteArray &name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    void Link(const QByteArray &target, const QByteArray &name) const
    {
        ASSERT_EQ(symlink(target.constData(), At(name).constData()), 0) << name.constData();
    }
    void Folder(const QByteArray &name) const { ASSERT_EQ(mkdir(At(name).constData(), 0755), 0) << name.constData(); }
    void File(const QByteArray &name, const QByteArray &bytes) const { WriteBytes(At(name), bytes); }

    QTemporaryDir dir;
};

// real/sub/p.twk -> ../data/p.twk and alias -> real/sub: the system reads
// alias/p.twk from real/data/p.twk, so that is the file a save replaces. A
// data/p.twk beside alias has nothing to do with it.
TEST_F(FileReplace, SaveThroughALinkedFolderReplacesTheFileTheSystemReads)
{
    for (const bool unrelatedBesideAlias : {true, false}) {
        SCOPED_TRACE(unrelatedBesideAlias ? "an unrelated data/p.twk beside alias" : "nothing beside alias");
        Fresh();
        Folder("real");
        Folder("real/sub");
        Folder("real/data");
        File("real/data/p.twk", Before);
        Link("../data/p.twk", "real/sub/p.twk");
        Link("real/sub", "alias");
        if (unrelatedBesideAlias) {
            Folder("data");
            File("data/p.twk", "unrelated");
        }
        ASSERT_EQ(IniFile(QFile::decodeName(At("alias/p.twk"))).ReadString("S", "K", ""), "old");

        EXPECT_EQ(SaveNew(At("alias/p.twk")), "");
        EXPECT_EQ(Bytes(At("real/data/p.twk")), After);
        EXPECT_TRUE(IsLink(At("real/sub/p.twk")));
        EXPECT_TRUE(IsLink(At("alias")));
        EXPECT_EQ(Names(At("real/data")), NamesOf({"p.twk"}));
        if (unrelatedBesideAlias) {
            EXPECT_EQ(Bytes(At("data/p.twk")), "unrelated");
        } else {
            EXPECT_EQ(Names(At("")), NamesOf({"alias", "real"}));
        }
    }
}

// Links of the last part, each followed as the system follows it; the links
// stay links and nothing else appears in the folder.
TEST_F(FileReplace, SaveReachesTheFileALinkLeadsTo)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<QByteArray, QByteArray>> links;  // name, target
        QByteArray file;                                       // the file saved into
        bool existed;
    } cases[] = {
        {"a target whose name is not UTF-8", {{"link.twk", "caf\xE9.twk"}}, "caf\xE9.twk", true},
        {"a missing target whose name is not UTF-8", {{"link.twk", "n\xE9w.twk"}}, "n\xE9w.twk", false},
        {"a chain of links", {{"a.twk", "b.twk"}, {"b.twk", "sub/../c.twk"}}, "c.twk", true},
        {"an absolute target", {{"link.twk", "<dir>/t.twk"}}, "t.twk", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Folder("sub");
        if (c.existed)
            File(c.file, Before);
        std::vector<QByteArray> names = {"sub", c.file};
        for (const auto &[name, target] : c.links) {
            QByteArray to = target;
            Link(to.replace("<dir>", QFile::encodeName(dir.path())), name);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());

        const QByteArray path = At(c.links.front().first);
        EXPECT_EQ(SaveNew(path), "");
        EXPECT_EQ(Bytes(At(c.file)), After);
        EXPECT_EQ(IniFile(QFile::decodeName(path)).ReadString("S", "K", ""), "new");
        for (const auto &link : c.links)
            EXPECT_TRUE(IsLink(At(link.first))) << link.first.constData();
        EXPECT_EQ(Names(At("")), names);
    }
}

TEST_F(FileReplace, LoopOfLinksIsRefused)
{
    Link("b.twk", "a.twk");
    Link("a.twk", "b.twk");
    Link("self.twk", "self.twk");
    for (const QByteArray name : {"a.twk", "self.twk"}) {
        EXPECT_EQ(SaveNew(At(name)), UnableToWrite(At(name)));
        EXPECT_EQ(Names(At("")), NamesOf({"a.twk", "b.twk", "self.twk"}));
    }
}

// Any name the system takes saves, however long: the new file's name beside
// it must fit the folder's limit too.
TEST_F(FileReplace, NamesUpToTheSystemsLimitSave)
{
    const long max = pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(max, 20);
    const QByteArray utf8 = QString(QChar(0xE9)).toUtf8();  // two bytes
    const QByteArray names[] = {
        QByteArray(max - 4, 'p') + ".twk",
        QByteArray(max - 5, 'p') + ".twk",
        QByteArray(max - 13, 'p') + ".twk",
        utf8.repeated((max - 5) / 2) + QByteArray(max - 4 - (max - 5) / 2 * 2, 'p') + ".twk",
    };
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), max);
        Fresh();
        const QByteArray path = At(name);
        // A new project of that name, then a save over it.
        EXPECT_EQ(SaveNew(path), "");
        EXPECT_EQ(Bytes(path), After);
        File(name, Before);
        EXPECT_EQ(SaveNew(path), "");
        EXPECT_EQ(Bytes(path), After);
        EXPECT_EQ(Names(At("")), std::vector<QByteArray>{name});
    }
}

// The new name in the folder must reach the disk too. When the folder cannot
// be synced, the save is reported as failed: the file already holds the new
// text (the old one is gone), but it is not known to be on the disk.
TEST_F(FileReplace, FolderThatCannotBeSyncedFailsTheSave)
{
    const QByteArray path = At("p.twk");
    File("p.twk", Before);
    const int result = RunInChild([&] {
        IniFile ini(QFile::decodeName(path));
        ini.WriteString("S", "K", "new");  // the file is read by now
        // The folder is the first thing the save opens: it gets the lowest
        // free descriptor.
        const int next = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(next);
        if (!RefuseFsyncOf(next))
            return 3;
        try {
            ini.UpdateFile();
            return 0;
        } catch (const Exception &e) {
            return e.Message == UnableToWrite(path) ? 1 : 2;
        }
    });
    if (result == 3)
        GTEST_SKIP() << "the system's calls cannot be filtered here";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Bytes(path), After);
    EXPECT_EQ(Names(At("")), NamesOf({"p.twk"}));
}

// ---- Extended attributes and access control lists ----

// The bytes of an access control list as the system stores it in
// "system.posix_acl_access": a version, then (tag, permissions, id) entries.
struct AclEntry
{
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};
enum : uint16_t { UserObj = 0x01, NamedUser = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
constexpr uint32_t NoId = 0xFFFFFFFF;
constexpr uint32_t Nobody = 65534;
constexpr char AccessAcl[] = "system.posix_acl_access";
constexpr char DefaultAcl[] = "system.posix_acl_default";

QByteArray Acl(std::initializer_list<AclEntry> entries)
{
    QByteArray bytes;
    const auto put = [&bytes](auto value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); };
    put(uint32_t(2));
    for (const AclEntry &e : entries) {
        put(e.tag);
        put(e.permissions);
        put(e.id);
    }
    return bytes;
}

// The attribute's value, or "<none>".
QByteArray Attribute(const QByteArray &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = lgetxattr(path.constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray("<none>") : value.first(n);
}

std::vector<QByteArray> AttributeNames(const QByteArray &path)
{
    QByteArray list(4096, '\0');
    const ssize_t n = llistxattr(path.constData(), list.data(), size_t(list.size()));
    std::vector<QByteArray> names;
    for (const QByteArray &name : list.first(std::max<ssize_t>(n, 0)).split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Mode(const QByteArray &path)
{
    struct stat info = {};
    return stat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool Set(const QByteArray &path, const char *name, const QByteArray &value)
{
    return setxattr(path.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// The test's folder in a file system that keeps user attributes and access
// control lists; /tmp may be one that does not, the build tree rarely is.
class FileAttributes : public FileReplace
{
protected:
    void SetUp() override
    {
        for (const QString &place : {QString(), QDir::currentPath()}) {
            dir.remove();
            dir = place.isEmpty() ? QTemporaryDir() : QTemporaryDir(place + QStringLiteral("/attributes-XXXXXX"));
            ASSERT_TRUE(dir.isValid());
            File("probe", "");
            if (Set(At("probe"), "user.probe", "1") &&
                Set(At("probe"), AccessAcl, Acl({{UserObj, 6, NoId}, {GroupObj, 0, NoId}, {Other, 0, NoId}}))) {
                ASSERT_EQ(unlink(At("probe").constData()), 0);
                return;
            }
        }
        GTEST_SKIP() << "no file system here keeps user attributes and access control lists";
    }
};

// chmod 600, then a user "nobody" given read and write through the list: the
// group gets nothing, the mask rw-. A save keeps every entry, the mode, and
// the user attribute; nobody else gets in, nor does the group.
TEST_F(FileAttributes, SaveKeepsTheAccessListAndTheAttributes)
{
    const QByteArray path = At("p.twk");
    File("p.twk", Before);
    ASSERT_EQ(chmod(path.constData(), 0600), 0);
    const QByteArray acl = Acl({{UserObj, 6, NoId}, {NamedUser, 6, Nobody}, {GroupObj, 0, NoId}, {Mask, 6, NoId},
                                {Other, 0, NoId}});
    ASSERT_TRUE(Set(path, AccessAcl, acl));
    ASSERT_TRUE(Set(path, "user.note", "kept \x01\xFF"));
    const mode_t mode = Mode(path);
    ASSERT_EQ(mode, 0660u) << "the group bits show the mask";

    EXPECT_EQ(SaveNew(path), "");
    EXPECT_EQ(Bytes(path), After);
    EXPECT_EQ(Attribute(path, AccessAcl), acl);
    EXPECT_EQ(Attribute(path, "user.note"), "kept \x01\xFF");
    EXPECT_EQ(AttributeNames(path), NamesOf({AccessAcl, "user.note"}));
    EXPECT_EQ(Mode(path), mode);
    EXPECT_EQ(Names(At("")), NamesOf({"p.twk"}));
}

// A folder whose default list lets "nobody" in: the file made in it before
// has no list of its own, and a save must not give it one.
TEST_F(FileAttributes, SaveGivesTheFileNoAccessTheFolderWouldGiveANewOne)
{
    const QByteArray path = At("p.twk");
    File("p.twk", Before);
    ASSERT_EQ(chmod(path.constData(), 0640), 0);
    ASSERT_TRUE(Set(At(""), DefaultAcl,
                    Acl({{UserObj, 7, NoId}, {NamedUser, 6, Nobody}, {GroupObj, 5, NoId}, {Mask, 7, NoId},
                         {Other, 5, NoId}})));

    EXPECT_EQ(SaveNew(path), "");
    EXPECT_EQ(Bytes(path), After);
    EXPECT_EQ(Attribute(path, AccessAcl), "<none>");
    EXPECT_EQ(Mode(path), 0640u);
}

// How a save by a user who is not root went: the new file took the old one's
// place, the text went into the old file itself, or nothing changed.
enum class Way { Replaced, InPlace, Refused };

// bob, in the group "team", saves into a team folder (set-group-ID, as team
// folders are). A save never makes him the owner of another user's file, nor
// gives anyone more access: where the new file cannot carry the owner, or a
// group that may use the file, the text goes into the old file itself, which
// keeps everything (so another hard link sees the new text too); where
// neither way keeps what the file had, nothing changes.
TEST_F(FileReplace, SavesByAUserWhoIsNotRootKeepWhatTheFileHad)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may make files of other users";
    // File capabilities (revision 2, one permitted capability), which only a
    // process with CAP_SETFCAP may set.
    QByteArray capability(20, '\0');
    const uint32_t words[] = {0x02000000, 1u << 10, 0, 0, 0};
    std::memcpy(capability.data(), words, sizeof words);
    const struct
    {
        const char *what;
        const User &owner;
        gid_t group;
        mode_t mode;
        const char *attribute;  // set by root
        QByteArray value;
        Way way;
        gid_t groupAfter;  // a new file takes the team folder's group
    } cases[] = {
        {"carol's project", Carol, Team, 0660, nullptr, {}, Way::InPlace, Team},
        {"carol's project with an attribute only root sees", Carol, Team, 0660, "trusted.note", "root's",
         Way::InPlace, Team},
        {"carol's project that carol alone may read", Carol, Team, 0620, nullptr, {}, Way::Refused, Team},
        {"alice's file that he may only write", Alice, Alice.groups.front(), 0602, nullptr, {}, Way::Refused,
         Alice.groups.front()},
        {"his own project", Bob, Team, 0660, nullptr, {}, Way::Replaced, Team},
        {"his own project in a group he is not in, which may read", Bob, OtherGroup, 0640, nullptr, {},
         Way::InPlace, OtherGroup},
        {"his own project in a group he is not in, which may do nothing", Bob, OtherGroup, 0600, nullptr, {},
         Way::Replaced, Team},
        {"his own project with file capabilities", Bob, Bob.groups.front(), 0644, "security.capability",
         capability, Way::Refused, Bob.groups.front()},
    };
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Folder("team");
        Folder("links");
        ASSERT_EQ(chown(At("team").constData(), 0, Team), 0);
        ASSERT_EQ(chmod(At("team").constData(), 02775), 0);
        const QByteArray path = At("team/p.twk");
        File("team/p.twk", Before);
        ASSERT_EQ(link(path.constData(), At("links/p.twk").constData()), 0);
        ASSERT_EQ(chown(path.constData(), c.owner.uid, c.group), 0);
        ASSERT_EQ(chmod(path.constData(), c.mode), 0);
        if (c.attribute && !Set(path, c.attribute, c.value))
            GTEST_SKIP() << c.attribute << " cannot be set here";
        struct stat before = {};
        ASSERT_EQ(stat(path.constData(), &before), 0);

        const int result = RunInChild([&] {
            if (!Become(Bob))
                return 3;
            // The bytes alone: a file he may not read is no project he could open.
            return ReplaceFile(QFile::decodeName(path), After) ? 0 : 1;
        });
        ASSERT_NE(result, 3) << "cannot become another user";
        EXPECT_EQ(result, c.way == Way::Refused ? 1 : 0);

        const QByteArray expected = c.way == Way::Refused ? Before : After;
        EXPECT_EQ(Bytes(path), expected);
        struct stat after = {};
        ASSERT_EQ(stat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner.uid);
        EXPECT_EQ(after.st_gid, c.groupAfter);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_ino == before.st_ino, c.way != Way::Replaced) << "the file is the same one";
        EXPECT_EQ(Bytes(At("links/p.twk")), c.way == Way::InPlace ? After : Before);
        if (c.attribute) {
            EXPECT_EQ(Attribute(path, c.attribute), c.value);
        }
        EXPECT_EQ(Names(At("team")), NamesOf({"p.twk"}));
        // The owner reads and writes it as before.
        const int owner = RunInChild([&] {
            if (!Become(c.owner))
                return 3;
            const int fd = open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                return 1;
            close(fd);
            return Bytes(path) == expected ? 0 : 2;
        });
        EXPECT_EQ(owner, 0);
    }
}

}  // namespace
