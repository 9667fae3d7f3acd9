#pragma once
// The recorder of the pause shortcut: a click starts recording, the next key
// pressed that can pause the wallpaper (KeyboardShortcut::refusal, the rule
// the hot key follows too) becomes the store's pauseResumeShortcut, Escape
// cancels. A refused combination is never stored: the store keeps the
// shortcut the hot key holds, and recording goes on with the reason shown.
//
// While recording, and only then, an application-wide event filter takes
// every key press, release and shortcut override, so no other control (and
// no window shortcut) sees them. A modifier pressed alone arrives as a key
// press of its own: it is swallowed and judged not at all. A refused
// combination, or a key that has no stored key code, keeps recording with a
// message; the message goes as
// soon as recording ends (a valid shortcut stored, Escape, or the view
// hiding), so it never sits beside a shortcut it no longer describes.
// Destroying the model
// (or the view hiding, which calls stopRecording) removes the filter.
//
// Keys are read by position: the native scan code of the X event and Qt's
// modifiers go through `KeyTranslation` to the stored key code and modifier
// bits (command 0x100000 = Ctrl, option 0x80000 = Alt, control 0x40000 =
// Super, shift 0x20000 = Shift).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "settings/KeyboardShortcut.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

struct KeyTranslation {
    // Stored key code of an X key code (Qt's native scan code on X).
    std::function<std::optional<std::uint16_t>(std::uint32_t xKeyCode)> storedKeyCode;
    // Stored modifier bits of Qt's modifiers.
    std::function<std::uint64_t(Qt::KeyboardModifiers)> storedModifiers;
};

class KeyboardShortcutRecorderModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT
    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged)

public:
    static constexpr std::uint16_t escapeKeyCode = 53;
    static constexpr std::uint64_t modifierMask = 0x1E0000; // the four stored modifier bits
    static inline const QString needsModifierMessage = shortcutRefusalMessage(ShortcutRefusal::noModifier);
    static inline const QString unknownKeyMessage = QStringLiteral("This key can't be part of a shortcut.");

    explicit KeyboardShortcutRecorderModel(QObject* parent = nullptr);
    ~KeyboardShortcutRecorderModel() override;

    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    bool isRecording() const { return recording_; }
    QString validationMessage() const { return validationMessage_; }
    QString titleText() const;

    // How keys become stored codes: the platform's key-position table
    // unless a test gives another.
    void setKeyTranslation(KeyTranslation translation) { translation_ = std::move(translation); }
    static KeyTranslation defaultKeyTranslation();

    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();

    // One key press while recording (what the filter passes on).
    void handleKeyPress(int qtKey, std::uint32_t nativeScanCode, Qt::KeyboardModifiers modifiers);

signals:
    void storeChanged();
    void isRecordingChanged();
    void validationMessageChanged();
    void titleTextChanged();
    // Recording began (the settings panel clears the hot key's status).
    void beginRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setValidationMessage(const QString& message);

    QPointer<SettingsStore> store_;
    KeyTranslation translation_ = defaultKeyTranslation();
    bool recording_ = false;
    bool filterInstalled_ = false;
    QString validationMessage_;
};

} // namespace halcyonite::ui
