#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/PropertyListCoding.h"
#include "platform/PythonPeer.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;
using Data = PropertyList::Data;
using Array = PropertyList::Array;
using Dictionary = PropertyList::Dictionary;
using namespace std::chrono_literals;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void put(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Counts the file writes while still writing for real.
struct WriteCounter {
    std::atomic<int> writes{0};
    std::atomic<bool> failing{false};

    SettingsFile::FileWriter writer()
    {
        return [this](const fs::path& path, std::span<const std::uint8_t> bytes) {
            ++writes;
            if (failing)
                return Status::failure("disk full (simulated)");
            return writeFileAtomically(path, bytes);
        };
    }
};

class SettingsFileTest : public ::testing::Test {
protected:
    fs::path file() const { return fs::path(home_.configHome().toStdString()) / "Halcyonite" / "settings.plist"; }

    void SetUp() override { fs::create_directories(file().parent_path()); }

    // Everything but the settings file in its folder.
    std::vector<fs::path> strays() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file().parent_path()))
            if (entry.path() != file())
                found.push_back(entry.path());
        return found;
    }

    // A background write happens "soon": poll for it without asserting how soon.
    template <typename Condition>
    static bool eventually(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return condition();
    }

    static SettingsFile::Options neverOnItsOwn(WriteCounter& counter)
    {
        return {std::chrono::hours(1), counter.writer()};
    }

    test::TempHome home_;
};

TEST_F(SettingsFileTest, EveryTypeSurvivesTheFile)
{
    const Data blob = {0, 1, 2, 0xFE, 0xFF};
    const PropertyList list = Array{1, "two", 3.0, Dictionary{{"four", true}}};
    {
        SettingsFile defaults(file());
        defaults.setBool("flag_on", true);
        defaults.setBool("flag_off", false);
        defaults.setInteger("count", -1234567890123);
        defaults.setDouble("ratio", 0.5);
        defaults.setDouble("whole_real", 2.0);
        defaults.setString("style", "light \xE2\x98\x80");
        defaults.setData("payload", blob);
        defaults.setValue("list", list);
        ASSERT_TRUE(defaults.synchronize());
    }
    SettingsFile reread(file());
    EXPECT_EQ(reread.boolValue("flag_on"), true);
    EXPECT_EQ(reread.boolValue("flag_off"), false);
    EXPECT_EQ(reread.integerValue("count"), -1234567890123);
    EXPECT_EQ(reread.doubleValue("ratio"), 0.5);
    EXPECT_EQ(reread.value("whole_real"), PropertyList(2.0)); // still a real, not 2
    EXPECT_EQ(reread.stringValue("style"), "light \xE2\x98\x80");
    EXPECT_EQ(reread.dataValue("payload"), blob);
    EXPECT_EQ(reread.value("list"), list);
}

