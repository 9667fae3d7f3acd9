/*
 * Holds the live settings, announces their changes as Qt signals, keeps an immutable snapshot for
 * the renderer and stores settings in the defaults file. A setter publishes its value and then,
 * where the change matters further, runs an observer that rebuilds the snapshot, writes a key or
 * corrects a related setting. buildSettingsSnapshot is where many of these paths meet: it swaps
 * the snapshot under lock_ and then stores the runtime state, except during start-up, during a
 * restore or while the garden holds its plants still. The constructor depends on that exception
 * while it loads the stored settings through the ordinary setters.
 */
#include "settings/SettingsStore.h"

#include "settings/FlagScope.h"
#include "settings/QColorConversion.h"
#include "settings/WeatherBackupCoding.h"

#include "platform/Log.h"
#include "platform/AutostartEntry.h"
#include "platform/SettingsFile.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

namespace halcyonite {

namespace {

// The application's own palette is the closest thing the desktop offers to
// "the current appearance": a light window background means a light theme.
UIAppearanceMode paletteAppearance()
{
    // Without a QGuiApplication there is no palette to ask. The cast also gives null when no
    // application object exists, so both cases end in dark.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return UIAppearanceMode::dark;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 for black to 1 for white, and exactly 0.5 counts as light.
    return window.lightnessF() >= 0.5f ? UIAppearanceMode::light : UIAppearanceMode::dark;
}

} // namespace

SettingsStore::SettingsStore(platform::SettingsFile& defaults, SettingsStoreServices services, QObject* parent)
    : QObject(parent), defaults_(defaults), services_(std::move(services))
{
    // Services left empty are filled in before anything else, since makeSnapshot and the start-up
    // steps below call them without checking.
    if (!services_.reduceMotion)
        services_.reduceMotion = [] { return false; };
    if (!services_.systemAppearance)
        services_.systemAppearance = paletteAppearance;
    if (!services_.launchAtLoginRegistered)
        services_.launchAtLoginRegistered = [] {
            const auto status = platform::AutostartEntry::mainApplication().status();
            // Either status counts as registered. After an unreadable settings file, launch at
            // login therefore comes up off only when neither is reported.
            return status == platform::AutostartEntry::Status::enabled
                || status == platform::AutostartEntry::Status::otherProgram;
        };

    // The first snapshot holds the initial values, with reduce motion off.
    SettingsSnapshot first = makeSnapshot();
    first.reduceMotionEnabled = false;
    latestSnapshot_ = std::make_shared<const SettingsSnapshot>(std::move(first));

    // The order matters. The picker colours go into their records before a restore can replace
    // either, the theme memory is filled before the restored theme overwrites its own entry, and
    // live weather comes last because it depends on the restored weather record. isBootstrapping_
    // stays on throughout, so the rebuilds these steps cause cannot store a half-loaded state over
    // the one still to be read.
    syncStartupColours();
    fillThemeMemory();
    readApplicationKeys();
    restoreStartupTheme();
    resumeLiveWeather();

    // From here on a rebuild also stores the runtime state, so the flag must drop before the final
    // build for that build to keep what start-up arrived at.
    isBootstrapping_ = false;
    buildSettingsSnapshot();
}

SettingsStore::~SettingsStore()
{
    // The timer may never have been created, hence the check. It is stopped before the cancel,
    // while the members both steps use still exist.
    if (weatherLiveRefreshTimer_)
        weatherLiveRefreshTimer_->stop();
    cancelLiveWeatherRefresh();
}

SharedSettingsSnapshot SettingsStore::latestSnapshot() const
{
    // The lock covers only the copy of the shared pointer. The caller then owns a share, so a
    // later swap cannot free the snapshot while it is being drawn.
    std::lock_guard guard(lock_);
    return latestSnapshot_;
}

// --- Construction ---

void SettingsStore::syncStartupColours()
{
    // Each picker colour is held twice, once by itself and once inside its parameter record.
    // Copying them over here makes the pairs agree from the start; later the setters of the picker
    // colours do it.
    syncNetColor();
    syncGardenVaseColor();
    syncMagneticFilamentColor();
}

void SettingsStore::fillThemeMemory()
{
    for (Theme theme : allCases<Theme>()) {
        // The index subscripts all three memories, so each of them needs a slot for every Theme
        // case.
        const auto i = caseIndex(theme);
        themeControlsByTheme_[i] = ThemeControlValues::defaults(theme);
        autoPilotEnabledByTheme_[i] = defaultAutoPilotEnabled(theme);
        autoPilotSpeedByTheme_[i] = defaultAutoPilotSpeed(theme);
    }
}

namespace {

// A stored value the store cannot use is replaced by its default: said once,
// at start-up, with the key and what was wrong; never with the stored value,
// which may be anything a hand or another program put there.
void logUnusableSetting(std::string_view key, std::string_view problem, std::string_view replacement)
{
    // The problem text continues the sentence after the key, giving for example "is not a Boolean;
    // using false", so callers pass a phrase without a capital or a full stop.
    platform::log::error("Halcyonite: setting " + std::string(key) + " " + std::string(problem) + "; using "
                         + std::string(replacement));
}

} // namespace

void SettingsStore::readApplicationKeys()
{
    // A stored object of another kind reads as the platform reads a Boolean
    // (nothing usable is false); the setter then writes it back as a Bool.
    const auto readFlag = [this](std::string_view key, void (SettingsStore::*setter)(bool), bool fallback) {
        if (defaults_.contains(key)) {
            const auto stored = defaults_.boolValue(key);
            if (!stored)
                logUnusableSetting(key, "is not a Boolean", "false");
            (this->*setter)(stored.value_or(false));
        } else {
            (this->*setter)(fallback);
            writeSetting(key, fallback);
        }
    };
    // A missing key and a value that cannot be had as text both come back empty. The contains()
    // checks below tell them apart, so a first start logs nothing while a stored but unusable
    // value is reported.
    const auto storedText = [this](std::string_view key) { return defaults_.stringValue(key).value_or(std::string()); };

    // Settings that could not be read are lost, not missing: the user may
    // have switched launch at login off, so the default's "on" would be
    // their file's fault. What the desktop has now stands in for it.
    readFlag(settings_keys::launchAtLogin, &SettingsStore::setLaunchAtLogin,
             defaults_.startedFromUnreadableFile() ? services_.launchAtLoginRegistered() : true);
    readFlag(settings_keys::showTaskbarButton, &SettingsStore::setShowTaskbarButton, true);
    readFlag(settings_keys::showTrayIcon, &SettingsStore::setShowTrayIcon, true);
    // Checked once more when both stored flags are in, since at least one icon must be on. If both
    // were stored as false, the taskbar button ends up shown.
    if (!showTaskbarButton_ && !showTrayIcon_)
        setShowTaskbarButton(true);

    // A known style is taken as it is. Otherwise light is both set and stored, with a log line
    // only when something was stored, so the next start finds a readable value.
    if (const auto style = parseEnum<TaskbarIconStyle>(storedText(settings_keys::taskbarIconStyle))) {
        setTaskbarIconStyle(*style);
    } else {
        if (defaults_.contains(settings_keys::taskbarIconStyle))
            logUnusableSetting(settings_keys::taskbarIconStyle, "is not one of the known styles",
                               rawValue(TaskbarIconStyle::light));
        setTaskbarIconStyle(TaskbarIconStyle::light);
        writeSetting(settings_keys::taskbarIconStyle, rawValue(TaskbarIconStyle::light));
    }

    if (const auto mode = parseEnum<UIAppearanceMode>(storedText(settings_keys::uiAppearanceMode))) {
        setUiAppearanceMode(*mode);
    } else {
        if (defaults_.contains(settings_keys::uiAppearanceMode))
            logUnusableSetting(settings_keys::uiAppearanceMode, "is not one of the known modes",
                               "the system's appearance");
        // The system is asked only when no usable mode is stored. Its answer is then stored as the
        // mode, so later starts read that instead of following the system.
        setUiAppearanceMode(services_.systemAppearance());
        writeSetting(settings_keys::uiAppearanceMode, rawValue(uiAppearanceMode_));
    }

    readFlag(settings_keys::showPopularThemeBadges, &SettingsStore::setShowPopularThemeBadges, true);
    readFlag(settings_keys::weatherPopularBadgeDismissed, &SettingsStore::setWeatherPopularBadgeDismissed, false);

    // The default stands until stored data decodes, which covers a missing key, a value of another
    // kind and unreadable data; only the last two are logged. The setter at the end runs in all
    // cases and stores the shortcut again, replacing what could not be read.
    KeyboardShortcut shortcut = KeyboardShortcut::defaultPauseResume();
    if (const auto data = defaults_.dataValue(settings_keys::pauseResumeShortcut)) {
        // A view of the stored bytes without a copy. They need not end in a null, so the size goes
        // with them, and the view is valid only while `data` lives, which is to the end of this
        // branch.
        const std::string_view json(reinterpret_cast<const char*>(data->data()), data->size());
        if (auto decoded = decodeKeyboardShortcut(json))
            shortcut = *decoded;
        else
            logUnusableSetting(settings_keys::pauseResumeShortcut, "cannot be read", "the standard shortcut");
    } else if (defaults_.contains(settings_keys::pauseResumeShortcut)) {
        logUnusableSetting(settings_keys::pauseResumeShortcut, "is not data", "the standard shortcut");
    }
    setPauseResumeShortcut(shortcut);

    if (const auto limit = parseEnum<FrameRateLimit>(storedText(settings_keys::frameRateLimit))) {
        setFrameRateLimit(*limit);
    } else {
        if (defaults_.contains(settings_keys::frameRateLimit))
            logUnusableSetting(settings_keys::frameRateLimit, "is not one of the known limits",
                               rawValue(FrameRateLimit::fps48));
        setFrameRateLimit(FrameRateLimit::fps48);
        writeSetting(settings_keys::frameRateLimit, rawValue(FrameRateLimit::fps48));
    }
}

void SettingsStore::restoreStartupTheme()
{
    // A restored runtime state wins, and selectedTheme is then not consulted here. That key is the
    // fallback for when there is no state to restore.
    if (restoreRuntimeState()) {
        // The restored controls become the memory of the restored theme.
        const Theme current = theme();
        rememberThemeControls(current);
        autoPilotEnabledByTheme_[caseIndex(current)] = autoPilotEnabled();
        // The cast rounds the remembered speed to float precision: 0.1 is kept as about
        // 0.10000000149.
        autoPilotSpeedByTheme_[caseIndex(current)] = static_cast<float>(autoPilotSpeed());
        return;
    }
    if (const auto savedTheme = parseEnum<Theme>(defaults_.stringValue(settings_keys::selectedTheme).value_or("")))
        setTheme(*savedTheme);
    else if (defaults_.contains(settings_keys::selectedTheme))
        logUnusableSetting(settings_keys::selectedTheme, "is not one of the known themes", rawValue(theme()));
    // Runs also when no theme was stored or its name was not recognised; the theme is then still
    // the one held before.
    applyThemeControls(theme());
}

void SettingsStore::resumeLiveWeather()
{
    // The stored weather backup is kept only when the settings come up with live sync on. With
    // live sync off the key is removed, so a backup left by an earlier run does not linger.
    if (values_.weather.liveSyncEnabled) {
        startLiveWeatherSync();
        persistWeatherBackup();
    } else {
        defaults_.remove(weatherParamsBeforeLiveSyncKey);
    }
}

// --- The change hook ---

SettingsSnapshot SettingsStore::makeSnapshot() const
{
    // SettingsSnapshot::from rounds the shared controls in its own copy, so values_ keeps full
    // precision. The reduce-motion service is asked at each build, which means a change there
    // reaches the renderer only with the next rebuild.
    SettingsSnapshot snapshot = SettingsSnapshot::from(values_);
    snapshot.displayEnabled = displayToggles_;
    snapshot.reduceMotionEnabled = services_.reduceMotion();
    snapshot.isEnabled = isEnabled_;
    snapshot.frameRateLimit = frameRateLimit_;
    return snapshot;
}

void SettingsStore::buildSettingsSnapshot()
{
    // Built before the lock is taken, so a frame asking for the snapshot waits for a pointer swap
    // at most and not for the copying of all settings.
    SharedSettingsSnapshot next = std::make_shared<const SettingsSnapshot>(makeSnapshot());
    {
        std::lock_guard guard(lock_);
        latestSnapshot_.swap(next);
    }
    // `next` now holds the previous snapshot; it is released here, outside
    // the lock, so a frame never waits for its memory to be freed.
    next.reset();
    // Emitted with the lock released, so a slot can call latestSnapshot() and gets the new one. It
    // is also sent when the early returns below skip storing.
    emit snapshotRebuilt();

    // Start-up and restoring run many setters in a row. Storing after each would replace the saved
    // state with a mixture of old and new values.
    if (isBootstrapping_ || isRestoringRuntimeState_)
        return;
    // While the garden holds its plants still, nothing is kept; the first
    // change after that keeps everything, earlier changes included.
    if (values_.theme == Theme::garden && values_.garden.suppressPlantAnimations)
        return;
    persistRuntimeState();
}

// --- The settings file ---
//
// Writes land in memory at once (reads see them straight away); the file is
// rewritten from a background queue a moment later, one write for a burst of
// changes. Quitting and sleeping flush it through SettingsFile::synchronize.

void SettingsStore::writeSetting(std::string_view key, bool value)
{
    defaults_.setBool(key, value);
}

void SettingsStore::writeSetting(std::string_view key, std::string_view value)
{
    // Between these two overloads a bare literal would pick the bool one, because a pointer
    // converts to bool by a standard conversion, which is preferred to building a string_view.
    // Pass a string_view, such as the result of rawValue().
    defaults_.setString(key, std::string(value));
}

void SettingsStore::writeSettingData(std::string_view key, std::string_view bytes)
{
    defaults_.setData(key, platform::PropertyList::Data(bytes.begin(), bytes.end()));
}

// --- Published properties ---

void SettingsStore::setIsEnabled(bool enabled)
{
    publish(isEnabled_, enabled, &SettingsStore::isEnabledChanged);
    buildSettingsSnapshot();
}

void SettingsStore::setMasterIntensity(double value)
{
    // The value is published as given, with no range check and at full double precision; the
    // rounding to float happens only in the snapshot.
    publish(values_.masterIntensity, value, &SettingsStore::masterIntensityChanged);
    themeControlDidChange();
}

void SettingsStore::setLineBrightness(double value)
{
    publish(values_.lineBrightness, value, &SettingsStore::lineBrightnessChanged);
    themeControlDidChange();
}

void SettingsStore::setTint(RGBColor tint)
{
    publish(values_.tint, tint, &SettingsStore::tintChanged);
    themeControlDidChange();
}

void SettingsStore::setMagneticFilamentColor(RGBColor color)
{
    // The picker colour has to be published before the sync, which reads it back from values_; the
    // other way round the record would get the previous colour. The copy runs one way only:
    // setMagnetic with another filament colour leaves the picker as it was. The net and vase
    // colours follow the same pattern.
    publish(values_.magneticFilamentColor, color, &SettingsStore::magneticFilamentColorChanged);
    syncMagneticFilamentColor();
}

void SettingsStore::setNetColor(RGBColor color)
{
    publish(values_.netColor, color, &SettingsStore::netColorChanged);
    syncNetColor();
}

void SettingsStore::setGardenVaseColor(RGBColor color)
{
    publish(values_.gardenVaseColor, color, &SettingsStore::gardenVaseColorChanged);
    syncGardenVaseColor();
}

// The parameter records and the glyph item: publish, then the change hook.
#define HALCYONITE_HOOKED_SETTER(Setter, Parameter, field) \
    void SettingsStore::Setter(Parameter value) \
    { \
        publish(values_.field, value, &SettingsStore::field##Changed); \
        buildSettingsSnapshot(); \
    }
// The last argument names both the member of values_ and, with "Changed" added, the signal, so the
// two must share their spelling.
HALCYONITE_HOOKED_SETTER(setContour, const ContourParameters&, contour)
HALCYONITE_HOOKED_SETTER(setMath, const MathParameters&, math)
HALCYONITE_HOOKED_SETTER(setHelix, const HelixParameters&, helix)
HALCYONITE_HOOKED_SETTER(setGarden, const GardenParameters&, garden)
HALCYONITE_HOOKED_SETTER(setSpace, const SpaceParameters&, space)
HALCYONITE_HOOKED_SETTER(setTide, const TideParameters&, tide)
HALCYONITE_HOOKED_SETTER(setNeon, const NeonParameters&, neon)
HALCYONITE_HOOKED_SETTER(setSmoke, const SmokeParameters&, smoke)
HALCYONITE_HOOKED_SETTER(setMagnetic, const MagneticParameters&, magnetic)
HALCYONITE_HOOKED_SETTER(setGlyph, const GlyphParameters&, glyph)
HALCYONITE_HOOKED_SETTER(setGlyphItemSource, GlyphItemSource, glyphItemSource)
HALCYONITE_HOOKED_SETTER(setGlyphEmoji, const QString&, glyphEmoji)
HALCYONITE_HOOKED_SETTER(setGlyphSymbol, const QString&, glyphSymbol)
HALCYONITE_HOOKED_SETTER(setGlyphShape, GlyphShapePreset, glyphShape)
HALCYONITE_HOOKED_SETTER(setGlyphLetter, const QString&, glyphLetter)
HALCYONITE_HOOKED_SETTER(setGlyphLetterUppercase, bool, glyphLetterUppercase)
HALCYONITE_HOOKED_SETTER(setAscii, const AsciiParameters&, ascii)
HALCYONITE_HOOKED_SETTER(setPulse, const PulseParameters&, pulse)
HALCYONITE_HOOKED_SETTER(setNet, const NetParameters&, net)
HALCYONITE_HOOKED_SETTER(setTicker, const TickerParameters&, ticker)
HALCYONITE_HOOKED_SETTER(setVideo, const VideoBackgroundParameters&, video)
HALCYONITE_HOOKED_SETTER(setLiquidGlass, const LiquidGlassParameters&, liquidGlass)
#undef HALCYONITE_HOOKED_SETTER

void SettingsStore::setDisplayToggles(const DisplayToggles& toggles)
{
    publish(displayToggles_, toggles, &SettingsStore::displayTogglesChanged);
    buildSettingsSnapshot();
}

void SettingsStore::setActiveDisplayIDs(const DisplayIdSet& ids)
{
    // The active displays are no part of the snapshot, so nothing is rebuilt. The same holds for
    // the status texts and the update time below.
    publish(activeDisplayIDs_, ids, &SettingsStore::activeDisplayIDsChanged);
}

void SettingsStore::setWeatherLiveStatusText(const QString& text)
{
    publish(weatherLiveStatusText_, text, &SettingsStore::weatherLiveStatusTextChanged);
}

void SettingsStore::setWeatherLiveLastUpdatedAt(const QDateTime& time)
{
    publish(weatherLiveLastUpdatedAt_, time, &SettingsStore::weatherLiveLastUpdatedAtChanged);
}

void SettingsStore::setPauseHotkeyStatusMessage(const QString& message)
{
    publish(pauseHotkeyStatusMessage_, message, &SettingsStore::pauseHotkeyStatusMessageChanged);
}

void SettingsStore::setAutoPilotEnabled(bool enabled)
{
    publish(values_.autoPilotEnabled, enabled, &SettingsStore::autoPilotEnabledChanged);
    autoPilotEnabledDidChange();
}

void SettingsStore::setAutoPilotSpeed(double speed)
{
    publish(values_.autoPilotSpeed, speed, &SettingsStore::autoPilotSpeedChanged);
    autoPilotSpeedDidChange();
}

void SettingsStore::setFrameRateLimit(FrameRateLimit limit)
{
    publish(frameRateLimit_, limit, &SettingsStore::frameRateLimitChanged);
    frameRateLimitDidChange();
}

void SettingsStore::setLaunchAtLogin(bool enabled)
{
    publish(launchAtLogin_, enabled, &SettingsStore::launchAtLoginChanged);
    // Stores the member rather than the argument. If a slot of the signal calls this setter again
    // with another value, the outer call still writes what the store now holds.
    writeSetting(settings_keys::launchAtLogin, launchAtLogin_);
}

void SettingsStore::setShowTaskbarButton(bool shown)
{
    publish(showTaskbarButton_, shown, &SettingsStore::showTaskbarButtonChanged);
    showTaskbarButtonDidChange();
}

void SettingsStore::setShowTrayIcon(bool shown)
{
    publish(showTrayIcon_, shown, &SettingsStore::showTrayIconChanged);
    showTrayIconDidChange();
}

void SettingsStore::setTaskbarIconStyle(TaskbarIconStyle style)
{
    publish(taskbarIconStyle_, style, &SettingsStore::taskbarIconStyleChanged);
    // Stored as the raw text of the case, which readApplicationKeys turns back with parseEnum;
    // renaming a raw value would make existing files fall back to the default.
    writeSetting(settings_keys::taskbarIconStyle, rawValue(taskbarIconStyle_));
}

void SettingsStore::setUiAppearanceMode(UIAppearanceMode mode)
{
    publish(uiAppearanceMode_, mode, &SettingsStore::uiAppearanceModeChanged);
    writeSetting(settings_keys::uiAppearanceMode, rawValue(uiAppearanceMode_));
}

void SettingsStore::setShowPopularThemeBadges(bool shown)
{
    publish(showPopularThemeBadges_, shown, &SettingsStore::showPopularThemeBadgesChanged);
    writeSetting(settings_keys::showPopularThemeBadges, showPopularThemeBadges_);
}

void SettingsStore::setWeatherPopularBadgeDismissed(bool dismissed)
{
    publish(weatherPopularBadgeDismissed_, dismissed, &SettingsStore::weatherPopularBadgeDismissedChanged);
    writeSetting(settings_keys::weatherPopularBadgeDismissed, weatherPopularBadgeDismissed_);
}

void SettingsStore::setPauseResumeShortcut(const KeyboardShortcut& shortcut)
{
    publish(pauseResumeShortcut_, shortcut, &SettingsStore::pauseResumeShortcutChanged);
    pauseResumeShortcutDidChange();
}

QColor SettingsStore::tintColor() const
{
    return qColorFromRgb(values_.tint);
}

void SettingsStore::setTintColor(const QColor& color)
{
    // Goes through setTint, so a colour from a Qt picker runs the same observer as one set
    // directly. The other QColor setters below do likewise.
    setTint(rgbFromQColor(color));
}

QColor SettingsStore::magneticFilamentQColor() const
{
    return qColorFromRgb(values_.magneticFilamentColor);
}

void SettingsStore::setMagneticFilamentQColor(const QColor& color)
{
    setMagneticFilamentColor(rgbFromQColor(color));
}

QColor SettingsStore::netQColor() const
{
    return qColorFromRgb(values_.netColor);
}

void SettingsStore::setNetQColor(const QColor& color)
{
    setNetColor(rgbFromQColor(color));
}

QColor SettingsStore::gardenVaseQColor() const
{
    return qColorFromRgb(values_.gardenVaseColor);
}

void SettingsStore::setGardenVaseQColor(const QColor& color)
{
    setGardenVaseColor(rgbFromQColor(color));
}

// --- Observers ---

void SettingsStore::syncMagneticFilamentColor()
{
    // The record is copied, changed in one field and published whole, which leaves its other
    // parameters alone and uses the record's own signal. The picker colour carries no alpha, so
    // the filament becomes opaque whatever alpha the record had.
    MagneticParameters magnetic = values_.magnetic;
    magnetic.filamentColor = RGBAColor::opaque(values_.magneticFilamentColor);
    publish(values_.magnetic, std::move(magnetic), &SettingsStore::magneticChanged);
    buildSettingsSnapshot();
}

void SettingsStore::syncNetColor()
{
    NetParameters net = values_.net;
    net.color = values_.netColor;
    publish(values_.net, std::move(net), &SettingsStore::netChanged);
    buildSettingsSnapshot();
}

void SettingsStore::syncGardenVaseColor()
{
    GardenParameters garden = values_.garden;
    garden.vaseColor = values_.gardenVaseColor;
    publish(values_.garden, std::move(garden), &SettingsStore::gardenChanged);
    buildSettingsSnapshot();
}

void SettingsStore::frameRateLimitDidChange()
{
    // The limit has a key of its own and is not among the scene values, so it is written here; the
    // rebuild then passes it to the renderer.
    writeSetting(settings_keys::frameRateLimit, rawValue(frameRateLimit_));
    buildSettingsSnapshot();
}

// One of the Dock icon and the menu-bar icon is always on: switching one off
// while the other is off turns the other back on.
void SettingsStore::showTaskbarButtonDidChange()
{
    // The new value is written before the check, and a correction writes the other key through its
    // own setter, so both keys match the members afterwards. With the tray icon off, switching the
    // button off stores false here and then turns the tray icon on. The flag keeps the nested
    // observer from answering with a correction of its own.
    writeSetting(settings_keys::showTaskbarButton, showTaskbarButton_);
    if (isAdjustingAppIconVisibility_ || showTaskbarButton_ || showTrayIcon_)
        return;
    FlagScope adjusting(isAdjustingAppIconVisibility_);
    setShowTrayIcon(true);
}

void SettingsStore::showTrayIconDidChange()
{
    writeSetting(settings_keys::showTrayIcon, showTrayIcon_);
    if (isAdjustingAppIconVisibility_ || showTaskbarButton_ || showTrayIcon_)
        return;
    FlagScope adjusting(isAdjustingAppIconVisibility_);
    setShowTaskbarButton(true);
}

void SettingsStore::pauseResumeShortcutDidChange()
{
    // The encoded text is stored as data, not as a string, because readApplicationKeys asks for
    // data and treats another kind as unusable.
    writeSettingData(settings_keys::pauseResumeShortcut, encodeKeyboardShortcut(pauseResumeShortcut_));
}

// --- Per-display enablement ---

void SettingsStore::updateActiveDisplays(const std::vector<std::uint32_t>& displayIDs)
{
    setActiveDisplayIDs(DisplayIdSet(displayIDs.begin(), displayIDs.end()));
    DisplayToggles toggles = displayToggles_;
    bool added = false;
    // emplace leaves an existing entry alone and reports true only for a new one. With display 1
    // switched off and displays 1 and 2 connected, 1 stays off and 2 is added as on. Entries of
    // unplugged displays remain, so their choice returns with them, and reconnecting a known
    // display publishes no toggles.
    for (std::uint32_t id : displayIDs)
        added |= toggles.emplace(id, true).second;
    if (added)
        setDisplayToggles(toggles);
}

bool SettingsStore::isDisplayEnabled(std::uint32_t displayID) const
{
    const auto it = displayToggles_.find(displayID);
    // An unknown display counts as enabled, the same rule the snapshot's map follows.
    return it == displayToggles_.end() || it->second;
}

void SettingsStore::setDisplayEnabled(bool enabled, std::uint32_t displayID)
{
    // A display that updateActiveDisplays has not yet listed is ignored: switching it off here has
    // no effect, and isDisplayEnabled goes on answering true for it.
    if (!displayToggles_.contains(displayID))
        return;
    DisplayToggles toggles = displayToggles_;
    toggles[displayID] = enabled;
    setDisplayToggles(toggles);
}

} // namespace halcyonite
