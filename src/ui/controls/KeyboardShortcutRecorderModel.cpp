/*
 * Records one key combination as the store's pause shortcut. Starting installs a filter on the
 * application object; the filter hands key presses to handleKeyPress, which ignores lone
 * modifiers, cancels on Escape, shows a message for a refused combination, or stores it.
 * Cancelling and storing both end in stopRecording, which removes the filter and clears the
 * message. The title follows both the recording flag and the store's shortcut.
 */
#include "ui/controls/KeyboardShortcutRecorderModel.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/ShortcutKeys.h"
#include "settings/SettingsStore.h"
#include "ui/controls/ModelProperty.h"

namespace halcyonite::ui {

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

} // namespace

KeyTranslation KeyboardShortcutRecorderModel::defaultKeyTranslation()
{
    return {platform::ShortcutKeys::storedKeyCodeOfX, platform::ShortcutKeys::storedModifiers};
}

KeyboardShortcutRecorderModel::KeyboardShortcutRecorderModel(QObject* parent) : QObject(parent) {}

KeyboardShortcutRecorderModel::~KeyboardShortcutRecorderModel()
{
    // The model can outlive the application object, in which case there is nothing left to remove
    // the filter from.
    if (filterInstalled_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

SettingsStore* KeyboardShortcutRecorderModel::store() const
{
    return store_;
}

void KeyboardShortcutRecorderModel::setStore(SettingsStore* store)
{
    if (!rebindStore(store_, store, this))
        return;
    if (store_)
        connect(store_, &SettingsStore::pauseResumeShortcutChanged, this,
                &KeyboardShortcutRecorderModel::titleTextChanged);
    emit storeChanged();
    emit titleTextChanged();
}

QString KeyboardShortcutRecorderModel::titleText() const
{
    // Recording wins over the store, so a shortcut changed elsewhere meanwhile does not replace
    // this text.
    if (recording_)
        return QStringLiteral("Recording\u2026");
    if (!store_)
        return QString();
    const KeyboardShortcut shortcut = store_->pauseResumeShortcut();
    return platform::ShortcutKeys::displayText(shortcut.keyCode, shortcut.modifiers);
}

void KeyboardShortcutRecorderModel::setValidationMessage(const QString& message)
{
    updateProperty(this, validationMessage_, message, &KeyboardShortcutRecorderModel::validationMessageChanged);
}

void KeyboardShortcutRecorderModel::startRecording()
{
    if (recording_)
        return;
    setValidationMessage(QString());
    // Handlers of this signal run before the flag is set and still read isRecording as false.
    emit beginRecording();
    recording_ = true;
    if (QCoreApplication::instance() && !filterInstalled_) {
        QCoreApplication::instance()->installEventFilter(this);
        filterInstalled_ = true;
    }
    emit isRecordingChanged();
    emit titleTextChanged();
}

void KeyboardShortcutRecorderModel::stopRecording()
{
    // A message about a refused key is stale once recording ends, whether
    // a valid shortcut was stored or the person cancelled.
    setValidationMessage(QString());
    // Runs before the recording check, so a call while idle still drops any filter and message but
    // sends no recording or title signal.
    if (filterInstalled_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    filterInstalled_ = false;
    if (!recording_)
        return;
    recording_ = false;
    emit isRecordingChanged();
    emit titleTextChanged();
}

bool KeyboardShortcutRecorderModel::eventFilter(QObject* watched, QEvent* event)
{
    if (!recording_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        handleKeyPress(key->key(), key->nativeScanCode(), key->modifiers());
        // Swallowed even when this press has just ended recording, so the Escape that cancels does
        // not also reach the focused control.
        return true;
    }
    case QEvent::KeyRelease:
    // Taking the override too keeps a focused control from claiming the key before its press
    // arrives.
    case QEvent::ShortcutOverride: return true;
    default: return QObject::eventFilter(watched, event);
    }
}

void KeyboardShortcutRecorderModel::handleKeyPress(int qtKey, std::uint32_t nativeScanCode,
                                                   Qt::KeyboardModifiers modifiers)
{
    if (!recording_ || isModifierKey(qtKey))
        return;
    const std::optional<std::uint16_t> code = translation_.storedKeyCode(nativeScanCode);
    // Tested before the modifiers, so Escape cancels with or without them. Either the Qt key or
    // the stored code is enough; an empty code never equals escapeKeyCode.
    if (qtKey == Qt::Key_Escape || code == escapeKeyCode) {
        stopRecording();
        return;
    }
    // Ctrl+Shift gives 0x100000 | 0x20000 = 0x120000; bits outside the mask are dropped, so they
    // cannot count as a modifier below.
    const std::uint64_t bits = translation_.storedModifiers(modifiers) & modifierMask;
    // Comes before the key code check: an unknown key pressed without a modifier gets the modifier
    // message.
    if (bits == 0) {
        setValidationMessage(needsModifierMessage);
        return;
    }
    if (!code) {
        setValidationMessage(unknownKeyMessage);
        return;
    }
    const KeyboardShortcut shortcut{*code, bits};
    // The rule needs the whole combination, so it runs once both code and bits are known; a
    // refusal returns with recording still on.
    if (const auto refusal = shortcut.refusal()) {
        setValidationMessage(shortcutRefusalMessage(*refusal));
        return;
    }
    if (store_)
        store_->setPauseResumeShortcut(shortcut);
    // Without a store the combination is dropped, yet recording ends all the same.
    stopRecording();
}

} // namespace halcyonite::ui
