#pragma once
// Small helpers shared by the scene tests: a clock the test moves by hand, a
// store in a temporary library folder, payloads and records to save, and a
// way to run python3 on a helper script.

#include "scenes/SceneRecord.h"
#include "scenes/SceneLibraryStore.h"
#include "settings/ScenePayload.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace halcyonite::test {

// Starts at 2024-05-01 12:00:00 UTC and moves only when told.
struct ManualClock {
    std::shared_ptr<double> seconds = std::make_shared<double>(736257600.0);

    SceneLibraryStore::Clock clock() const
    {
        return [s = seconds] { return SceneTime{*s}; };
    }
    void advance(double by) { *seconds += by; }
    SceneTime now() const { return {*seconds}; }
};

inline ScenePayload samplePayload(std::string theme = "contour")
{
    ScenePayload payload;
    payload.themeRawValue = std::move(theme);
    payload.numbers = {{"masterIntensity", 0.5f}, {"contourLineDensity", 0.8125f}};
    payload.bools = {{"autoPilotEnabled", true}};
    payload.strings = {{"label",
                        "Gr\xC3\xBC\xC3\x9F"
                        "e \xE2\x9C\xA8"}};
    payload.colors = {{"tint", {0.25f, 0.5f, 1.0f}}};
    return payload;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A library folder and an (empty) starter root of their own, so no test sees
// the shipped starter scenes unless it asks for them.
struct LibraryFolder {
    QTemporaryDir temporary;
    ManualClock clock;

    std::filesystem::path root() const { return temporary.path().toStdString(); }
    std::filesystem::path library() const { return root() / "SceneLibrary"; }
    std::filesystem::path libraryFile() const { return library() / "scenes.binplist"; }
    std::filesystem::path previews() const { return library() / "Previews"; }
    QString starterRoot() const { return temporary.path() + "/starters"; }

    SceneLibraryStore::Options options() const
    {
        SceneLibraryStore::Options options;
        options.libraryDirectory = library();
        options.starterResourceRoot = starterRoot();
        options.clock = clock.clock();
        return options;
    }
    std::unique_ptr<SceneLibraryStore> open() const { return std::make_unique<SceneLibraryStore>(options()); }
};

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs tests/scenes/plist_peer.py with the arguments.
inline ProcessResult runPlistPeer(const QStringList& arguments)
{
    QProcess process;
#ifdef HALCYONITE_PYTHON
    const QString python = QStringLiteral(HALCYONITE_PYTHON);
#else
    const QString python = QStringLiteral("python3");
#endif
    process.start(python, QStringList{QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/scenes/plist_peer.py")} + arguments);
    ProcessResult result;
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace halcyonite::test
