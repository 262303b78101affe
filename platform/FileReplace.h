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
// Where the new file cannot carry the old one's owner (another user's file,
// saved by a user who is not root), or its group while that group may use the
// file, the bytes go into the old file itself instead, once the new file
// beside it holds them all and is flushed; the new file then goes. The old
// file keeps its owner, group, mode, attributes and other hard links, and a
// write that fails part way puts its old bytes back.
//
// False, with the file as it was and nothing left beside it, when the path is
// a folder, a pipe, a device or a socket, a file that nobody may write (the
// read-only attribute, for root too), a file that another user owns and the
// saver may not read, in a missing folder, a loop of links, or when any step
// is refused: a full disk, a file-size limit, an attribute that cannot be
// carried over. Also false when the folder cannot be synced after the new
// file took the old one's place: the file then holds the new bytes, but they
// are not known to be on the disk. Should the old bytes not go back after a
// failed write in place, the new file beside it is kept.
bool ReplaceFile(const QString &path, QByteArrayView bytes);
