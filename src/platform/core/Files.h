#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace velmora {

// The packaged data folder (a path or a URL) and the private storage folder.
class Files {
  public:
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    void SetStorageFolder(std::string folder) { storageFolder_ = std::move(folder); }
    // Pictures, sounds and fonts always come from a local folder, even when the map files are
    // fetched from a URL.
    void SetResourceFolder(std::string folder) { resourceFolder_ = std::move(folder); }
    const std::string& resourceFolder() const { return resourceFolder_; }
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& storageFolder() const { return storageFolder_; }

    // Joins with one '/' whatever the folder ends with; works for URLs too.
    static std::string Join(const std::string& folder, const std::string& name);
    static bool IsUrl(const std::string& path) { return path.find("://") != std::string::npos; }

    std::string ResourcePath(const std::string& name) const { return Join(resourceFolder_, name); }
    std::string StoragePath(const std::string& name) const { return Join(storageFolder_, name); }

    static bool Exists(const std::string& path);
    // The whole file, or nothing when it cannot be read. Of a file longer than limit bytes only
    // the first limit + 1 are read: enough for the caller to see that it is too long, without
    // taking the memory a huge file would.
    static std::optional<std::string> ReadText(
        const std::string& path, std::size_t limit = std::numeric_limits<std::size_t>::max() - 1);
    // The message for a file refused for its size: "PATH holds more than LIMIT bytes, the most
    // it may hold".
    static std::string TooLarge(const std::string& path, std::size_t limit);
    // Writes a temporary file beside path, flushes it and renames it over path, so that a reader
    // sees either the old or the new content. Throws std::runtime_error on any failure, after
    // removing the temporary file. A path that is a link is written where the link leads.
    static void WriteAtomic(const std::string& path, const std::string& content);
    // What a file should hold, from what it holds now (nothing when it is missing or unreadable)
    // and what this run wants to write.
    using Merge = std::string (*)(const std::optional<std::string>& stored,
                                  const std::string& mine);
    // Writes merge(what path holds, mine) with WriteAtomic and returns it. Another game process
    // on the same storage folder that writes path meanwhile waits (an advisory lock on a file
    // beside it), so neither loses what the other wrote. Throws as WriteAtomic does.
    static std::string WriteMerged(const std::string& path, const std::string& mine, Merge merge);
    // The merge that WriteMerged last used for path, applied to stored and mine; mine as it is for
    // a path written without one.
    static std::string MergeForKeeping(const std::string& path,
                                       const std::optional<std::string>& stored,
                                       const std::string& mine);

    // Where the storage folder lives only in memory (a browser page), the backend keeps every
    // written file elsewhere, and that can fail after the write itself has succeeded.
    class Keeper {
      public:
        virtual ~Keeper() = default;
        // Told after every successful WriteAtomic.
        virtual void Keep(const std::string& path) = 0;
        // The last keeping of path failed and no later one succeeded yet.
        virtual bool Refused(const std::string& path) const = 0;
        // False when nothing written is kept past this run.
        virtual bool Usable() const = 0;
    };
    // Not owned; null for a storage folder on a disk, which keeps what is written by itself.
    static void SetKeeper(Keeper* keeper);
    static bool KeepingRefused(const std::string& path);
    static bool StorageKept();

  private:
    std::string dataFolder_ = "data";
    std::string resourceFolder_ = "data";
    std::string storageFolder_ = ".";
};

}  // namespace velmora
