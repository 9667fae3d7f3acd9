/*
 * Tells the user once each about a full disk, an unreadable settings file and a failed save. The
 * constructor says what is already known when the window's state is made, then leaves an observer
 * with the settings file for later failures. Both paths end in say(), which holds the once-only
 * rule, while dismiss() just empties the text. The observer posts to this object's thread instead
 * of calling say() itself, so the text and the set of said cases need no lock.
 */
#include "ui/main/SettingsFileNotice.h"

#include "platform/DriverShaderCache.h"
#include "platform/SettingsFile.h"
#include "ui/main/MainWindowState.h"

#include <QPointer>

namespace halcyonite::ui {

SettingsFileNotice::SettingsFileNotice(MainWindowState& state) : SettingsFileNotice(state.defaults(), &state) {}

// The settings file is held by reference and used again in the destructor, so it must outlive this
// object.
SettingsFileNotice::SettingsFileNotice(platform::SettingsFile& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults)
{
    // First, so that a word about the settings themselves, said next, is
    // the one shown.
    if (const auto folder = platform::DriverShaderCache::fullDiskFolder())
        say(Case::diskFull, diskFullText(QString::fromStdString(folder->string())));
    // One of the two at most: when a copy was set aside, blocked writes are not mentioned.
    if (!defaults_.setAsidePath().empty())
        say(Case::setAside, setAsideText(QString::fromStdString(defaults_.setAsidePath().string())));
    else if (defaults_.writesBlocked())
        say(Case::notMovable, notMovableText(QString::fromStdString(defaults_.filePath().string())));

    // Called on the writing thread, under the defaults' observer lock, which
    // the destructor takes too: the pointer is never used after this object
    // has gone.
    defaults_.setSaveFailureObserver([this](const std::string& reason) {
        // The sentence is built here and captured by value, because the reason is only a reference
        // into the caller's data. With this object as context, Qt drops a call still queued when
        // it is destroyed.
        QMetaObject::invokeMethod(
            this, [this, text = saveFailedText(QString::fromStdString(reason))] { say(Case::saveFailed, text); },
            Qt::QueuedConnection);
    });
}

SettingsFileNotice::~SettingsFileNotice()
{
    // An empty function takes the place of the observer, which captured this object.
    defaults_.setSaveFailureObserver({});
}

void SettingsFileNotice::dismiss()
{
    if (text_.isEmpty())
        return;
    text_.clear();
    emit changed();
}

void SettingsFileNotice::say(Case what, const QString& text)
{
    // insert() reports false for a case already in the set. A second failed save therefore changes
    // nothing, even after dismiss(), which leaves the set alone.
    if (!said_.insert(what).second)
        return;
    text_ = text;
    emit changed();
}

QString SettingsFileNotice::setAsideText(const QString& copyPath)
{
    return QStringLiteral("Your settings could not be read, so Halcyonite started with its default settings. "
                          "The unreadable file was kept at %1.")
        .arg(copyPath);
}

QString SettingsFileNotice::notMovableText(const QString& filePath)
{
    return QStringLiteral("Your settings could not be read, so Halcyonite started with its default settings. "
                          "The file was left as it is at %1, and changes will not be saved while it is there.")
        .arg(filePath);
}

QString SettingsFileNotice::saveFailedText(const QString& reason)
{
    return QStringLiteral("Settings cannot be saved (%1). Changes made now will be lost when Halcyonite quits.")
        .arg(reason);
}

QString SettingsFileNotice::diskFullText(const QString& cacheFolder)
{
    return QStringLiteral("The disk is full (%1 has no room), so Halcyonite started without the graphics "
                          "driver's shader cache. Free some space on it: settings and scenes may not be saved "
                          "either.")
        .arg(cacheFolder);
}

} // namespace halcyonite::ui
