// A process that saves scenes in a loop, for the test that kills it at
// random moments: after every save that returned it prints "saved <count>"
// (and flushes), so the test knows what the file held for certain.
//
//     scenes_save_loop <library folder> <saves>

#include "scenes/SceneLibraryStore.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <library folder> <saves>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    halcyonite::SceneLibraryStore::Options options;
    options.libraryDirectory = argv[1];
    options.starterResourceRoot = QStringLiteral("/nonexistent");
    halcyonite::SceneLibraryStore store(options);
    if (!store.statusText().isEmpty()) {
        std::fprintf(stderr, "%s\n", store.statusText().toUtf8().constData());
        return 3;
    }
    std::printf("loaded %d\n", store.sceneCount());
    std::fflush(stdout);

    QImage picture(64, 36, QImage::Format_RGB32);
    const int saves = std::atoi(argv[2]);
    for (int i = 0; i < saves; ++i) {
        const int next = store.sceneCount() + 1;
        picture.fill(QColor::fromHsv((next * 37) % 360, 200, 220));
        halcyonite::ScenePayload payload{"pulse", {{"masterIntensity", float(next) / 1000}}, {}, {}, {}};
        auto saved = store.saveScene("scene " + std::to_string(next), halcyonite::Theme::pulse, payload, picture);
        if (!saved) {
            std::fprintf(stderr, "save failed: %s\n", saved.error().c_str());
            return 4;
        }
        std::printf("saved %d\n", store.sceneCount());
        std::fflush(stdout);
    }
    return 0;
}
