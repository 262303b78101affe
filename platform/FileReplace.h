#pragma once

#include <QByteArrayView>
#include <QString>

// Puts `bytes` in the place of the file at `path`, all or nothing. The path is
// followed as the system follows it: each symbolic link of its last part to
// the file it leads to, which is replaced while the links stay (a link that
// leads nowhere gets its file made). The bytes go to a new file in the same
// folder, which takes the old file's owner and group (where the process may
// set them), its extended attributes with its access control list, and its
// mode, and only then takes its place in one step; the folder is then synced.
//
// False, with the file as it was and nothing left beside it, when the path is
// a folder, a pipe, a device or a socket, a file that nobody may write (the
// read-only attribute, for root too), in a missing folder, a loop of links,
// or when any step is refused: a full disk, a file-size limit, an attribute
// that cannot be carried over. Also false when the folder cannot be synced
// after the new file took the old one's place: the file then holds the new
// bytes, but they are not known to be on the disk.
bool ReplaceFile(const QString &path, QByteArrayView bytes);
