/*
 * Reads a whole file under a size limit and sorts the result into missing, read or unreadable.
 * KeepAside takes that result and stores it beside the original: text that was read is written out
 * as a copy, unless the newest copy already equals it, and anything else is renamed. Before a new
 * copy takes its place, the older numbered ones move on by one.
 */
#include "platform/core/StoredFile.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/core/Files.h"

namespace velmora {

namespace {

StoredFile::Content Unreadable(std::string reason) {
    return {StoredFile::State::Unreadable, {}, std::move(reason)};
}

// lstat looks at the link itself, so a kept link counts as present even when its target is gone.
bool Present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void Move(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        throw std::runtime_error("cannot move " + from + " to " + to + ": " + std::strerror(errno));
    }
}

// Makes room for a new newest copy.
void MoveCopiesOn(const std::string& path) {
    const std::string oldest = StoredFile::CopyPath(path, StoredFile::kKeptCopies);
    std::error_code error;
    std::filesystem::remove_all(oldest, error);
    if (error) {
        throw std::runtime_error("cannot remove " + oldest + ": " + error.message());
    }
    // From the oldest down, so that each move lands on a number just freed: 4 goes to 5, then 3 to
    // 4, and 1 to 2 last.
    for (int number = StoredFile::kKeptCopies; number > 1; --number) {
        const std::string older = StoredFile::CopyPath(path, number - 1);
        if (Present(older)) {
            Move(older, StoredFile::CopyPath(path, number));
        }
    }
}

}  // namespace

std::string StoredFile::CopyPath(const std::string& path, int number) {
    return path + ".damaged" + (number > 1 ? "." + std::to_string(number) : "");
}

StoredFile::Content StoredFile::Read(const std::string& path, std::size_t limit) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // Only ENOENT means missing; a parent folder that may not be searched, for one, gives
        // Unreadable.
        return errno == ENOENT ? Content{} : Unreadable(std::strerror(errno));
    }
    if (::stat(path.c_str(), &info) != 0) {
        return Unreadable(std::string("it is a link that leads to no file (") +
                          std::strerror(errno) + ")");
    }
    if (!S_ISREG(info.st_mode)) {
        return Unreadable("it is not a regular file");
    }
    const std::string tooLarge = "it holds more than " + std::to_string(limit) + " bytes";
    if (static_cast<std::size_t>(info.st_size) > limit) {
        return Unreadable(tooLarge);
    }
    std::optional<std::string> text = Files::ReadText(path, limit);
    if (!text) {
        return Unreadable(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    }
    // The file may have grown since stat measured it.
    if (text->size() > limit) {
        return Unreadable(tooLarge);
    }
    return {State::Read, std::move(*text), {}};
}

std::string StoredFile::KeepAside(const std::string& path, const Content& content) {
    const std::string newest = CopyPath(path, 1);
    if (content.state == State::Read) {
        // A game started again and again on one damaged file keeps one copy of it, not five.
        if (Files::ReadText(newest, content.text.size()) == content.text) {
            return newest;
        }
        // Must come before the write, which would otherwise replace the previous newest copy.
        MoveCopiesOn(path);
        Files::WriteAtomic(newest, content.text);
        return newest;
    }
    MoveCopiesOn(path);
    // rename moves a link itself, not what it leads to.
    Move(path, newest);
    return newest;
}

}  // namespace velmora
