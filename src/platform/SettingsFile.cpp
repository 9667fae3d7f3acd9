/*
 * Keeps a dictionary of settings in memory and mirrors it to one binary property list file.
 * Construction loads the file, drops values that could not be saved again and moves an unreadable
 * file aside; the typed getters then convert what is stored to the type asked for. A change raises
 * a generation number and has one delayed flush run on queue_, while synchronize and the
 * destructor flush on the calling thread. mutex_ guards the values and flags, and writeMutex_
 * keeps file writes in order; where both are needed, writeMutex_ is taken first.
 */
#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/SoleWriter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <system_error>
#include <vector>

namespace halcyonite::platform {

namespace {

// Drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2. NaN, infinities and values
// outside the 64-bit range give nothing, because casting them would be undefined.
std::optional<std::int64_t> integerFromReal(double value)
{
    // 2^63 itself is out of range; everything below it fits.
    constexpr double limit = 9223372036854775808.0;
    // The two ends differ on purpose: -2^63 is a valid 64-bit integer, 2^63 is not.
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

// A string read as a Boolean is true when it starts with Y, y, T or t, or
// with a number that is not zero ("YES", "true", "1"); anything else is false.
bool boolFromString(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos)
        return false;
    const char first = text[i];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't')
        return true;
    if (first == '+' || first == '-')
        ++i;
    // Skipping zeros leaves the first digit that counts: "007" is true, while "000" and "0.5" are
    // false, the latter because a point follows the zero.
    while (i < text.size() && text[i] == '0')
        ++i;
    return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

std::string utcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0, hence the two additions; the result looks like
    // 20240305T070809Z.
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

// A key as a log line can show it: a NUL or other control character as
// \xNN.
std::string printableKey(std::string_view key)
{
    std::string shown;
    for (const char c : key) {
        // The cast matters where char is signed: bytes of UTF-8 text above 0x7f would be negative
        // and be taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
            shown += c;
    }
    return shown;
}

// Wraps the value in an array so that it is judged as an element inside a container, not as the
// root of a file.
bool encodable(const PropertyList& value)
{
    return checkEncodable(PropertyList::Array{value}).ok();
}

// Removes from `value` the members and elements the writer would refuse,
// naming each as "<path>" in `dropped`. Containers are walked; a scalar is
// judged whole by its parent.
void pruneUnwritable(PropertyList& value, const std::string& path, std::vector<std::string>& dropped)
{
    if (PropertyList::Dictionary* members = value.asDictionary()) {
        for (auto member = members->begin(); member != members->end();) {
            const std::string memberPath = path + "." + printableKey(member->first);
            // Children are pruned before their parent is judged, so one bad value deep inside does
            // not cost the whole container. What is still refused afterwards is removed whole.
            pruneUnwritable(member->second, memberPath, dropped);
            // Key and value are tested together, so a member with a bad key goes even when its
            // value is fine.
            if (!checkEncodable(PropertyList::Dictionary{{member->first, member->second}})) {
                dropped.push_back(memberPath);
                member = members->erase(member);
            } else {
                ++member;
            }
        }
    } else if (PropertyList::Array* elements = value.asArray()) {
        for (std::size_t i = 0; i < elements->size();) {
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            pruneUnwritable((*elements)[i], elementPath, dropped);
            if (!encodable((*elements)[i])) {
                dropped.push_back(elementPath);
                // The next element slides into position i, so i moves on only when nothing was
                // erased.
                elements->erase(elements->begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
}

} // namespace

SettingsFile::SettingsFile(std::filesystem::path file) : SettingsFile(std::move(file), Options{}) {}

SettingsFile::SettingsFile(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(std::move(options)), queue_("halcyonite.defaults", QueuePriority::utility)
{
    // An empty writer means the atomic one; a caller can pass its own in the options to replace
    // how bytes reach the disk.
    if (!options_.writer)
        options_.writer = writeFileAtomicallyFollowingLink;
    load();
}

// Saves what is still pending. The queue drops delayed tasks whose time has not come, so without
// this the changes since the last flush would be lost.
SettingsFile::~SettingsFile()
{
    synchronize();
}

// Built on the first call, which loads the file, and destroyed at normal program exit, which saves
// it.
SettingsFile& SettingsFile::standard()
{
    static SettingsFile defaults(Paths::configDirectory() / fileName);
    return defaults;
}

// Runs only from the constructor, before the object is shared, so it touches values_ without
// taking mutex_. On every early return the settings start empty.
void SettingsFile::load()
{
    const std::string settingsName = file_.filename().string();
    if (const std::size_t removed = removeStaleTemporaryFiles(
            file_.parent_path(), [&](std::string_view target) { return target == settingsName; },
            ownFolderLeftoverAge());
        removed > 0)
        log::info("Halcyonite: removed " + std::to_string(removed)
                  + " temporary settings files left by an "
                    "interrupted save");
    std::error_code error;
    // Does not follow a link, so a link with a missing target counts as present and goes on to the
    // reader instead of passing for a first start.
    const auto status = std::filesystem::symlink_status(file_, error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return; // first start: empty
    auto read = readPropertyListFile(file_);
    if (!read) {
        setAside(read.error());
        return;
    }
    PropertyList::Dictionary* dictionary = read->asDictionary();
    if (!dictionary) {
        setAside(file_.string() + ": the settings are a " + PropertyList::typeName(read->type())
                 + ", not a dictionary");
        return;
    }
    values_ = std::move(*dictionary);
    // This does not mark a change: the file keeps the dropped values until a later change is
    // saved.
    dropUnwritableValues();
}

// The reader takes some values the writer refuses (a NUL character in a key
// or a string, a date far out of range). Kept, such a value would make every
// later save fail and lose every change after it; it was not written by us,
// so it goes now, with the other values of its setting kept where it is
// inside an array or a dictionary.
void SettingsFile::dropUnwritableValues()
{
    std::vector<std::string> dropped;
    for (auto entry = values_.begin(); entry != values_.end();) {
        const std::string shown = printableKey(entry->first);
        // Tests the key alone, with a harmless value, so a bad key is told apart from a bad value.
        // No pruning of the value could save such an entry.
        if (!checkEncodable(PropertyList::Dictionary{{entry->first, PropertyList(1)}})) {
            dropped.push_back(shown);
            entry = values_.erase(entry);
            continue;
        }
        pruneUnwritable(entry->second, shown, dropped);
        // Checks the setting again after pruning: a scalar has no parts to prune, so a bad one is
        // only caught here.
        if (!checkEncodable(PropertyList::Dictionary{{entry->first, entry->second}})) {
            dropped.push_back(shown);
            entry = values_.erase(entry);
            continue;
        }
        ++entry;
    }
    if (dropped.empty())
        return;
    std::string names;
    for (const std::string& name : dropped)
        names += (names.empty() ? "" : ", ") + name;
    log::error("Halcyonite: settings file " + file_.string()
               + " holds values that cannot be saved again "
                 "(a NUL character or a date out of range); dropped: "
               + names);
}

void SettingsFile::setAside(const std::string& reason)
{
    startedFromUnreadableFile_ = true;
    const std::string base = file_.string() + ".corrupt-" + utcStamp();
    std::filesystem::path target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n)
        target = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, target, error);
    if (error) {
        // The old bytes are still under the settings name, so saving is turned off for this
        // object's lifetime. Settings can still be changed, but only in memory.
        writesBlocked_ = true;
        log::error("Halcyonite: settings unreadable (" + reason + ") and cannot be moved aside (" + error.message()
                   + "); starting with defaults and leaving the file as it is");
        return;
    }
    setAsidePath_ = target;
    log::error("Halcyonite: settings unreadable (" + reason + "); moved to " + target.string()
               + " and starting with defaults");
}

bool SettingsFile::contains(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::optional<PropertyList> SettingsFile::value(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    // Gives a copy made under the lock, so the caller can keep it while other threads change the
    // settings.
    return found->second;
}

// Converts numbers and strings as well as real Booleans. A missing key and a type with no Boolean
// reading, such as data or an array, both give nothing, so the caller cannot tell them apart here.
std::optional<bool> SettingsFile::boolValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    const PropertyList& stored = found->second;
    if (const bool* value = stored.asBool())
        return *value;
    if (const std::int64_t* value = stored.asInteger())
        return *value != 0;
    // NaN compares unequal to zero and so reads as true.
    if (const double* value = stored.asReal())
        return *value != 0.0;
    if (const std::string* value = stored.asString())
        return boolFromString(*value);
    return std::nullopt;
}

std::optional<double> SettingsFile::doubleValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    const PropertyList& stored = found->second;
    if (const double* value = stored.asReal())
        return *value;
    // A double holds integers exactly only up to 2^53; larger ones may be rounded.
    if (const std::int64_t* value = stored.asInteger())
        return static_cast<double>(*value);
    if (const bool* value = stored.asBool())
        return *value ? 1.0 : 0.0;
    if (const std::string* value = stored.asString())
        return parseDouble(*value);
    return std::nullopt;
}

std::optional<std::int64_t> SettingsFile::integerValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    const PropertyList& stored = found->second;
    if (const std::int64_t* value = stored.asInteger())
        return *value;
    if (const double* value = stored.asReal())
        return integerFromReal(*value);
    if (const bool* value = stored.asBool())
        return *value ? 1 : 0;
    if (const std::string* value = stored.asString()) {
        // Whole numbers keep all 64 bits; others go through the double.
        std::int64_t whole = 0;
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), whole);
        // The whole string must be used up: "12" is taken here, but "2.7" stops at the point and
        // goes on to the double, which is cut to 2. A number too large for 64 bits also fails
        // here, and integerFromReal then refuses it.
        if (error == std::errc{} && end == value->data() + value->size())
            return whole;
        if (auto number = parseDouble(*value))
            return integerFromReal(*number);
    }
    return std::nullopt;
}

std::optional<std::string> SettingsFile::stringValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    const PropertyList& stored = found->second;
    if (const std::string* value = stored.asString())
        return *value;
    if (const std::int64_t* value = stored.asInteger())
        return std::to_string(*value);
    if (const double* value = stored.asReal())
        return formatShortest(*value);
    // Written as "1" and "0", which boolFromString reads back as the same Boolean.
    if (const bool* value = stored.asBool())
        return *value ? "1" : "0";
    return std::nullopt;
}

