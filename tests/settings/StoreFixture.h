#pragma once
// A settings store over its own user-defaults file in a temporary home, with
// "quit" and "launch" to test what survives a restart, and Python's plistlib
// as the outside reader of that file.

#include "settings/SettingsStore.h"

#include "platform/SettingsFile.h"
#include "settings/PythonJsonPeer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace halcyonite::testing {

class StoreFixture : public ::testing::Test {
protected:
    std::filesystem::path defaultsFile() const
    {
        return std::filesystem::path(home_.configHome().toStdString()) / "settings.plist";
    }

    // Opens the user defaults (when closed) and builds a store over them.
    SettingsStore& launch(SettingsStoreServices services = {})
    {
        store_.reset();
        if (!defaults_)
            defaults_ = std::make_unique<platform::SettingsFile>(defaultsFile());
        if (!services.systemAppearance)
            services.systemAppearance = [] { return UIAppearanceMode::dark; };
        store_ = std::make_unique<SettingsStore>(*defaults_, std::move(services));
        return *store_;
    }

    // Drops the store and writes the user defaults to their file, as a quit.
    void quit()
    {
        store_.reset();
        if (defaults_) {
            EXPECT_TRUE(defaults_->synchronize());
            defaults_.reset();
        }
    }

    SettingsStore& relaunch(SettingsStoreServices services = {})
    {
        quit();
        return launch(std::move(services));
    }

    // The user defaults before any store exists (to seed stored values).
    platform::SettingsFile& defaults()
    {
        if (!defaults_)
            defaults_ = std::make_unique<platform::SettingsFile>(defaultsFile());
        return *defaults_;
    }

    SettingsStore& store() { return *store_; }

    // Runs queued calls, also those that queue further calls.
    static void processEvents()
    {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Runs `body` in Python with `plist` bound to the loaded defaults file
    // (after writing it) and returns what it printed.
    std::string readDefaultsWithPython(const std::string& body)
    {
        EXPECT_TRUE(defaults().synchronize());
        const QString script = QStringLiteral("import plistlib, json, sys\n"
                                              "def refuse(name):\n"
                                              "    raise ValueError('non-finite ' + name)\n"
                                              "with open(sys.argv[1], 'rb') as f:\n"
                                              "    plist = plistlib.load(f)\n")
            + QString::fromStdString(body);
        QProcess process;
        process.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"), script, QString::fromStdString(defaultsFile().string())});
        process.waitForFinished(60000);
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << err;
        return process.readAllStandardOutput().toStdString();
    }

    // The stored runtime payload as Python's json reads it (strictly: NaN
    // and Infinity refused), re-printed compactly with sorted keys.
    std::string storedPayloadSeenByPython()
    {
        return readDefaultsWithPython(
            "payload = json.loads(plist['runtime_scene_payload_v1'].decode('utf-8'), parse_constant=refuse)\n"
            "print(json.dumps(payload, sort_keys=True, separators=(',', ':')), end='')\n");
    }

private:
    test::TempHome home_;
    std::unique_ptr<platform::SettingsFile> defaults_;
    std::unique_ptr<SettingsStore> store_;
};

} // namespace halcyonite::testing
