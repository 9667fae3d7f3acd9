#pragma once

// The user's settings: typed values under string keys, kept in one binary
// property list ("settings.plist" in the config folder). Reads and writes
// work on memory and return at once; the file is rewritten in the background,
// atomically, a short moment after the first change, so a burst of changes (a
// slider being dragged) costs one write. synchronize() writes at once and is
// meant for quitting, sleeping and other moments that must not lose a change;
// calling it after every change would undo the coalescing.
//
// Values the file holds but the writer cannot write back (a NUL character
// in a key or a string, a date far out of range: none of ours) are dropped
// at load with one log line naming their keys, so that they can never stop
// a save. A file that cannot be read is moved aside ("settings.plist.corrupt-<UTC
// time>") and the settings start empty; it is never overwritten. Safe to use
// from any thread.
//
// Getters return nothing when the key is missing. A stored value of another
// type converts where that is meaningful, as settings written by hand or by
// an older version may hold them: numbers and booleans into each other,
// strings holding a C-locale number into numbers, strings into booleans
// ("YES", "true", "1" and other non-zero numbers are true, other text is
// false), numbers into strings; anything else gives nothing.

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"
#include "platform/SerialQueue.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace halcyonite::platform {

class SettingsFile {
public:
    using FileWriter = std::function<Status(const std::filesystem::path&, std::span<const std::uint8_t>)>;

    struct Options {
        // How long after the first unsaved change the file is written.
        std::chrono::milliseconds flushDelay{500};
        // Writes the file; writeFileAtomicallyFollowingLink unless a test
        // counts writes. The settings file is the one file we follow a link
        // for: a user may keep it in a dotfiles repository and link it into
        // our config folder, which only the user can write to.
        FileWriter writer;
    };

    static constexpr const char* fileName = "settings.plist";

    // Loads `file` now (missing means empty).
    explicit SettingsFile(std::filesystem::path file);
    SettingsFile(std::filesystem::path file, Options options);
    // Writes what is unsaved.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // The application's settings, in Paths::configDirectory(); made on
    // first use and kept until the process ends.
    static SettingsFile& standard();

    bool contains(std::string_view key) const;
    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> integerValue(std::string_view key) const;
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    std::optional<PropertyList::Data> dataValue(std::string_view key) const;
    std::optional<PropertyList> value(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInteger(std::string_view key, std::int64_t value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string value);
    void setData(std::string_view key, PropertyList::Data value);
    void setValue(std::string_view key, PropertyList value);
    void remove(std::string_view key);

    // Writes unsaved changes now and waits for the write. True when the file
    // holds every change made before the call.
    bool synchronize();

    const std::filesystem::path& filePath() const { return file_; }
    // Where an unreadable file was moved at load; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAsidePath_; }
    // The file found at load could not be read (moved aside or not): the
    // settings started empty although they had been saved before.
    bool startedFromUnreadableFile() const { return startedFromUnreadableFile_; }
    // An unreadable file could not be moved aside, so nothing is written.
    bool writesBlocked() const;

    // Called with the reason, as a sentence, each time a write of the file
    // fails (from the thread that writes: the background queue, or the
    // caller of synchronize()); none: nothing is called. The call may come
    // at any moment until the observer is replaced, which waits for a call
    // in progress.
    void setSaveFailureObserver(std::function<void(const std::string&)> observer);

private:
    void load();
    void dropUnwritableValues();
    void setAside(const std::string& reason);
    void markChanged();
    bool flush();
    void reportSaveFailure(const std::string& reason);

    const std::filesystem::path file_;
    Options options_;
    std::filesystem::path setAsidePath_;
    bool startedFromUnreadableFile_ = false;

    mutable std::mutex mutex_;
    PropertyList::Dictionary values_;
    std::uint64_t generation_ = 0;
    bool flushScheduled_ = false;
    // True when an unreadable file could not be moved aside: writing would
    // destroy it, so changes stay in memory.
    bool writesBlocked_ = false;

    std::mutex observerMutex_;
    std::function<void(const std::string&)> saveFailureObserver_;

    // Serialises writes; `writtenGeneration_` is what the file holds.
    std::mutex writeMutex_;
    std::uint64_t writtenGeneration_ = 0;

    // Last, so it is destroyed (and drained) first.
    SerialQueue queue_;
};

} // namespace halcyonite::platform
