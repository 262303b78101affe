#include "platform/FileReplace.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int MaxLinks = 40;

// Closes the descriptor it holds when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int Get() const { return fd_; }
    // Closes it now; false when the close reports an error.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool ReadLink(const QByteArray &path, QByteArray &target)
{
    target.resize(256);
    for (;;) {
        const ssize_t n = readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return false;
        if (n < target.size()) {
            target.truncate(n);
            return true;
        }
        target.resize(target.size() * 2);
    }
}

// Follows the links of the path's last part, on its bytes as the system does:
// a relative target is joined to the link's folder as written, since a ".."
// in it means the folder the system reaches, not a part of the text. False
// on a loop or an error; a missing file ends the walk (it is then made).
bool FollowLinks(QByteArray &path)
{
    for (int links = 0;; ++links) {
        struct stat info = {};
        if (lstat(path.constData(), &info) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(info.st_mode))
            return true;
        QByteArray target;
        if (links == MaxLinks || !ReadLink(path, target))
            return false;
        if (target.startsWith('/'))
            path = target;
        else
            path = path.first(path.lastIndexOf('/') + 1) + target;
    }
}

// Runs `io` (pread or pwrite) over all of [data, data + size), from the start
// of the file, in as many pieces as the system takes.
template <typename Io, typename Byte>
bool WholeFromStart(Io io, int fd, Byte *data, qsizetype size)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = io(fd, data + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteWhole(int fd, QByteArrayView bytes)
{
    return WholeFromStart(pwrite, fd, bytes.data(), bytes.size());
}

bool ReadWhole(int fd, qsizetype size, QByteArray &bytes)
{
    bytes.resize(size);
    return WholeFromStart(pread, fd, bytes.data(), size);
}

// A name for the new file that no other file has yet and that fits the
// folder's limit however long the project's name is: "." and as much of the
// name as fits, "." and eight random letters or digits.
QByteArray TemporaryName(const QByteArray &name, long nameMax)
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray random(8, '0');
    for (char &c : random)
        c = letters[QRandomGenerator::global()->bounded(36)];
    const qsizetype room = std::max<qsizetype>(0, qsizetype(nameMax) - 2 - random.size());
    return '.' + name.first(std::min(name.size(), room)) + '.' + random;
}

