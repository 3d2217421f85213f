/*
 * Maps a system error number to a message for the user. Several related codes share one message,
 * and any other code falls back to the strerror text.
 */
#include "WriteFailureReason.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string WriteFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return "the folder does not exist";
    case EACCES:
    case EPERM:
        return "permission denied: the folder cannot be written to";
    case EROFS:
        return "the folder is on a read-only file system";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EEXIST:
        return "a file of that name exists already";
    case EISDIR:
        return "a folder of that name exists";
    case ENOTDIR:
        return "a part of the path is not a folder";
    default:
        return std::strerror(error);
    }
}

} // namespace engine
