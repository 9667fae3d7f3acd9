#pragma once
// SettingsStore: every setting of the running application, published.
//
// Panels bind to the properties two-way; the menus, the hot key and scenes
// write the same properties. A write always notifies (also when the value is
// unchanged) and then runs that property's observer:
//   - the change hook (buildSettingsSnapshot) for the wallpaper switch, the
//     parameter records, the glyph item and the display switches;
//   - the per-theme memory for the shared controls (then the hook);
//   - the copy into its record for each colour picker (then the hook);
//   - live-sync start/stop for the weather record (then the hook);
//   - the user-defaults key for the application-level settings.
// The change hook builds a new SettingsSnapshot, swaps it in under the lock
// and keeps the current theme's configuration as the runtime payload under
// "runtime_scene_payload_v1" — except while the store starts up, while it
// restores that payload, and while the garden has its plant animations
// suppressed. The render thread never reads a property: it copies
// latestSnapshot() once per frame.
//
// Construction reads the application-level keys (writing back the default of
// a missing or unreadable one), restores the runtime payload (or the theme
// saved under "selected_theme_raw_value" when there is no usable payload;
// a payload the strict decoder refuses is copied to a file beside the
// settings, logged, and applied as far as its members can be read), resumes
// live weather when the restored parameters ask for it and ends with one run
// of the hook, which persists.
//
// Main thread only, except latestSnapshot().
//
// Colours: the C++ API takes and gives sRGB components (RGBColor) exactly;
// the QML properties of the same names are colours (QColor), converted at
// that boundary: a colour without an sRGB form is white.

#include "settings/AppOptions.h"
#include "settings/KeyboardShortcut.h"
#include "settings/LiveWeatherService.h"
#include "settings/PayloadKey.h"
#include "settings/ScenePayload.h"
#include "settings/SettingsProperty.h"
#include "settings/SettingsSnapshot.h"
#include "settings/SettingsValues.h"
#include "settings/ThemeControlValues.h"
#include "settings/UIAppearanceMode.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class QTimer;

namespace halcyonite {

namespace platform {
class SettingsFile;
}

// The user-defaults keys of the store.
namespace settings_keys {
inline constexpr std::string_view launchAtLogin = "launch_at_login_enabled";
inline constexpr std::string_view showTaskbarButton = "show_dock_icon_enabled";
inline constexpr std::string_view showTrayIcon = "show_menu_bar_icon_enabled";
inline constexpr std::string_view taskbarIconStyle = "dock_icon_style";
inline constexpr std::string_view uiAppearanceMode = "ui_appearance_mode";
inline constexpr std::string_view showPopularThemeBadges = "show_popular_theme_badges";
inline constexpr std::string_view weatherPopularBadgeDismissed = "weather_popular_badge_dismissed";
inline constexpr std::string_view pauseResumeShortcut = pauseResumeShortcutDefaultsKey;
inline constexpr std::string_view frameRateLimit = "frame_rate_limit";
inline constexpr std::string_view selectedTheme = "selected_theme_raw_value";
inline constexpr std::string_view runtimeScenePayload = "runtime_scene_payload_v1";
} // namespace settings_keys

using DisplayToggles = std::map<std::uint32_t, bool>;
using DisplayIdSet = std::set<std::uint32_t>;

// What the store asks of its surroundings. Every member has a default, so a
// store made with `{}` works on its own (no live weather, no reduce motion).
struct SettingsStoreServices {
    // The desktop's reduce-motion setting, read whenever a snapshot is built.
    std::function<bool()> reduceMotion;
    // The appearance the desktop uses now; asked once at start-up when no
    // appearance is stored. Default: dark unless the application palette is
    // light.
    std::function<UIAppearanceMode()> systemAppearance;
    // Fetches live weather; none means refreshes fetch nothing.
    std::unique_ptr<LiveWeatherService> liveWeather;
    // Whether the program is registered to start at login now; asked only
    // when the saved settings could not be read, so launch at login keeps
    // what the desktop has rather than the default's "on". Default: the
    // program's XDG autostart entry is there and not switched off.
    std::function<bool()> launchAtLoginRegistered;
};

class SettingsStore : public QObject {
    Q_OBJECT

