// The desktop's file chooser through the XDG desktop portal, over a portal
// the test plays on a private bus: what the chooser is asked (filters with
// the first current, multiple, folder as bytes, the save's name), the files
// it answers with (names that are not UTF-8 kept as their bytes), a cancel,
// an answer that comes before the call returns, an older portal's own
// request path, and no portal at all.

#include "platform/LocalFilePath.h"
#include "platform/PortalFileChooser.h"

#include "support/FakeFileChooserPortal.h"
#include "support/PrivateBus.h"
#include "support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace halcyonite::platform {
namespace {

using test::FakeFileChooserPortal;

// Gives each test a message bus of its own. The fake portal and the chooser join it as two
// separate connections, so what they say to each other really crosses the bus.
class PortalFileChooserTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can take the bus as
    // given.
    void SetUp() override { ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start"; }

    // Asks the chooser and waits for its answer.
    std::optional<QList<QUrl>> ask(PortalFileChooser& chooser, const FileChooserRequest& request)
    {
        // This flag both ends the wait below and shows up a second call of the callback.
        bool answered = false;
        std::optional<QList<QUrl>> files;
        chooser.choose(request, [&](std::optional<QList<QUrl>> chosen) {
            EXPECT_FALSE(answered) << "answered twice";
            answered = true;
            files = std::move(chosen);
        });
        // The answer comes in through this thread's event loop, so the loop has to run while
        // waiting. Without an answer the result stays empty, just as for a cancel; only this check
        // tells the two apart.
        EXPECT_TRUE(test::processEventsUntil([&] { return answered; })) << "no answer";
        return files;
    }

    // As a member of the fixture, the bus outlives the portal and chooser that the test bodies
    // create as locals.
    test::PrivateBus bus{test::PrivateBus::Installed::absent};
};

FileChooserRequest importRequest()
{
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::openFiles;
    request.title = "Import Scenes";
    request.acceptLabel = "Import";
    request.filters = {FileNameFilter::parse("Scene files (*.hyx)"), FileNameFilter::parse("All files (*)")};
    // The lone byte E8 is not valid UTF-8, so this folder name survives only if it is passed on as
    // bytes and never as text.
    request.folder = fileUrlOfPath("/home/ann/Sc\xe8nes");
    request.parentWindow = "x11:1a00007";
    return request;
}

TEST(FileNameFilterTest, ReadsQtsFilterText)
{
    struct Case {
        const char* text;
        const char* name;
        QStringList globs;
    };
    // The second case has two spaces between globs, which must not yield an empty glob. The third
    // has no parentheses, so its whole text serves as both name and glob.
    for (const Case& c : {Case{"Scene files (*.hyx)", "Scene files", {"*.hyx"}},
                          Case{"Images (*.png *.jpg  *.jpeg)", "Images", {"*.png", "*.jpg", "*.jpeg"}},
                          Case{"*.mov", "*.mov", {"*.mov"}}}) {
        const FileNameFilter filter = FileNameFilter::parse(c.text);
        EXPECT_EQ(filter.name, c.name) << c.text;
        EXPECT_EQ(filter.globs, c.globs) << c.text;
    }
}

TEST_F(PortalFileChooserTest, OpensSeveralFilesWithTheSceneFilterFirst)
{
    FakeFileChooserPortal portal(bus.connect("portal"));
    ASSERT_TRUE(portal.ok());
    // Code 0 means success. In the second address %E9 is one raw byte and %20 a space.
    portal.answer = {0, {"file:///home/ann/Dawn.hyx", "file:///home/ann/caf%E9%20noir.hyx"}};
    PortalFileChooser chooser(bus.connect("client"));
    ASSERT_TRUE(chooser.isAvailable());

    const auto files = ask(chooser, importRequest());
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2);
    EXPECT_EQ(localPathOfUrl((*files)[0]), QByteArray("/home/ann/Dawn.hyx"));
    // The byte must come back as E9 alone; a detour through a QString path would turn it into
    // something else.
    EXPECT_EQ(localPathOfUrl((*files)[1]), QByteArray("/home/ann/caf\xe9 noir.hyx"));

    ASSERT_EQ(portal.calls.size(), 1);
    const FakeFileChooserPortal::Call& call = portal.calls[0];
    EXPECT_EQ(call.method, "OpenFile");
    EXPECT_EQ(call.title, "Import Scenes");
    EXPECT_EQ(call.parentWindow, "x11:1a00007");
    EXPECT_EQ(call.options.value("accept_label").toString(), "Import");
    EXPECT_TRUE(call.options.value("multiple").toBool());
    EXPECT_TRUE(call.options.value("modal").toBool());
    // The fake writes each filter as name:glob and joins them with a bar, so this also checks
    // their order.
    EXPECT_EQ(call.filters, "Scene files:*.hyx|All files:*");
    EXPECT_EQ(call.currentFilter, "Scene files:*.hyx");
    // The portal expects the folder as bytes ending in NUL: 16 bytes of path plus the terminator
    // make 17. The explicit size keeps that last byte in the comparison.
    EXPECT_EQ(call.options.value("current_folder").toByteArray(), QByteArray("/home/ann/Sc\xe8nes\0", 17));
}

