/*
 * Sets, clears and reads single GIO attributes of a file, and converts between paths and file
 * URIs. The two writers return GIO's own message on failure, while the readers and converters drop
 * the reason and give an empty result. reachWriteInterruption is called only after GIO has
 * accepted the change, so the attribute is already altered at that point.
 */
#include "platform/GioFileMetadata.h"

#include "platform/AtomicFile.h"

#include <gio/gio.h>

#include <memory>

namespace halcyonite::platform {

namespace {

// g_object_unref takes an untyped pointer, so one deleter serves both GFile and GFileInfo.
struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using FilePointer = std::unique_ptr<GFile, ObjectDeleter>;
using InfoPointer = std::unique_ptr<GFileInfo, ObjectDeleter>;

// Creating a GFile does no I/O and does not fail, even for a path that does not exist; errors show
// up in the later calls.
FilePointer fileFor(const std::filesystem::path& path)
{
    return FilePointer(g_file_new_for_path(path.c_str()));
}

// Takes over the error and frees it once its text is copied, so callers must not touch it
// afterwards.
Status failure(const std::filesystem::path& path, GError* error)
{
    std::string message = path.string() + ": " + (error ? error->message : "unknown GIO error");
    if (error)
        g_error_free(error);
    return Status::failure(message);
}

} // namespace

Status GioFileMetadata::setString(const std::filesystem::path& file, const char* attribute, const std::string& value)
{
    GError* error = nullptr;
    auto gfile = fileFor(file);
    if (!g_file_set_attribute_string(gfile.get(), attribute, value.c_str(), G_FILE_QUERY_INFO_NONE, nullptr, &error))
        return failure(file, error);
    reachWriteInterruption(std::string("set ") + attribute);
    return {};
}

Status GioFileMetadata::unset(const std::filesystem::path& file, const char* attribute)
{
    GError* error = nullptr;
    auto gfile = fileFor(file);
    // The INVALID type with a null value is how GIO is told to remove an attribute.
    if (!g_file_set_attribute(gfile.get(), attribute, G_FILE_ATTRIBUTE_TYPE_INVALID, nullptr, G_FILE_QUERY_INFO_NONE,
                              nullptr, &error))
        return failure(file, error);
    reachWriteInterruption(std::string("unset ") + attribute);
    return {};
}

std::optional<std::string> GioFileMetadata::string(const std::filesystem::path& file, const char* attribute)
{
    auto gfile = fileFor(file);
    // The attribute's name doubles as the query filter, so GIO collects nothing else.
    InfoPointer info(g_file_query_info(gfile.get(), attribute, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info || !g_file_info_has_attribute(info.get(), attribute))
        return std::nullopt;
    // The text belongs to info, so it is copied before info is released.
    const char* value = g_file_info_get_attribute_string(info.get(), attribute);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string GioFileMetadata::fileUri(const std::filesystem::path& file)
{
    GError* error = nullptr;
    // GLib refuses a path that is not absolute, and the result is then empty.
    char* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
    if (!uri) {
        if (error)
            g_error_free(error);
        return {};
    }
    std::string result(uri);
    g_free(uri);
    return result;
}

std::optional<std::filesystem::path> GioFileMetadata::pathOfUri(const std::string& uri)
{
    char* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (!path)
        return std::nullopt;
    std::filesystem::path result(path);
    g_free(path);
    return result;
}

} // namespace halcyonite::platform