    // In the order the settings are declared; each notifies on every write.
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(halcyonite::Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(double masterIntensity READ masterIntensity WRITE setMasterIntensity NOTIFY masterIntensityChanged)
    Q_PROPERTY(double lineBrightness READ lineBrightness WRITE setLineBrightness NOTIFY lineBrightnessChanged)
    Q_PROPERTY(QColor tint READ tintColor WRITE setTintColor NOTIFY tintChanged)
    Q_PROPERTY(QColor magneticFilamentColor READ magneticFilamentQColor WRITE setMagneticFilamentQColor NOTIFY
                   magneticFilamentColorChanged)
    Q_PROPERTY(halcyonite::ContourParameters contour READ contour WRITE setContour NOTIFY contourChanged)
    Q_PROPERTY(halcyonite::MathParameters math READ math WRITE setMath NOTIFY mathChanged)
    Q_PROPERTY(halcyonite::HelixParameters helix READ helix WRITE setHelix NOTIFY helixChanged)
    Q_PROPERTY(halcyonite::GardenParameters garden READ garden WRITE setGarden NOTIFY gardenChanged)
    Q_PROPERTY(halcyonite::SpaceParameters space READ space WRITE setSpace NOTIFY spaceChanged)
    Q_PROPERTY(halcyonite::TideParameters tide READ tide WRITE setTide NOTIFY tideChanged)
    Q_PROPERTY(halcyonite::NeonParameters neon READ neon WRITE setNeon NOTIFY neonChanged)
    Q_PROPERTY(halcyonite::SmokeParameters smoke READ smoke WRITE setSmoke NOTIFY smokeChanged)
    Q_PROPERTY(halcyonite::MagneticParameters magnetic READ magnetic WRITE setMagnetic NOTIFY magneticChanged)
    Q_PROPERTY(halcyonite::GlyphParameters glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(halcyonite::GlyphItemSource glyphItemSource READ glyphItemSource WRITE setGlyphItemSource NOTIFY
                   glyphItemSourceChanged)
    Q_PROPERTY(QString glyphEmoji READ glyphEmoji WRITE setGlyphEmoji NOTIFY glyphEmojiChanged)
    Q_PROPERTY(QString glyphSymbol READ glyphSymbol WRITE setGlyphSymbol NOTIFY glyphSymbolChanged)
    Q_PROPERTY(halcyonite::GlyphShapePreset glyphShape READ glyphShape WRITE setGlyphShape NOTIFY glyphShapeChanged)
    Q_PROPERTY(QString glyphLetter READ glyphLetter WRITE setGlyphLetter NOTIFY glyphLetterChanged)
    Q_PROPERTY(bool glyphLetterUppercase READ glyphLetterUppercase WRITE setGlyphLetterUppercase NOTIFY
                   glyphLetterUppercaseChanged)
    Q_PROPERTY(halcyonite::AsciiParameters ascii READ ascii WRITE setAscii NOTIFY asciiChanged)
    Q_PROPERTY(halcyonite::PulseParameters pulse READ pulse WRITE setPulse NOTIFY pulseChanged)
    Q_PROPERTY(halcyonite::NetParameters net READ net WRITE setNet NOTIFY netChanged)
    Q_PROPERTY(halcyonite::TickerParameters ticker READ ticker WRITE setTicker NOTIFY tickerChanged)
    Q_PROPERTY(halcyonite::VideoBackgroundParameters video READ video WRITE setVideo NOTIFY videoChanged)
    Q_PROPERTY(
        halcyonite::LiquidGlassParameters liquidGlass READ liquidGlass WRITE setLiquidGlass NOTIFY liquidGlassChanged)
    Q_PROPERTY(QColor netColor READ netQColor WRITE setNetQColor NOTIFY netColorChanged)
    Q_PROPERTY(QColor gardenVaseColor READ gardenVaseQColor WRITE setGardenVaseQColor NOTIFY gardenVaseColorChanged)
    Q_PROPERTY(halcyonite::WeatherParameters weather READ weather WRITE setWeatherParameters NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherLiveStatusText READ weatherLiveStatusText WRITE setWeatherLiveStatusText NOTIFY
                   weatherLiveStatusTextChanged)
    Q_PROPERTY(QDateTime weatherLiveLastUpdatedAt READ weatherLiveLastUpdatedAt WRITE setWeatherLiveLastUpdatedAt NOTIFY
                   weatherLiveLastUpdatedAtChanged)
    Q_PROPERTY(halcyonite::DisplayToggles displayToggles READ displayToggles WRITE setDisplayToggles NOTIFY
                   displayTogglesChanged)
    Q_PROPERTY(halcyonite::DisplayIdSet activeDisplayIDs READ activeDisplayIDs WRITE setActiveDisplayIDs NOTIFY
                   activeDisplayIDsChanged)
    Q_PROPERTY(bool autoPilotEnabled READ autoPilotEnabled WRITE setAutoPilotEnabled NOTIFY autoPilotEnabledChanged)
    Q_PROPERTY(double autoPilotSpeed READ autoPilotSpeed WRITE setAutoPilotSpeed NOTIFY autoPilotSpeedChanged)
    Q_PROPERTY(halcyonite::FrameRateLimit frameRateLimit READ frameRateLimit WRITE setFrameRateLimit NOTIFY
                   frameRateLimitChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool showTaskbarButton READ showTaskbarButton WRITE setShowTaskbarButton NOTIFY showTaskbarButtonChanged)
    Q_PROPERTY(bool showTrayIcon READ showTrayIcon WRITE setShowTrayIcon NOTIFY showTrayIconChanged)
    Q_PROPERTY(halcyonite::TaskbarIconStyle taskbarIconStyle READ taskbarIconStyle WRITE setTaskbarIconStyle NOTIFY
                   taskbarIconStyleChanged)
    Q_PROPERTY(halcyonite::UIAppearanceMode uiAppearanceMode READ uiAppearanceMode WRITE setUiAppearanceMode NOTIFY
                   uiAppearanceModeChanged)
    Q_PROPERTY(bool showPopularThemeBadges READ showPopularThemeBadges WRITE setShowPopularThemeBadges NOTIFY
                   showPopularThemeBadgesChanged)
    Q_PROPERTY(bool weatherPopularBadgeDismissed READ weatherPopularBadgeDismissed WRITE setWeatherPopularBadgeDismissed
                   NOTIFY weatherPopularBadgeDismissedChanged)
    Q_PROPERTY(halcyonite::KeyboardShortcut pauseResumeShortcut READ pauseResumeShortcut WRITE setPauseResumeShortcut
                   NOTIFY pauseResumeShortcutChanged)
    Q_PROPERTY(QString pauseHotkeyStatusMessage READ pauseHotkeyStatusMessage WRITE setPauseHotkeyStatusMessage NOTIFY
                   pauseHotkeyStatusMessageChanged)

public:
    static constexpr int weatherLiveRefreshIntervalSeconds = 60;
    static inline const QString liveSyncOffText = QStringLiteral("Live weather sync is off.");
    static inline const QString liveSyncStartedText = QStringLiteral("Live weather sync enabled. Fetching...");
    static inline const QString liveSyncNeededText =
        QStringLiteral("Enable Live Sync to update from your local weather.");

    explicit SettingsStore(platform::SettingsFile& defaults, SettingsStoreServices services = {},
                           QObject* parent = nullptr);
    ~SettingsStore() override;

    // --- The snapshot: the only member another thread may call. ---
    SharedSettingsSnapshot latestSnapshot() const;

    // Every scene-carried setting as one value.
    const SettingsValues& values() const { return values_; }

    // --- Published properties ---
    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    Theme theme() const { return values_.theme; }
    // The only way the theme changes: remembers the outgoing theme's
    // controls, loads the new theme's, stores "selected_theme_raw_value".
    Q_INVOKABLE void setTheme(halcyonite::Theme theme);

    double masterIntensity() const { return values_.masterIntensity; }
    void setMasterIntensity(double value);
    double lineBrightness() const { return values_.lineBrightness; }
    void setLineBrightness(double value);
    RGBColor tint() const { return values_.tint; }
    void setTint(RGBColor tint);
    RGBColor magneticFilamentColor() const { return values_.magneticFilamentColor; }
    void setMagneticFilamentColor(RGBColor color);

    const ContourParameters& contour() const { return values_.contour; }
    void setContour(const ContourParameters& value);
    const MathParameters& math() const { return values_.math; }
    void setMath(const MathParameters& value);
    const HelixParameters& helix() const { return values_.helix; }
    void setHelix(const HelixParameters& value);
    const GardenParameters& garden() const { return values_.garden; }
    void setGarden(const GardenParameters& value);
    const SpaceParameters& space() const { return values_.space; }
    void setSpace(const SpaceParameters& value);
    const TideParameters& tide() const { return values_.tide; }
    void setTide(const TideParameters& value);
    const NeonParameters& neon() const { return values_.neon; }
    void setNeon(const NeonParameters& value);
    const SmokeParameters& smoke() const { return values_.smoke; }
    void setSmoke(const SmokeParameters& value);
    const MagneticParameters& magnetic() const { return values_.magnetic; }
    void setMagnetic(const MagneticParameters& value);
    const GlyphParameters& glyph() const { return values_.glyph; }
    void setGlyph(const GlyphParameters& value);
    GlyphItemSource glyphItemSource() const { return values_.glyphItemSource; }
    void setGlyphItemSource(GlyphItemSource value);
    QString glyphEmoji() const { return values_.glyphEmoji; }
    void setGlyphEmoji(const QString& value);
    QString glyphSymbol() const { return values_.glyphSymbol; }
    void setGlyphSymbol(const QString& value);
    GlyphShapePreset glyphShape() const { return values_.glyphShape; }
    void setGlyphShape(GlyphShapePreset value);
    QString glyphLetter() const { return values_.glyphLetter; }
    void setGlyphLetter(const QString& value);
    bool glyphLetterUppercase() const { return values_.glyphLetterUppercase; }
    void setGlyphLetterUppercase(bool value);
    const AsciiParameters& ascii() const { return values_.ascii; }
    void setAscii(const AsciiParameters& value);
    const PulseParameters& pulse() const { return values_.pulse; }
    void setPulse(const PulseParameters& value);
    const NetParameters& net() const { return values_.net; }
    void setNet(const NetParameters& value);
    const TickerParameters& ticker() const { return values_.ticker; }
    void setTicker(const TickerParameters& value);
    const VideoBackgroundParameters& video() const { return values_.video; }
    void setVideo(const VideoBackgroundParameters& value);
    const LiquidGlassParameters& liquidGlass() const { return values_.liquidGlass; }
    void setLiquidGlass(const LiquidGlassParameters& value);
    RGBColor netColor() const { return values_.netColor; }
    void setNetColor(RGBColor color);
    RGBColor gardenVaseColor() const { return values_.gardenVaseColor; }
    void setGardenVaseColor(RGBColor color);

    const WeatherParameters& weather() const { return values_.weather; }
    // The weather setter: starts or stops live sync when its switch turns,
    // then runs the change hook.
    void setWeatherParameters(const WeatherParameters& weather);
    QString weatherLiveStatusText() const { return weatherLiveStatusText_; }
    void setWeatherLiveStatusText(const QString& text);
    // Invalid until the first successful live refresh.
    QDateTime weatherLiveLastUpdatedAt() const { return weatherLiveLastUpdatedAt_; }
    void setWeatherLiveLastUpdatedAt(const QDateTime& time);

    const DisplayToggles& displayToggles() const { return displayToggles_; }
    void setDisplayToggles(const DisplayToggles& toggles);
    const DisplayIdSet& activeDisplayIDs() const { return activeDisplayIDs_; }
    void setActiveDisplayIDs(const DisplayIdSet& ids);

    bool autoPilotEnabled() const { return values_.autoPilotEnabled; }
    void setAutoPilotEnabled(bool enabled);
    double autoPilotSpeed() const { return values_.autoPilotSpeed; }
    void setAutoPilotSpeed(double speed);

    FrameRateLimit frameRateLimit() const { return frameRateLimit_; }
    void setFrameRateLimit(FrameRateLimit limit);
    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool enabled);
    bool showTaskbarButton() const { return showTaskbarButton_; }
    void setShowTaskbarButton(bool shown);
    bool showTrayIcon() const { return showTrayIcon_; }
    void setShowTrayIcon(bool shown);
    TaskbarIconStyle taskbarIconStyle() const { return taskbarIconStyle_; }
    void setTaskbarIconStyle(TaskbarIconStyle style);
    UIAppearanceMode uiAppearanceMode() const { return uiAppearanceMode_; }
    void setUiAppearanceMode(UIAppearanceMode mode);
    bool showPopularThemeBadges() const { return showPopularThemeBadges_; }
    void setShowPopularThemeBadges(bool shown);
    bool weatherPopularBadgeDismissed() const { return weatherPopularBadgeDismissed_; }
    void setWeatherPopularBadgeDismissed(bool dismissed);
    KeyboardShortcut pauseResumeShortcut() const { return pauseResumeShortcut_; }
    void setPauseResumeShortcut(const KeyboardShortcut& shortcut);
    // Empty while the pause hot key is registered; otherwise why it is not.
    QString pauseHotkeyStatusMessage() const { return pauseHotkeyStatusMessage_; }
    void setPauseHotkeyStatusMessage(const QString& message);

    // The QML faces of the colour properties.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    QColor magneticFilamentQColor() const;
    void setMagneticFilamentQColor(const QColor& color);
    QColor netQColor() const;
    void setNetQColor(const QColor& color);
    QColor gardenVaseQColor() const;
    void setGardenVaseQColor(const QColor& color);

    // --- The change hook ---
    // Rebuilds the snapshot, swaps it in, and keeps the runtime payload
    // unless the store is starting up, restoring, or the garden has its
    // plant animations suppressed.
    void buildSettingsSnapshot();

    // --- Per-display enablement ---
    // The engine's current displays: every display not seen before is
    // switched on. Entries are never removed.
    void updateActiveDisplays(const std::vector<std::uint32_t>& displayIDs);
    Q_INVOKABLE bool isDisplayEnabled(std::uint32_t displayID) const;
    // Changes only displays the engine has reported.
    Q_INVOKABLE void setDisplayEnabled(bool enabled, std::uint32_t displayID);

    // --- Per-theme control memory ---
    void rememberThemeControls(Theme theme);
    void applyThemeControls(Theme theme);
    void applyThemeAutoPilot(Theme theme);
    ThemeControlValues rememberedControls(Theme theme) const;
    bool rememberedAutoPilotEnabled(Theme theme) const;
    float rememberedAutoPilotSpeed(Theme theme) const;

    // --- Scene payloads ---
    ScenePayload captureScenePayload(Theme theme) const;
    // Switches to the payload's theme and writes the shared controls and
    // that theme's keys through the setters; a payload naming no theme
    // changes nothing.
    void applyScenePayload(const ScenePayload& payload);
    // Writes one key of the payload table as applying a scene would, through
    // its published properties; a control bound to a key writes this way.
    void writePayloadKey(const PayloadKey& key, const PayloadValue& value);
    // Stores the current theme's payload under "runtime_scene_payload_v1";
    // a payload that cannot be encoded leaves the stored one as it was.
    void persistRuntimeState();
    // Resets the current theme's settings and shared controls to their
    // defaults; nothing of other themes or of the application changes.
    Q_INVOKABLE void resetThemeToDefaults();

    // --- Live weather ---
    // Live sync was switched on: saves the weather parameters, starts the
    // one-minute timer and asks for a refresh now.
    void startLiveWeatherSync();
    // Live sync was switched off: stops the timer and the refresh and puts
    // back the parameters saved when it was switched on.
    void stopLiveWeatherSync();
    // One refresh now, unless one is running; with live sync off, a request
    // from the user only gets a hint in the status line.
    Q_INVOKABLE void requestLiveWeatherRefresh(bool requested);
    void startWeatherRefreshTimer();
    void weatherRefreshTimerFired();
    const std::optional<WeatherParameters>& weatherParamsBeforeLiveSync() const { return weatherParamsBeforeLiveSync_; }
    bool isWeatherRefreshTimerActive() const;
    bool isWeatherRefreshRunning() const { return weatherLiveRefreshTask_ != nullptr; }

signals:
    void isEnabledChanged();
    void themeChanged();
    void masterIntensityChanged();
    void lineBrightnessChanged();
    void tintChanged();
    void magneticFilamentColorChanged();
    void contourChanged();
    void mathChanged();
    void helixChanged();
    void gardenChanged();
    void spaceChanged();
    void tideChanged();
    void neonChanged();
    void smokeChanged();
    void magneticChanged();
    void glyphChanged();
    void glyphItemSourceChanged();
    void glyphEmojiChanged();
    void glyphSymbolChanged();
    void glyphShapeChanged();
    void glyphLetterChanged();
    void glyphLetterUppercaseChanged();
    void asciiChanged();
    void pulseChanged();
    void netChanged();
    void tickerChanged();
    void videoChanged();
    void liquidGlassChanged();
    void netColorChanged();
    void gardenVaseColorChanged();
    void weatherChanged();
    void weatherLiveStatusTextChanged();
    void weatherLiveLastUpdatedAtChanged();
    void displayTogglesChanged();
    void activeDisplayIDsChanged();
    void autoPilotEnabledChanged();
    void autoPilotSpeedChanged();
    void frameRateLimitChanged();
    void launchAtLoginChanged();
    void showTaskbarButtonChanged();
    void showTrayIconChanged();
    void taskbarIconStyleChanged();
    void uiAppearanceModeChanged();
    void showPopularThemeBadgesChanged();
    void weatherPopularBadgeDismissedChanged();
    void pauseResumeShortcutChanged();
    void pauseHotkeyStatusMessageChanged();

    // After each run of the change hook: a new snapshot is in place.
    void snapshotRebuilt();
    // After the runtime payload was stored.
    void runtimeStatePersisted();

private:
    class PayloadTarget;
    friend class LiveWeatherRefresh;

    // Stores the value and notifies, also when it is unchanged.
    template <typename T>
    void publish(T& field, T value, void (SettingsStore::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }

    // Construction steps.
    void syncStartupColours();
    void fillThemeMemory();
    void readApplicationKeys();
    void restoreStartupTheme();
    void resumeLiveWeather();

    bool restoreRuntimeState();
    // A runtime payload the strict decoder refused: kept aside in a file,
    // logged, and what can be read of it given back.
    std::optional<ScenePayload> salvageUnreadableRuntimePayload(std::string_view json, const JsonError& error);

    // Observers.
    void themeDidChange();
    void themeControlDidChange();
    void autoPilotEnabledDidChange();
    void autoPilotSpeedDidChange();
    void syncMagneticFilamentColor();
    void syncNetColor();
    void syncGardenVaseColor();
    void weatherDidChange(const WeatherParameters& old, const WeatherParameters& now);
    void frameRateLimitDidChange();
    void showTaskbarButtonDidChange();
    void showTrayIconDidChange();
    void pauseResumeShortcutDidChange();

    void liveWeatherRefreshFinished(const LiveWeatherRefresh* refresh);
    // The copy kept under weather_params_before_live_sync_v1.
    std::optional<WeatherParameters> savedWeatherBackup() const;
    void persistWeatherBackup();
    void cancelLiveWeatherRefresh();

    // Publishes one property of `next` through its setter (apply and reset).
    void writeProperty(SettingsProperty property, const SettingsValues& next);

    SettingsSnapshot makeSnapshot() const;
    void writeSetting(std::string_view key, bool value);
    void writeSetting(std::string_view key, std::string_view value);
    void writeSettingData(std::string_view key, std::string_view bytes);

    platform::SettingsFile& defaults_;
    SettingsStoreServices services_;

    // Published state: the scene-carried settings, then the rest.
    SettingsValues values_;
    bool isEnabled_ = true;
    QString weatherLiveStatusText_ = liveSyncOffText;
    QDateTime weatherLiveLastUpdatedAt_;
    DisplayToggles displayToggles_;
    DisplayIdSet activeDisplayIDs_;
    FrameRateLimit frameRateLimit_ = FrameRateLimit::fps48;
    bool launchAtLogin_ = true;
    bool showTaskbarButton_ = true;
    bool showTrayIcon_ = true;
    TaskbarIconStyle taskbarIconStyle_ = TaskbarIconStyle::light;
    UIAppearanceMode uiAppearanceMode_ = UIAppearanceMode::dark;
    bool showPopularThemeBadges_ = true;
    bool weatherPopularBadgeDismissed_ = false;
    KeyboardShortcut pauseResumeShortcut_ = KeyboardShortcut::defaultPauseResume();
    QString pauseHotkeyStatusMessage_;

    // Guards latestSnapshot_ only; held just for the pointer swap or copy,
    // so the render thread never waits on a snapshot being built and never
    // allocates under it.
    mutable std::mutex lock_;
    SharedSettingsSnapshot latestSnapshot_;

    // Re-entrancy flags: each set around one operation only.
    bool isApplyingThemeControls_ = false;
    bool isApplyingThemeAutoPilot_ = false;
    bool isApplyingThemeAutoPilotSpeed_ = false;
    bool isAdjustingAppIconVisibility_ = false;
    bool isBootstrapping_ = true;
    bool isRestoringRuntimeState_ = false;

    // Per-theme memory of the shared controls, indexed by theme; in memory
    // only (every run starts from the defaults).
    std::array<ThemeControlValues, caseCount<Theme>()> themeControlsByTheme_{};
    std::array<bool, caseCount<Theme>()> autoPilotEnabledByTheme_{};
    std::array<float, caseCount<Theme>()> autoPilotSpeedByTheme_{};

    // Live weather.
    QTimer* weatherLiveRefreshTimer_ = nullptr;
    std::shared_ptr<LiveWeatherRefresh> weatherLiveRefreshTask_;
    std::optional<WeatherParameters> weatherParamsBeforeLiveSync_;
};

} // namespace halcyonite
