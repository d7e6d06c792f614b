#pragma once

#include <cstddef>
#include <string>

namespace velmora {

// A file the game keeps between runs in its storage folder (the save, the settings, the lessons).
// Reading tells a file that is not there from one that is there but cannot be read, so that the
// game never replaces a file it could not read: such a file is kept aside first.
class StoredFile {
  public:
    enum class State { Missing, Read, Unreadable };
    struct Content {
        State state = State::Missing;
        std::string text;
        // Why an unreadable file could not be read: "it is not a regular file", ...
        std::string reason;
    };
    // Copies kept aside of one file: PATH.damaged is the newest, then PATH.damaged.2 and so on.
    static constexpr int kKeptCopies = 5;

    // Unreadable: the file is there but cannot be opened or read, is no regular file (a folder, a
    // device, a pipe), is a link that leads nowhere, or holds more than limit bytes. A link to a
    // regular file is read through.
    static Content Read(const std::string& path, std::size_t limit);
    // Keeps what could not be used as PATH.damaged, moving older copies one number on and dropping
    // the oldest beyond kKeptCopies. A file that was read is copied, so that it and any link to it
    // stay until the next write replaces them; an unreadable one is moved aside as it is. A copy
    // equal to the newest one kept is not made again. Returns the copy's path; throws
    // std::runtime_error when the file could not be kept.
    static std::string KeepAside(const std::string& path, const Content& content);
    static std::string CopyPath(const std::string& path, int number);
};

}  // namespace velmora