TEST_F(PortalFileChooserTest, SavesWithTheSuggestedName)
{
    FakeFileChooserPortal portal(bus.connect("portal"));
    // The # has to be written as %23, since a bare one would begin the fragment and cut the name
    // down to "Ridge ".
    portal.answer = {0, {"file:///home/ann/Ridge%20%232.hyx"}};
    PortalFileChooser chooser(bus.connect("client"));
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::saveFile;
    request.title = "Export Scene";
    request.suggestedName = "Ridge #2.hyx";
    request.folder = QUrl::fromLocalFile("/home/ann");
    const auto files = ask(chooser, request);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 1);
    EXPECT_EQ(files->first().toLocalFile(), "/home/ann/Ridge #2.hyx");
    ASSERT_EQ(portal.calls.size(), 1);
    EXPECT_EQ(portal.calls[0].method, "SaveFile");
    EXPECT_EQ(portal.calls[0].options.value("current_name").toString(), "Ridge #2.hyx");
    // For a save the option is left out altogether, not sent as false.
    EXPECT_FALSE(portal.calls[0].options.contains("multiple"));
    EXPECT_EQ(portal.calls[0].options.value("current_folder").toByteArray(), QByteArray("/home/ann\0", 10));
}

// Whenever the portal answers, and whatever it answers, the chooser says so
// exactly once.
struct AnswerCase {
    // Also used as the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    FakeFileChooserPortal::Timing timing;
    uint code;
    QStringList uris;
    int files; // -1: no answer (cancelled or failed)
};

class PortalAnswers : public PortalFileChooserTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PortalAnswers, AnswersOnce)
{
    const AnswerCase& c = GetParam();
    FakeFileChooserPortal portal(bus.connect("portal"));
    portal.timing = c.timing;
    portal.answer = {c.code, c.uris};
    PortalFileChooser chooser(bus.connect("client"));
    FileChooserRequest request;
    request.title = "Choose a Video";
    const auto files = ask(chooser, request);
    // No answer maps to -1 and an empty list would give 0, so a cancel reported as "zero files
    // chosen" fails.
    EXPECT_EQ(files ? int(files->size()) : -1, c.files);
    // Nothing more arrives later.
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
}

// The first three cases send the same answer at different moments or on another request path, and
// must give the same single file. Codes 1 and 2 both count as no answer. In the last case the code
// is 0, but its only address is not a local file, so nothing usable remains.
INSTANTIATE_TEST_SUITE_P(
    Timings, PortalAnswers,
    ::testing::Values(
        AnswerCase{"BeforeTheReply", FakeFileChooserPortal::Timing::beforeReply, 0, {"file:///a.mov"}, 1},
        AnswerCase{"AfterTheReply", FakeFileChooserPortal::Timing::afterReply, 0, {"file:///a.mov"}, 1},
        AnswerCase{"OnTheOlderPortalsPath", FakeFileChooserPortal::Timing::otherPathAfter, 0, {"file:///a.mov"}, 1},
        AnswerCase{"Cancelled", FakeFileChooserPortal::Timing::afterReply, 1, {}, -1},
        AnswerCase{"Failed", FakeFileChooserPortal::Timing::afterReply, 2, {}, -1},
        // Only local files can be opened by path.
        AnswerCase{"RemoteOnly", FakeFileChooserPortal::Timing::afterReply, 0, {"sftp://host/a.mov"}, -1}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

TEST_F(PortalFileChooserTest, NoPortalOnTheBusIsNotAvailable)
{
    PortalFileChooser chooser(bus.connect("client"));
    EXPECT_FALSE(chooser.isAvailable());
    // Asked anyway, it answers "nothing chosen" rather than never.
    EXPECT_FALSE(ask(chooser, importRequest()));
    // A connection object made from a name that was never opened is simply not connected; the
    // chooser must report that and not wait for a bus.
    PortalFileChooser disconnected(QDBusConnection(QStringLiteral("never connected")));
    EXPECT_FALSE(disconnected.isAvailable());
}

TEST(LocalFilePathTest, PathsKeepTheirBytesThroughFileUrls)
{
    // The characters # and % have a meaning of their own in URLs and must be escaped on the way
    // in. The bytes FF and FE cannot occur in UTF-8 at all, so no text conversion could carry
    // them.
    for (const QByteArray& path : {QByteArray("/home/ann/Dawn.hyx"), QByteArray("/tmp/caf\xe9 #1%.hyx"),
                                   QByteArray("/tmp/\xc3\xa9t\xc3\xa9/\xff\xfe")}) {
        const QUrl url = fileUrlOfPath(path);
        EXPECT_TRUE(url.isValid()) << path.toHex().constData();
        EXPECT_EQ(localPathOfUrl(url), path) << url.toEncoded().constData();
        // Writing the URL out and parsing it again shows that the bytes are held in its encoded
        // form, not just in this one object.
        EXPECT_EQ(localPathOfUrl(QUrl::fromEncoded(url.toEncoded())), path) << "through text";
    }
    // A URL made by Qt from text holds é as its two UTF-8 bytes, so the path read back has C3 A9.
    EXPECT_EQ(localPathOfUrl(QUrl::fromLocalFile("/tmp/é #%.hyx")), QByteArray("/tmp/\xc3\xa9 #%.hyx"));
    EXPECT_FALSE(localPathOfUrl(QUrl("https://example.org/a.hyx")));
    // A file URL that names a host points to another machine, so it has no local path even though
    // its scheme is right.
    EXPECT_FALSE(localPathOfUrl(QUrl("file://server/a.hyx")));
}

} // namespace
} // namespace halcyonite::platform