std::optional<PropertyList::Data> SettingsFile::dataValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    // Data is not converted from other types: a string under this key gives nothing.
    if (const PropertyList::Data* value = found->second.asData())
        return *value;
    return std::nullopt;
}

void SettingsFile::setBool(std::string_view key, bool value)
{
    setValue(key, value);
}
void SettingsFile::setInteger(std::string_view key, std::int64_t value)
{
    setValue(key, value);
}
void SettingsFile::setDouble(std::string_view key, double value)
{
    setValue(key, value);
}
void SettingsFile::setString(std::string_view key, std::string value)
{
    setValue(key, std::move(value));
}
void SettingsFile::setData(std::string_view key, PropertyList::Data value)
{
    setValue(key, std::move(value));
}

void SettingsFile::setValue(std::string_view key, PropertyList value)
{
    // A value the file cannot hold would stop every later write.
    Status encodable = checkEncodable(PropertyList::Dictionary{{std::string(key), value}});
    // A refused value leaves any earlier value under the key as it was, and no save is scheduled.
    if (!encodable) {
        log::error("Halcyonite: setting " + std::string(key) + " not stored: " + encodable.error());
        return;
    }
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    markChanged();
}

void SettingsFile::remove(std::string_view key)
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    // Removing a key that is not there is no change, so it causes no write.
    if (found == values_.end())
        return;
    values_.erase(found);
    markChanged();
}

