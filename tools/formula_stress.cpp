// Runs the whole application in this process - the wallpaper on every
// screen, the main window, the tray - and hammers the math panel's formula
// editor while the wallpaper draws: refused long and unbalanced expressions,
// divisions by zero, expressions whose values are not finite, valid ones and
// random ones, applied back to back or with pauses, mixed with preset picks
// (each makes or drops the formula's web view), appearance flips, the main
// window hidden, shown and resized, and other themes chosen for a moment.
// It looks for the application dying, for the wallpaper no longer drawing
// at the end, and (with MESA_DEBUG=1, read by tools/formula_stress.sh) for
// GL errors.
//
//     formula_stress [--applies N] [--seconds S] [--seed K]
//
// Ends when either limit is reached (the default: 3000 applications) and
// prints one summary line; exit status 0 when the wallpaper still draws.
// Run it through tools/formula_stress.sh, which gives it a private X server,
// a fresh home and each GL configuration.

#include "app/ApplicationLifecycle.h"
#include "app/HalcyoniteApp.h"
#include "app/MainWindow.h"
#include "app/MainWindowContent.h"
#include "engine/DrawableItem.h"
#include "engine/WallpaperEngine.h"
#include "ui/main/MainWindowState.h"
#include "ui/panels/MathPanelModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using halcyonite::ui::MainWindowState;
using halcyonite::ui::MathPanelModel;
using halcyonite::ui::WindowPageState;

// The cases a person typing may reach, by kind; `random` makes the rest.
enum class Kind { refusedLong, unbalanced, divisionByZero, notFinite, valid, random };

const std::array kUnbalanced{"sin(", "(t", "sin(t))", ")", "sin(3*t", "((((t)))", "cos()", "*", "t+", "1.2.3*t"};
const std::array kDivisionByZero{"1/0", "t/0", "0/0", "1/(t-t)", "-1/0", "sin(t)/0", "a/(b-b)", "1/sin(0)"};
const std::array kNotFinite{"sqrt(-1)", "log(0)",      "log(-1)",          "exp(1000)",   "asin(2)",
                            "1e39",     "tan(t*1e30)", "exp(t*100)",       "t*1e38*1e38", "acos(-3)",
                            "1e30*t",   "1e-45",       "exp(exp(exp(t)))", "sqrt(t)",     "log(t)"};
const std::array kValid{"0.72 * sin(3.0 * t)",
                        "0.52 * cos(5.0 * t)",
                        "sin(time + t)",
                        "a * cos(b * t)",
                        "t",
                        "0",
                        "abs(sin(t)) * e",
                        "atan(t) / 2",
                        "sin(2*t) * cos(3*t + time)",
                        "exp(-t*t)",
                        "tan(t)",
                        "sqrt(abs(t)) - 1"};
const std::array kPresets{"sineCosine", "lissajous", "rose", "spiral", "butterfly", "custom", "nonsense"};
const std::array kOtherThemes{"neon", "contour", "ticker", "garden", "ascii", "helix", "glyphs", "weather"};

class Stress : public QObject {
public:
    Stress(halcyonite::HalcyoniteApp& app, long applies, long seconds, unsigned seed)
        : app_(app), applyLimit_(applies), secondLimit_(seconds), random_(seed)
    {}

    // Once, when the main window first shows (or a few seconds after the
    // start, should it not show by itself).
    void start()
    {
        if (std::exchange(started_, true))
            return;
        clock_.start();
        MainWindowState& state = app_.mainWindowContent().state();
        state.onboarding().finishOnboarding();
        state.selectTheme(QStringLiteral("math"));
        state.page().showPanel(WindowPageState::PanelSelection::Mode);
        app_.lifecycle().showMainWindow(true);
        lastFrameCheck_ = clock_.elapsed();
        newWallpaperFrames();
        QTimer::singleShot(1000, this, [this] { step(); });
    }

    int exitStatus() const { return drawsAtEnd_ ? 0 : 1; }

private:
    // The math panel's model in the shown view, if the window is open on it.
    MathPanelModel* panel() const
    {
        QQuickItem* view = app_.mainWindowContent().view();
        if (!view)
            return nullptr;
        return findModel(view);
    }

    // Panels are made by name into their slots, so the item tree, not the
    // object tree, leads to them. The tree holds the web engine's own items,
    // built without run-time type information, which the undefined-behaviour
    // sanitizer's type check cannot tell from a broken object.
    __attribute__((no_sanitize("vptr"))) static MathPanelModel* findModel(QQuickItem* item)
    {
        if (auto* model = item->findChild<MathPanelModel*>(QString(), Qt::FindDirectChildrenOnly))
            return model;
        for (QQuickItem* child : item->childItems())
            if (MathPanelModel* model = findModel(child))
                return model;
        return nullptr;
    }

