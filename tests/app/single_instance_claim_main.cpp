// One start's claim of the single instance, for the tests that race starts
// and squat on the socket's name:
//
//     app_single_instance_claim <settings folder> claim <hold ms> [<start at, ms since the epoch> [<n>]]
//
// It waits for the start time when one is given (so starts run at one
// moment), claims, prints "first" or "another"; the first keeps running for
// <hold ms>, or until n later starts have asked it to show its window when
// n is given, and then prints how many asked ("shown <n>").

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4 || std::strcmp(argv[2], "claim") != 0) {
        std::fprintf(stderr, "usage: %s <settings folder> claim <hold ms> [<start at ms> [<n>]]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString settingsFolder = QString::fromLocal8Bit(argv[1]);
    if (argc > 4) {
        const qint64 startAt = std::strtoll(argv[4], nullptr, 10);
        while (QDateTime::currentMSecsSinceEpoch() < startAt)
            QThread::usleep(200);
    }
    halcyonite::SingleInstance instance(settingsFolder);
    if (instance.claim() == halcyonite::SingleInstance::Role::another) {
        std::printf("another\n");
        return 0;
    }
    std::printf("first\n");
    std::fflush(stdout);
    int shown = 0;
    const int enough = argc > 5 ? std::atoi(argv[5]) : -1;
    QObject::connect(&instance, &halcyonite::SingleInstance::showRequested, [&shown, enough] {
        if (++shown == enough)
            QCoreApplication::quit();
    });
    QTimer::singleShot(std::atoi(argv[3]), &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("shown %d\n", shown);
    return 0;
}
