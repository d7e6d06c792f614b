/*
 * Reads whole files and replaces them in one step, so that a write which fails leaves the old
 * content in place. WriteMerged puts a read, a merge function and WriteAtomic under one lock, and
 * notes the function per path so that MergeForKeeping can apply the same merge again. WriteAtomic
 * ends by telling the keeper, if one is set; KeepingRefused and StorageKept ask that same keeper.
 * The keeper pointer and the merge table are shared by the whole process.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace velmora {

std::string Files::Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

bool Files::Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts, while a folder or a link that leads
    // nowhere does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> Files::ReadText(const std::string& path, std::size_t limit) {
    if (!Exists(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    // A short last read fails the stream but still reports its bytes, so gcount decides, not the
    // stream state. With limit 10 and a 12-byte file, min(12, 11) appends 11 bytes and the size
    // then ends the loop. The default limit is one below the maximum so that limit + 1 cannot wrap
    // to 0.
    while (text.size() <= limit && in.read(buffer, sizeof buffer).gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        text.append(buffer, std::min(got, limit + 1 - text.size()));
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, and the
    // partial text is dropped.
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

std::string Files::TooLarge(const std::string& path, std::size_t limit) {
    return path + " holds more than " + std::to_string(limit) + " bytes, the most it may hold";
}

namespace {

Files::Keeper*& CurrentKeeper() {
    static Files::Keeper* keeper = nullptr;
    return keeper;
}

std::map<std::string, Files::Merge>& Merges() {
    static std::map<std::string, Files::Merge> merges;
    return merges;
}

// Held while one process reads, merges and replaces a file; released when it goes, also when the
// write throws. A folder where no lock file can be made is written without one.
class WriteLock {
  public:
    // The lock sits on a separate file because the rename in WriteAtomic puts a new file under
    // path, and a lock on the old one would not hold back a process that opens the new one.
    explicit WriteLock(const std::string& path)
        : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) {
            // Blocks until the other holder is done. A signal only restarts the wait; any other
            // error goes on without the lock.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~WriteLock() {
        // Closing the descriptor releases the lock. The lock file itself stays on disk for the
        // next writer.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

  private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// A file kept elsewhere through a link is written where the link leads, so the link stays and the
// file it names keeps receiving what is written. A link that leads nowhere is not replaced.
std::string WriteTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error) {
        throw std::runtime_error("cannot follow the link " + path + ": " + error.message());
    }
    return target.string();
}

}  // namespace

void Files::WriteAtomic(const std::string& link, const std::string& content) {
    const std::string path = WriteTarget(link);
    // Built from the resolved path, so the temporary file shares the target's folder and the
    // rename need not cross file systems.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        Fail("cannot create", temporary, errno);
    }
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // The first failure's errno is kept: the later steps overwrite error only while written is
    // still true.
    int error = written ? 0 : errno;
    if (std::fflush(file) != 0 && written) {
        written = false;
        error = errno;
    }
    // Synced before the rename, so that the new name does not reach the disk ahead of the content.
    if (written && ::fsync(fileno(file)) != 0) {
        written = false;
        error = errno;
    }
    // Closed even after a failure, to free the stream; a failing close counts as a failed write.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        Fail("cannot write", temporary, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        std::remove(temporary.c_str());
        Fail("cannot replace", path, error);
    }
    if (CurrentKeeper()) {
        CurrentKeeper()->Keep(path);
    }
}

std::string Files::WriteMerged(const std::string& path, const std::string& mine, Merge merge) {
    // Noted before the write, because WriteAtomic calls the keeper, which must already find the
    // merge for this path.
    Merges()[path] = merge;
    WriteLock lock(path);
    // Read under the lock, which is held until the function returns, after the replacement.
    std::string merged = merge(ReadText(path), mine);
    WriteAtomic(path, merged);
    return merged;
}

std::string Files::MergeForKeeping(const std::string& path,
                                   const std::optional<std::string>& stored,
                                   const std::string& mine) {
    auto found = Merges().find(path);
    return found == Merges().end() ? mine : found->second(stored, mine);
}

void Files::SetKeeper(Keeper* keeper) {
    CurrentKeeper() = keeper;
}

bool Files::KeepingRefused(const std::string& path) {
    return CurrentKeeper() && CurrentKeeper()->Refused(path);
}

bool Files::StorageKept() {
    return !CurrentKeeper() || CurrentKeeper()->Usable();
}

}  // namespace velmora