TEST_F(SettingsFileTest, MissingAndPresentAreTellable)
{
    SettingsFile defaults(file());
    EXPECT_FALSE(defaults.contains("launch_at_login_enabled"));
    EXPECT_EQ(defaults.boolValue("launch_at_login_enabled"), std::nullopt);
    EXPECT_EQ(defaults.value("launch_at_login_enabled"), std::nullopt);

    defaults.setBool("launch_at_login_enabled", false); // a stored false is a value
    EXPECT_TRUE(defaults.contains("launch_at_login_enabled"));
    EXPECT_EQ(defaults.boolValue("launch_at_login_enabled"), false);

    defaults.remove("launch_at_login_enabled");
    EXPECT_FALSE(defaults.contains("launch_at_login_enabled"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_FALSE(SettingsFile(file()).contains("launch_at_login_enabled"));
}

TEST_F(SettingsFileTest, ValuesOfAnotherTypeConvertWhereMeaningful)
{
    SettingsFile defaults(file());
    defaults.setValue("int", 3);
    defaults.setValue("real", 2.75);
    defaults.setValue("yes", "YES");
    defaults.setValue("no", "no");
    defaults.setValue("numeric", "12.5");
    defaults.setValue("big", "9007199254740993");
    defaults.setValue("blob", Data{1});
    defaults.setValue("huge", 1e300);

    EXPECT_EQ(defaults.boolValue("int"), true);
    EXPECT_EQ(defaults.boolValue("yes"), true);
    EXPECT_EQ(defaults.boolValue("no"), false);
    EXPECT_EQ(defaults.boolValue("blob"), std::nullopt);
    EXPECT_EQ(defaults.integerValue("real"), 2);
    EXPECT_EQ(defaults.integerValue("numeric"), 12);
    EXPECT_EQ(defaults.integerValue("big"), 9007199254740993); // not rounded through a double
    EXPECT_EQ(defaults.integerValue("huge"), std::nullopt);
    EXPECT_EQ(defaults.integerValue("yes"), std::nullopt);
    EXPECT_EQ(defaults.doubleValue("int"), 3.0);
    EXPECT_EQ(defaults.doubleValue("numeric"), 12.5);
    EXPECT_EQ(defaults.stringValue("int"), "3");
    EXPECT_EQ(defaults.stringValue("real"), "2.75");
    EXPECT_EQ(defaults.stringValue("blob"), std::nullopt);
    EXPECT_EQ(defaults.dataValue("yes"), std::nullopt);
}

// A value the file format cannot hold would make every later write fail.
TEST_F(SettingsFileTest, AValueTheFileCannotHoldIsRefusedAndLaterWritesStillWork)
{
    SettingsFile defaults(file());
    defaults.setString("broken", "bad \xC3\x28");
    defaults.setString("with_nul", std::string("a\0b", 3));
    defaults.setString("good", "fine");
    EXPECT_FALSE(defaults.contains("broken"));
    EXPECT_FALSE(defaults.contains("with_nul"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(SettingsFile(file()).stringValue("good"), "fine");
}

TEST_F(SettingsFileTest, PythonSeesOurFileWithTheRightTypes)
{
    {
        SettingsFile defaults(file());
        defaults.setBool("flag", true);
        defaults.setInteger("count", 7);
        defaults.setDouble("whole_real", 1.0);
        defaults.setString("name", "Halcyonite");
        defaults.setData("runtime_scene_payload_v1", Data{'{', '}'});
        defaults.setValue("list", Array{1, 2});
    }
    const char* script = R"(
import plistlib, sys, json
with open(sys.argv[1], 'rb') as f:
    raw = f.read()
d = plistlib.loads(raw)
print(json.dumps({'binary': raw.startswith(b'bplist00'),
                  'types': {k: type(v).__name__ for k, v in d.items()},
                  'payload': d['runtime_scene_payload_v1'].decode(), 'count': d['count'],
                  'whole_real': d['whole_real'], 'name': d['name']}))
)";
    auto run = test::runPython(script, {QString::fromStdString(file().string())});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(run.output).object();
    EXPECT_TRUE(seen["binary"].toBool());
    const QJsonObject types = seen["types"].toObject();
    EXPECT_EQ(types["flag"].toString(), "bool");
    EXPECT_EQ(types["count"].toString(), "int");
    EXPECT_EQ(types["whole_real"].toString(), "float");
    EXPECT_EQ(types["name"].toString(), "str");
    EXPECT_EQ(types["runtime_scene_payload_v1"].toString(), "bytes");
    EXPECT_EQ(types["list"].toString(), "list");
    EXPECT_EQ(seen["payload"].toString(), "{}");
    EXPECT_EQ(seen["count"].toInt(), 7);
    EXPECT_EQ(seen["name"].toString(), "Halcyonite");
}

TEST_F(SettingsFileTest, WeReadFilesPythonWroteInBothForms)
{
    // Under a comma locale, as Qt leaves the process for a German user.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run scripts/setup.sh to make de_DE.UTF-8";
    for (const char* form : {"FMT_BINARY", "FMT_XML"}) {
        SCOPED_TRACE(form);
        const QString script = QString(R"(
import plistlib, sys
d = {'show_dock_icon_enabled': False, 'frame_rate_limit': 'fps60', 'volume': 0.75, 'count': -3,
     'runtime_scene_payload_v1': b'{"themeRawValue":"tide"}'}
with open(sys.argv[1], 'wb') as f: plistlib.dump(d, f, fmt=plistlib.%1)
)")
                                   .arg(form);
        auto run = test::runPython(script, {QString::fromStdString(file().string())});
        ASSERT_TRUE(run.ok()) << run.errors.toStdString();
        SettingsFile defaults(file());
        EXPECT_TRUE(defaults.setAsidePath().empty());
        EXPECT_EQ(defaults.boolValue("show_dock_icon_enabled"), false);
        EXPECT_EQ(defaults.stringValue("frame_rate_limit"), "fps60");
        EXPECT_EQ(defaults.value("volume"), PropertyList(0.75));
        EXPECT_EQ(defaults.value("count"), PropertyList(-3));
        const std::string payload = R"({"themeRawValue":"tide"})";
        EXPECT_EQ(defaults.dataValue("runtime_scene_payload_v1"), Data(payload.begin(), payload.end()));
    }
    std::setlocale(LC_ALL, previous.c_str());
}

// A file we cannot read gives empty settings, is moved aside whole, and is
// never overwritten by the next save.
TEST_F(SettingsFileTest, AnUnreadableFileIsMovedAsideAndNeverOverwritten)
{
    Bytes valid = *encodeBinaryPropertyList(Dictionary{{"a", "some text long enough to cut"}, {"b", 1}});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "this is not a property list at all"},
        {"truncated binary", std::string(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2))},
        {"wrong root type",
         [] {
             Bytes array = *encodeBinaryPropertyList(PropertyList::Array{1, 2, 3});
             return std::string(array.begin(), array.end());
         }()},
        {"truncated XML", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><str"},
        {"empty file", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        for (const fs::path& stray : strays())
            fs::remove(stray);
        put(file(), bytes);

        SettingsFile defaults(file());
        EXPECT_FALSE(defaults.contains("a"));
        const fs::path aside = defaults.setAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file().parent_path());
        EXPECT_NE(aside.filename().string().find("settings.plist.corrupt-"), std::string::npos);
        EXPECT_EQ(contents(aside), bytes);

        defaults.setString("after", "saved");
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(contents(aside), bytes);
        EXPECT_EQ(SettingsFile(file()).stringValue("after"), "saved");
    }
}

// When the bad file cannot be moved aside the settings work in memory and the
// file is left alone. Here its name is too long to take the ".corrupt-..."
// suffix, though short enough for the temporary file of a write.
TEST_F(SettingsFileTest, AnUnreadableFileThatCannotBeMovedIsNotOverwritten)
{
    const fs::path longName = file().parent_path() / (std::string(234, 's') + ".plist");
    put(longName, "unreadable");
    WriteCounter counter;
    SettingsFile defaults(longName, neverOnItsOwn(counter));
    EXPECT_TRUE(defaults.setAsidePath().empty());
    defaults.setString("theme", "tide");
    EXPECT_EQ(defaults.stringValue("theme"), "tide");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(counter.writes, 0);
    EXPECT_EQ(contents(longName), "unreadable");

    // The same name with a readable file saves normally.
    fs::remove(longName);
    SettingsFile fresh(longName, neverOnItsOwn(counter));
    fresh.setString("theme", "tide");
    EXPECT_TRUE(fresh.synchronize());
    EXPECT_EQ(counter.writes, 1);
}

TEST_F(SettingsFileTest, TwoUnreadableFilesInOneSecondBothSurvive)
{
    put(file(), "first bad file");
    fs::path firstAside = SettingsFile(file()).setAsidePath();
    put(file(), "second bad file");
    fs::path secondAside = SettingsFile(file()).setAsidePath();
    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(contents(firstAside), "first bad file");
    EXPECT_EQ(contents(secondAside), "second bad file");
}

// The reader takes what the writer refuses. Such a value, written by
// another program, is dropped at load so that it cannot stop the saves: a
// change made afterwards reaches the file, and the other values stay.
TEST_F(SettingsFileTest, AValueTheWriterRefusesIsDroppedAndSavesGoOn)
{
    struct Case {
        const char* name;
        const char* badEntry; // Python: one more member of the settings dictionary
        const char* goneKey;  // dropped whole
    };
    const Case cases[] = {
        {"NUL in a key", "'broken\\x00key': 'x'", "broken"},
        {"NUL in a string", "'title': 'before\\x00after'", "title"},
        // Before 1932 a date is written with whole seconds only.
        {"date out of range", "'when': datetime.datetime(1, 1, 1, 0, 0, 0, 500000)", "when"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file());
        const QString script = QString(R"(
import datetime, plistlib, sys
d = {'theme': 'tide', 'volume': 0.5, 'nested': {'kept': 1, 'bad': 'a\x00b'}, %1}
with open(sys.argv[1], 'wb') as f: plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
)")
                                   .arg(c.badEntry);
        auto run = test::runPython(script, {QString::fromStdString(file().string())});
        ASSERT_TRUE(run.ok()) << run.errors.toStdString();

        {
            SettingsFile defaults(file());
            EXPECT_TRUE(defaults.setAsidePath().empty());
            EXPECT_EQ(defaults.stringValue("theme"), "tide");
            EXPECT_EQ(defaults.value("nested"), PropertyList(Dictionary{{"kept", 1}}));
            for (const auto& key : {std::string(c.goneKey), std::string("broken\0key", 10)})
                EXPECT_FALSE(defaults.contains(key));
            defaults.setString("theme", "neon");
            ASSERT_TRUE(defaults.synchronize());
        }
        SettingsFile reloaded(file());
        EXPECT_EQ(reloaded.stringValue("theme"), "neon");
        EXPECT_EQ(reloaded.doubleValue("volume"), 0.5);
    }
}

// A new settings file is as private as the user's umask asks.
TEST_F(SettingsFileTest, ANewFileFollowsTheUmask)
{
    const mode_t before = ::umask(077);
    bool saved = false;
    {
        SettingsFile defaults(file());
        defaults.setString("theme", "tide");
        saved = defaults.synchronize();
    }
    ::umask(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A write killed between the temporary file and the rename leaves the
// temporary file behind; the settings still load from the old file, and the
// next start removes it once it is old enough that no writer can still own it.
TEST_F(SettingsFileTest, ATemporaryFileLeftByAKilledWriteIsIgnored)
{
    {
        SettingsFile defaults(file());
        defaults.setString("theme", "tide");
    }
    const std::string before = contents(file());
    Bytes newer = *encodeBinaryPropertyList(Dictionary{{"theme", "smoke"}, {"more", Array(50, PropertyList(1))}});
    put(file().string() + ".tmp-K1ll3d", std::string(newer.begin(), newer.begin() + 20));

    const fs::path stale = file().string() + ".tmp-Stale1";
    put(stale, "older");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - 2min);

    SettingsFile defaults(file());
    EXPECT_TRUE(defaults.setAsidePath().empty());
    EXPECT_EQ(defaults.stringValue("theme"), "tide");
    EXPECT_EQ(contents(file()), before);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(file().string() + ".tmp-K1ll3d")) << "too young to be sure it is stale";

    defaults.setString("theme", "neon");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(SettingsFile(file()).stringValue("theme"), "neon");
}

TEST_F(SettingsFileTest, ManyQuickChangesCostOneWrite)
{
    WriteCounter counter;
    SettingsFile defaults(file(), neverOnItsOwn(counter));
    for (int i = 0; i < 1000; ++i)
        defaults.setDouble("slider", i / 1000.0);
    EXPECT_EQ(counter.writes, 0);
    EXPECT_FALSE(fs::exists(file())); // not written yet: only in memory

    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(SettingsFile(file()).doubleValue("slider"), 0.999);

    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(counter.writes, 1); // nothing new to write
}

TEST_F(SettingsFileTest, TheBackgroundWriteComesSoonAndCoalesces)
{
    WriteCounter counter;
    SettingsFile defaults(file(), {std::chrono::milliseconds(50), counter.writer()});
    for (int i = 0; i < 1000; ++i)
        defaults.setInteger("step", i);
    EXPECT_TRUE(eventually([&] {
        return fs::exists(file()) && SettingsFile(file(), neverOnItsOwn(counter)).integerValue("step") == 999;
    }));
    // A thousand changes in a burst: a handful of writes at most, never one each.
    EXPECT_GE(counter.writes, 1);
    EXPECT_LE(counter.writes, 20);
}

TEST_F(SettingsFileTest, DestructionWritesWhatIsUnsaved)
{
    WriteCounter counter;
    {
        SettingsFile defaults(file(), neverOnItsOwn(counter));
        defaults.setString("frame_rate_limit", "fps30");
    }
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(SettingsFile(file()).stringValue("frame_rate_limit"), "fps30");
}

TEST_F(SettingsFileTest, AFailedWriteLosesNothing)
{
    WriteCounter counter;
    SettingsFile defaults(file(), neverOnItsOwn(counter));
    defaults.setString("theme", "tide");
    ASSERT_TRUE(defaults.synchronize());

    counter.failing = true;
    defaults.setString("theme", "pulse");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(SettingsFile(file()).stringValue("theme"), "tide"); // old file whole
    EXPECT_EQ(defaults.stringValue("theme"), "pulse");            // change kept in memory

    counter.failing = false;
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(SettingsFile(file()).stringValue("theme"), "pulse");
}

TEST_F(SettingsFileTest, ChangesFromManyThreadsAllReachTheFile)
{
    SettingsFile defaults(file(), {std::chrono::milliseconds(1), {}});
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&defaults, t] {
            for (int i = 0; i < 300; ++i) {
                defaults.setInteger("thread" + std::to_string(t) + "_" + std::to_string(i % 30), i);
                if (i % 50 == 0)
                    defaults.synchronize();
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    ASSERT_TRUE(defaults.synchronize());
    SettingsFile reread(file());
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 30; ++k)
            EXPECT_EQ(reread.integerValue("thread" + std::to_string(t) + "_" + std::to_string(k)), 270 + k);
}

TEST_F(SettingsFileTest, TheStandardSettingsLiveInTheConfigFolder)
{
    EXPECT_EQ(SettingsFile::standard().filePath(), Paths::configDirectory() / "settings.plist");
    EXPECT_EQ(SettingsFile::standard().filePath(), file());
}

} // namespace
} // namespace halcyonite::platform
