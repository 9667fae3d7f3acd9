// Feeds arbitrary bytes to the two readers of scene files that take input
// from outside: the scene library reader (scenes.binplist, also the starter
// file) and the .hyx importer's checks. Property lists in both the binary and
// the XML form reach them.
//
// Aborts when:
//   - a library, as the store loads it (records the writer refuses left
//     out), does not encode: whatever loads must save;
//   - a library that decoded and re-encoded does not decode again, or its
//     second encoding differs from the first (the writer and reader disagree);
//   - a refused .hyx file's text is not one of the importer's three
//     sentences;
//   - a staged import does not carry the new id, the import time, and a
//     preview name that matches its preview bytes, or carries a name, a
//     text or a number of settings past the importer's bounds;
//   - a preview name that passes the plain-name check could leave the
//     previews folder.
// AddressSanitizer and UndefinedBehaviorSanitizer are on.

#include "scenes/PreviewFileName.h"
#include "scenes/SceneImportStaging.h"
#include "scenes/SceneOrdering.h"
#include "scenes/SceneRecordCoding.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace halcyonite;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "scenes fuzzer: %s\n", what);
        std::abort();
    }
}

void checkPlainName(const std::optional<std::string>& name)
{
    if (!name || !isPlainFileName(*name))
        return;
    require(name->find('/') == std::string::npos && *name != ".." && *name != ".", "a plain name leaves its folder");
}

void fuzzLibrary(std::span<const std::uint8_t> bytes)
{
    auto whole = decodeSceneRecords(bytes);
    auto loaded = decodeWritableSceneRecords(bytes);
    require(whole.ok() == loaded.ok(), "the store's reader and the plain reader disagree");
    if (!loaded)
        return;
    require(loaded->scenes.size() + loaded->dropped.size() == whole->size(), "records went missing at load");
    const auto* records = &loaded->scenes;
    for (const auto& record : *records) {
        checkPlainName(record.previewFileName);
        (void)sceneNameKey(record);
    }
    // One theme's list is enough to sort whatever names and dates arrived;
    // every list would cost a collator each and slow the run tenfold.
    if (!records->empty()) {
        const Theme theme = sceneTheme(records->front());
        const auto listed = scenesForTheme(*records, theme);
        require(listed.size() <= records->size(), "a theme's list is longer than the library");
    }

    auto encoded = encodeSceneRecords(*records);
    require(encoded.ok(), "a library that loads does not save");
    auto again = decodeSceneRecords(*encoded);
    require(again.ok(), "our own library file does not decode");
    require(again->size() == records->size(), "our own library file lost records");
    auto second = encodeSceneRecords(*again);
    require(second.ok() && *second == *encoded, "re-encoding a decoded library changed it");
}

void fuzzExchangeFile(std::span<const std::uint8_t> bytes)
{
    const QUuid newId = QUuid::fromString(QStringLiteral("0F0E0D0C-0B0A-4908-8706-050403020100"));
    const SceneTime now{736257600.5};
    auto staged = stageSceneImport(bytes, "fuzz.hyx", newId, now);
    if (auto* error = std::get_if<SceneLibraryImportError>(&staged)) {
        const std::string text = error->description();
        constexpr std::string_view invalid = "\"fuzz.hyx\" is not a valid Halcyonite .hyx scene file";
        const bool known = text == std::string(invalid) + "."
            || (text.starts_with(std::string(invalid) + ": ") && text.size() > invalid.size() + 3
                && text.back() == '.' && text.size() < invalid.size() + 1024)
            || (text.rfind("\"fuzz.hyx\" uses unsupported scene file version ", 0) == 0 && text.back() == '.')
            || (text.rfind("\"fuzz.hyx\" is a scene of the theme \"", 0) == 0
                && text.ends_with("\", which this version does not know."));
        require(known, "an import error that is not one of the three sentences, or a reason without bound");
        return;
    }
    const StagedImport& import = std::get<StagedImport>(staged);
    require(import.record.id == newId, "an imported scene kept its old id");
    require(import.record.updatedAt == now, "an imported scene kept its old update time");
    require(import.previewData.has_value() == import.record.previewFileName.has_value(),
            "preview name and preview bytes disagree");
    if (import.previewData) {
        require(!import.previewData->empty(), "an empty preview was staged");
        require(*import.record.previewFileName == previewFileNameForId(newId), "a preview name not formed from the id");
    }
    checkPlainName(import.record.previewFileName);
    const ScenePayload& payload = import.record.payload;
    require(std::size_t(QString::fromStdString(import.record.name).size()) <= ImportedSceneCheck::longestName,
            "an imported name longer than a name field takes");
    for (const auto& entry : payload.strings)
        require(entry.second.size() <= ImportedSceneCheck::longestText, "an imported text past the bound");
    require(payload.numbers.size() + payload.bools.size() + payload.strings.size() + payload.colors.size()
                <= ImportedSceneCheck::mostSettings,
            "an imported scene with more settings than a scene may hold");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    fuzzLibrary(bytes);
    fuzzExchangeFile(bytes);
    return 0;
}