// The caller must hold mutex_. The generation rises even when no flush is scheduled, so flush can
// tell that memory is ahead of the file.
void SettingsFile::markChanged()
{
    ++generation_;
    // One flush covers a burst. The delay runs from the first change and later ones do not extend
    // it, so steady changes cannot put off saving forever.
    if (flushScheduled_ || writesBlocked_)
        return;
    flushScheduled_ = true;
    queue_.asyncAfter(options_.flushDelay, [this] { flush(); });
}

// Writes on the calling thread without waiting for the delay. True means the file was already up
// to date or has now been written.
bool SettingsFile::synchronize()
{
    return flush();
}

bool SettingsFile::flush()
{
    // Held through the whole write, so two flushes cannot overlap and an older snapshot cannot
    // land on top of a newer one. It also guards writtenGeneration_.
    std::lock_guard writeLock(writeMutex_);
    PropertyList snapshot;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // Cleared in the same locked step that takes the snapshot: a change made later finds no
        // flush scheduled and schedules its own.
        flushScheduled_ = false;
        if (writesBlocked_)
            return false;
        // Usual when synchronize has already saved what a delayed flush was scheduled for.
        if (generation_ == writtenGeneration_)
            return true;
        // Copying lets mutex_ go before the encoding and the disk work, so getters and setters do
        // not wait for them.
        snapshot = values_;
        generation = generation_;
    }
    auto bytes = encodeBinaryPropertyList(snapshot);
    if (!bytes) {
        log::error("Halcyonite: settings not saved: " + bytes.error());
        reportSaveFailure(bytes.error());
        return false;
    }
    Paths::ensureDirectory(file_.parent_path());
    Status written = options_.writer(file_, *bytes);
    if (!written) {
        // The changes stay in memory; the next change or synchronize tries again.
        log::error("Halcyonite: settings not saved: " + written.error());
        reportSaveFailure(written.error());
        return false;
    }
    // Records the generation of the snapshot, not the current one. If 5 was copied and a change
    // made it 6 during the write, 5 is stored here and the next flush still sees work to do. After
    // a failed write this line is not reached, so the changes stay pending.
    writtenGeneration_ = generation;
    return true;
}

bool SettingsFile::writesBlocked() const
{
    std::lock_guard lock(mutex_);
    return writesBlocked_;
}

void SettingsFile::setSaveFailureObserver(std::function<void(const std::string&)> observer)
{
    // A lock of its own keeps the observer apart from the settings, so it can read them while it
    // is being told of a failure.
    std::lock_guard lock(observerMutex_);
    saveFailureObserver_ = std::move(observer);
}

void SettingsFile::reportSaveFailure(const std::string& reason)
{
    std::lock_guard lock(observerMutex_);
    // Runs on the thread that flushed, either the queue's or the caller of synchronize, with
    // writeMutex_ still held; a slow observer holds up later saves.
    if (saveFailureObserver_)
        saveFailureObserver_(reason);
}

} // namespace halcyonite::platform
