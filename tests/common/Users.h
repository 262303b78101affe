#pragma once

// Users who are not root, for what a save by such a user does; the suite runs
// as root, which may become any of them in a child process.

#include <sys/types.h>
#include <vector>

#include <grp.h>
#include <unistd.h>

struct User
{
    uid_t uid;
    std::vector<gid_t> groups;  // its own group first
};

// carol and bob share the group "team"; alice is in none of theirs.
constexpr gid_t Team = 12350;
constexpr gid_t OtherGroup = 12346;
inline const User Carol{12345, {12345, Team}};
inline const User Bob{12347, {12347, Team}};
inline const User Alice{12349, {12349}};

// Makes this process the user, in its groups, for good; false where it cannot.
inline bool Become(const User &user)
{
    return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.groups.front()) == 0 &&
           setuid(user.uid) == 0;
}