    // Frames the desktop windows have taken into their scene graphs since the
    // last call. A theme switch may give a window new items, whose counts
    // start again from nought.
    quint64 newWallpaperFrames()
    {
        quint64 frames = 0;
        std::map<const halcyonite::DrawableItem*, quint64> seen;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (!quick || window == &app_.mainWindow())
                continue;
            for (auto* item : quick->contentItem()->findChildren<halcyonite::DrawableItem*>()) {
                const quint64 shown = item->shownFrames();
                const auto before = shownBefore_.find(item);
                frames += before != shownBefore_.end() && before->second <= shown ? shown - before->second : shown;
                seen[item] = shown;
            }
        }
        shownBefore_ = std::move(seen);
        return frames;
    }

    template <typename Table>
    QString pick(const Table& table)
    {
        return QString::fromUtf8(table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(random_)]);
    }

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    // Any string of the expression language's pieces, balanced or not.
    QString randomExpression()
    {
        static const std::array pieces{
            "sin(", "cos(", "tan(", "asin(", "acos(", "atan(", "sqrt(",  "abs(",   "log(", "exp(", "(", ")",    ")",
            "t",    "time", "a",    "b",     "c",     "d",     "e",      "+",      "-",    "*",    "/", "^",    "0",
            "1",    "3.5",  "1e38", "0.0",   " ",     ".",     "\u00e9", "\u221e", "%",    ",",    "2", "1e-38"};
        QString text;
        const int length = 1 + roll(24);
        for (int i = 0; i < length; ++i)
            text += pick(pieces);
        return text;
    }

    QString expression(Kind kind)
    {
        switch (kind) {
        case Kind::refusedLong: {
            // Past the field's limit, as a paste would bring; once in a while
            // just under it.
            const QString unit = roll(2) ? QStringLiteral("sin(t)+") : QStringLiteral("t");
            QString text = unit.repeated(5000 / int(unit.size()) + 1);
            if (roll(4) == 0)
                text = QStringLiteral("t").repeated(900 + roll(200));
            return text;
        }
        case Kind::unbalanced: return pick(kUnbalanced);
        case Kind::divisionByZero: return pick(kDivisionByZero);
        case Kind::notFinite: return pick(kNotFinite);
        case Kind::valid: return pick(kValid);
        case Kind::random: return randomExpression();
        }
        return {};
    }

    void applyFormula(MathPanelModel& model)
    {
        // The reported sequence, whole, every so often; otherwise any mix.
        if (roll(20) == 0) {
            for (const QString& x : {expression(Kind::refusedLong), QStringLiteral("sin("), QStringLiteral("1/0")}) {
                model.setXDraft(x);
                model.apply();
                ++applies_;
            }
            ++sequences_;
            return;
        }
        const auto kind = [&] { return Kind(roll(6)); };
        model.setXDraft(expression(kind()));
        model.setYDraft(roll(3) ? expression(kind()) : QStringLiteral("0.52 * cos(5.0 * t)"));
        model.apply();
        ++applies_;
        if (!model.error().isEmpty())
            ++refused_;
    }

    void step()
    {
        const long elapsed = clock_.elapsed();
        if (applies_ >= applyLimit_ || elapsed >= secondLimit_ * 1000) {
            finish();
            return;
        }
        checkWallpaper(elapsed);

        MainWindowState& state = app_.mainWindowContent().state();
        auto& window = app_.mainWindow();
        MathPanelModel* model = panel();
        if (!window.isVisible()) {
            app_.lifecycle().showMainWindow(roll(2) == 0);
            ++shows_;
        } else if (state.currentTheme() != QStringLiteral("math")) {
            state.selectTheme(QStringLiteral("math"));
        } else if (!model) {
            state.page().showPanel(WindowPageState::PanelSelection::Mode);
        } else {
            const int action = roll(100);
            if (action < 70) {
                if (!model->isCustom() && roll(3))
                    model->selectCustom();
                applyFormula(*model);
            } else if (action < 80) {
                const QString preset = pick(kPresets);
                if (preset == QStringLiteral("custom"))
                    model->selectCustom();
                else
                    model->pickPreset(preset);
                ++presets_;
            } else if (action < 85) {
                state.setLightAppearance(roll(2) == 0);
            } else if (action < 90) {
                window.resize(980 + roll(900), 640 + roll(500));
                ++resizes_;
            } else if (action < 94) {
                state.selectTheme(pick(kOtherThemes));
                ++themeSwitches_;
            } else {
                window.close();
                ++hides_;
            }
        }
        // Mostly back to back, as fast as the event loop turns; sometimes long
        // enough for frames, the web view's page and the window manager.
        const int pause = roll(10) < 6 ? 0 : (roll(4) ? 16 + roll(50) : 200 + roll(600));
        QTimer::singleShot(pause, this, [this] { step(); });
    }

    // Ten-second spells without a new wallpaper frame, told as they come:
    // the math theme rests while its curve cannot be drawn (an expression
    // that is not finite leaves nothing to move), so they are not faults.
    void checkWallpaper(long elapsed)
    {
        if (elapsed - lastFrameCheck_ < 10000)
            return;
        const quint64 frames = newWallpaperFrames();
        wallpaperFrames_ += frames;
        if (frames == 0)
            ++quietSpells_;
        std::fprintf(stderr, "formula_stress: %ld s, %ld applied, %llu wallpaper frames\n", elapsed / 1000, applies_,
                     static_cast<unsigned long long>(wallpaperFrames_));
        lastFrameCheck_ = elapsed;
    }

    // At the end the wallpaper must still draw: a valid moving curve is
    // applied on the math theme and new frames must come within ten seconds.
    void finish()
    {
        MainWindowState& state = app_.mainWindowContent().state();
        state.selectTheme(QStringLiteral("math"));
        app_.lifecycle().showMainWindow(true);
        QTimer::singleShot(2000, this, [this] {
            if (MathPanelModel* model = panel()) {
                model->selectCustom();
                model->setXDraft(QStringLiteral("0.72 * sin(3.0 * t + time)"));
                model->setYDraft(QStringLiteral("0.52 * cos(5.0 * t)"));
                model->apply();
            }
            wallpaperFrames_ += newWallpaperFrames();
            QTimer::singleShot(10000, this, [this] {
                const quint64 frames = newWallpaperFrames();
                wallpaperFrames_ += frames;
                drawsAtEnd_ = frames > 0;
                report();
            });
        });
    }

    void report()
    {
        std::printf("formula_stress: %lld s, %ld formulas applied (%ld refused, %ld reported sequences), "
                    "%ld preset picks, %ld theme switches, %ld hides, %ld shows, %ld resizes, "
                    "%llu wallpaper frames, %ld quiet spells, %s at the end\n",
                    static_cast<long long>(clock_.elapsed() / 1000), applies_, refused_, sequences_, presets_,
                    themeSwitches_, hides_, shows_, resizes_, static_cast<unsigned long long>(wallpaperFrames_),
                    quietSpells_, drawsAtEnd_ ? "drawing" : "NOT DRAWING");
        std::fflush(stdout);
        QApplication::quit();
    }

    halcyonite::HalcyoniteApp& app_;
    long applyLimit_;
    long secondLimit_;
    std::mt19937 random_;
    QElapsedTimer clock_;
    long applies_ = 0;
    long refused_ = 0;
    long sequences_ = 0;
    long presets_ = 0;
    long themeSwitches_ = 0;
    long hides_ = 0;
    long shows_ = 0;
    long resizes_ = 0;
    long quietSpells_ = 0;
    bool drawsAtEnd_ = false;
    bool started_ = false;
    long lastFrameCheck_ = 0;
    quint64 wallpaperFrames_ = 0;
    std::map<const halcyonite::DrawableItem*, quint64> shownBefore_;
};

long argument(int argc, char** argv, std::string_view name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (name == argv[i])
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    const long applies = argument(argc, argv, "--applies", 3000);
    const long seconds = argument(argc, argv, "--seconds", 24 * 3600);
    const auto seed = static_cast<unsigned>(argument(argc, argv, "--seed", 1));

    // As the application starts (src/app/main.cpp), without the single
    // instance claim: the script gives every run a home of its own.
    halcyonite::WallpaperEngine::prepareApplication();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    QApplication::setQuitOnLastWindowClosed(false);

    halcyonite::HalcyoniteApp app;
    Stress stress(app, applies, seconds, seed);
    QObject::connect(
        &app.lifecycle(), &halcyonite::ApplicationLifecycle::mainWindowShown, &stress, [&stress] { stress.start(); },
        Qt::SingleShotConnection);
    QTimer::singleShot(8000, &stress, [&stress] { stress.start(); });
    const int status = QApplication::exec();
    return status != 0 ? status : stress.exitStatus();
}