// The names of the extended attributes of the file (at a path, or open).
template <typename List>
bool AttributeNames(List list, std::vector<QByteArray> &names)
{
    QByteArray buffer;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system without them
        buffer.resize(size);
        const ssize_t n = list(buffer.data(), size_t(buffer.size()));
        if (n >= 0) {
            buffer.truncate(n);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : buffer.split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return true;
}

// The value of one attribute; false when there is none or it cannot be read.
template <typename Get>
bool AttributeValue(Get get, QByteArray &value)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        const ssize_t n = get(value.data(), size_t(value.size()));
        if (n >= 0) {
            value.truncate(n);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool Contains(const std::vector<QByteArray> &names, const QByteArray &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// How the new text can take the old file's place.
enum class Way { Replace, InPlace, Refuse };

// Gives the new file, created for its owner alone, the old one's owner and
// group. Root keeps a user's file the user's; anyone else keeps at least the
// group where the saver is in it. Where the new file cannot carry the owner,
// or a group that may use the file, only the old file itself keeps them: the
// text then goes into it in place.
Way CarryOwner(const struct stat &old, int fd)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!fchown(fd, uid_t(-1), old.st_gid);
    struct stat now = {};
    if (fstat(fd, &now) != 0)
        return Way::Refuse;
    if (now.st_uid != old.st_uid || (now.st_gid != old.st_gid && (old.st_mode & 070)))
        return Way::InPlace;
    return Way::Replace;
}

// Gives the new file the rest of what the old one has: the extended
// attributes (its access control list among them) and last the mode. Nobody
// gets more access than the old file gave at any moment: setting the list
// sets the group bits from its mask, and the mode set after it sets the mask
// from the group bits, which were the old mask. False when any of it cannot
// be carried over.
bool CarryAttributes(const QByteArray &oldPath, const struct stat &old, int fd)
{
    std::vector<QByteArray> oldNames, newNames;
    const char *from = oldPath.constData();
    if (!AttributeNames([from](char *b, size_t n) { return llistxattr(from, b, n); }, oldNames) ||
        !AttributeNames([fd](char *b, size_t n) { return flistxattr(fd, b, n); }, newNames))
        return false;
    // What the folder gave the new file (an inherited access list) goes.
    for (const QByteArray &name : newNames)
        if (!Contains(oldNames, name) && fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return false;
    for (const QByteArray &name : oldNames) {
        const char *n = name.constData();
        QByteArray value, present;
        if (!AttributeValue([from, n](char *b, size_t s) { return lgetxattr(from, n, b, s); }, value))
            return false;
        // One the new file has already (a security label) is not set again.
        if (Contains(newNames, name) &&
            AttributeValue([fd, n](char *b, size_t s) { return fgetxattr(fd, n, b, s); }, present) &&
            present == value)
            continue;
        if (fsetxattr(fd, n, value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    // Last, as a change of owner clears set-id bits.
    return fchmod(fd, old.st_mode & 07777) == 0;
}

enum class InPlace { Written, Untouched, Damaged };

// Writes the bytes into the old file itself, which keeps all it has by
// itself: owner, group, mode, attributes, other hard links. Before a byte of
// it changes, the file-size limit is checked against the new length and the
// space for it is reserved where the file system offers that; a write that
// fails part way puts the old bytes back. Damaged only when even that fails.
InPlace WriteInPlace(int dir, const QByteArray &name, const struct stat &old, QByteArrayView bytes)
{
    const Descriptor file(openat(dir, name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    const int fd = file.Get();
    struct stat now = {};
    // Still the file that was looked at, and readable: its bytes are what a
    // failed write is undone with.
    QByteArray before;
    if (fd < 0 || fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino ||
        !S_ISREG(now.st_mode) || !ReadWhole(fd, qsizetype(now.st_size), before))
        return InPlace::Untouched;

    const auto size = off_t(bytes.size());
    rlimit limit = {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        return InPlace::Untouched;
    // Blocks reserved beyond the end are given back when the save fails.
    const auto release = [&] {
        if (size > off_t(before.size()))
            (void)!fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(before.size()),
                             size - off_t(before.size()));
    };
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        release();
        return InPlace::Untouched;
    }

    if (WriteWhole(fd, bytes) && (size >= off_t(before.size()) || ftruncate(fd, size) == 0) &&
        fsync(fd) == 0)
        return InPlace::Written;

    const bool restored = WriteWhole(fd, before) && ftruncate(fd, off_t(before.size())) == 0;
    release();
    (void)!fsync(fd);
    return restored ? InPlace::Untouched : InPlace::Damaged;
}

}  // namespace

bool ReplaceFile(const QString &path, QByteArrayView bytes)
{
    QByteArray target = QFile::encodeName(path);
    if (!FollowLinks(target))
        return false;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray name = target.sliced(slash + 1);
    const QByteArray folderAsGiven = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.first(slash);
    char *resolved = realpath(folderAsGiven.constData(), nullptr);
    if (!resolved)
        return false;
    const QByteArray folder(resolved);
    free(resolved);
    const Descriptor dir(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || name.isEmpty())
        return false;

    struct stat old = {};
    const bool exists = fstatat(dir.Get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // Folders, pipes, devices and sockets are left alone.
    if (exists && !S_ISREG(old.st_mode))
        return false;
    // The read-only attribute: a file that nobody may write is left alone, even
    // by root, for whom the permission bits do not stop a write.
    if (exists && (faccessat(dir.Get(), name.constData(), W_OK, 0) != 0 || !(old.st_mode & 0222)))
        return false;

    long nameMax = fpathconf(dir.Get(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(name, nameMax);
        // For its owner alone until it has the old file's attributes and mode.
        fd = openat(dir.Get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return false;
    Descriptor file(fd);
    const auto removeTemporary = [&] { unlinkat(dir.Get(), temporary.constData(), 0); };

    // The whole text is written first in every case: that proves the space,
    // the quota and the file-size limit before the project changes at all.
    const bool written = WriteWhole(fd, bytes);
    const Way way = !written ? Way::Refuse : exists ? CarryOwner(old, fd) : Way::Replace;
    if (way == Way::InPlace) {
        const bool flushed = fsync(fd) == 0;
        const bool closed = file.Close();
        const InPlace result = flushed && closed ? WriteInPlace(dir.Get(), name, old, bytes) : InPlace::Untouched;
        // Should the old file be left part old and part new, the new text
        // beside it is all there is of the save.
        if (result != InPlace::Damaged)
            removeTemporary();
        return result == InPlace::Written;
    }

    bool done = way == Way::Replace && (!exists || CarryAttributes(folder + '/' + name, old, fd)) && fsync(fd) == 0;
    done = file.Close() && done;
    if (!done || renameat(dir.Get(), temporary.constData(), dir.Get(), name.constData()) != 0) {
        removeTemporary();
        return false;
    }
    // The new name in the folder reaches the disk too, or a power cut could
    // bring the old file back. A file system that cannot sync a folder
    // (EINVAL) has nothing to wait for.
    return fsync(dir.Get()) == 0 || errno == EINVAL;
}
