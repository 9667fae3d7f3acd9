#!/bin/sh
# Photographs themes as the main window's preview shows them and writes
# docs/screenshots/<theme>.png (640 x 360). Themes are named by their raw
# values; with none named, every theme that has a screenshot is redone.
#
#   scripts/screenshots.sh                 the default list below
#   scripts/screenshots.sh contour tide    just these
#   scripts/screenshots.sh ui              the controls and pickers, light and
#                                          dark, under docs/screenshots/ui/
#
# Runs headless on Mesa's software renderer through the test binary
# themes_contour_screenshots_test (any theme the renderer draws works);
# ticker, garden and video are more than the field (web pages, a movie):
# tools/theme_covers photographs them from the engine's own desktop windows on
# a private 640 x 360 X server. BUILD_DIR picks the build folder (default:
# build).
set -eu

ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
case $BUILD_DIR in /*) ;; *) BUILD_DIR=$ROOT/$BUILD_DIR ;; esac
OUT=$ROOT/docs/screenshots

# The controls are photographed by their view tests on a private X server:
# <name>-light.png in the light appearance, <name>-dark.png in
# the dark one. The formula view (alone and in the math panel) and the
# garden board need web views (their
# sandbox is off, as in the test suite).
# The tray menu is a widget menu: it is shown on the X server too. A case
# that only takes pictures is disabled in test runs and run here.
if [ "${1:-}" = ui ]; then
    # Each entry is <folder under tests/>:<test binary>.
    UI_TESTS="ui/controls:ui_controls_app_icon_image_test ui/controls:ui_controls_control_views_test
              ui/controls:ui_controls_window_control_views_test ui/gizmos:ui_gizmos_formula_view_web_test
              ui/gizmos:ui_gizmos_mini_watering_can_icon_test ui/gizmos:ui_gizmos_garden_previews_web_test
              feedback:feedback_feedback_sheet_view_test app:app_tray_menu_test app:app_update_dialog_test
              ui/main:ui_main_content_view_test ui/main:ui_main_scene_library_panel_test
              ui/main:ui_main_settings_panel_view_test ui/main:ui_main_onboarding_guide_test
              app:app_main_window_content_test
              ui/panels:ui_panels_panel_views_test ui/panels:ui_panels_math_panel_view_web_test
              artwork:artwork_folders_panel_view_test"
    for entry in $UI_TESTS; do
        cmake --build "$BUILD_DIR" --target "${entry#*:}"
    done
    mkdir -p "$OUT/ui"
    for entry in $UI_TESTS; do
        LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb \
        HALCYONITE_SCREENSHOT_UI_DIR="$OUT/ui" \
            "$ROOT/scripts/with-xvfb.sh" "$BUILD_DIR/tests/${entry%%:*}/${entry#*:}" --gtest_also_run_disabled_tests
    done
    ls "$OUT"/ui/*.png
    exit 0
fi

# Add a theme here once it draws.
DEFAULT_THEMES="contour math helix tide space magnetic net pulse smoke ascii neon glyphs liquidGlass ticker garden video"

if [ "$#" -gt 0 ]; then
    THEMES="$*"
else
    THEMES=$DEFAULT_THEMES
fi

FIELD_THEMES=
DESKTOP_THEMES=
for theme in $THEMES; do
    case $theme in
        ticker|garden|video) DESKTOP_THEMES="$DESKTOP_THEMES $theme" ;;
        *) FIELD_THEMES="$FIELD_THEMES $theme" ;;
    esac
done
mkdir -p "$OUT"

if [ -n "$FIELD_THEMES" ]; then
    cmake --build "$BUILD_DIR" --target themes_contour_screenshots_test
    LIBGL_ALWAYS_SOFTWARE=1 \
    HALCYONITE_SCREENSHOT_THEMES="$FIELD_THEMES" \
    HALCYONITE_SCREENSHOT_DIR="$OUT" \
    HALCYONITE_SCREENSHOT_SIZE=640x360 \
        "$BUILD_DIR/tests/themes/themes_contour_screenshots_test"
    for theme in $FIELD_THEMES; do
        echo "$OUT/$theme.png"
    done
fi

if [ -n "$DESKTOP_THEMES" ]; then
    cmake --build "$BUILD_DIR" --target theme_covers
    # shellcheck disable=SC2086 # one argument a theme
    LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1 HALCYONITE_XVFB_SCREENS="-screen 0 640x360x24" \
        "$ROOT/scripts/with-xvfb.sh" "$BUILD_DIR/tools/theme_covers" "$OUT" $DESKTOP_THEMES
fi
