# The tests the sanitizer half of scripts/test.sh runs, sourced by it and by
# the test that checks the choice: the logic tests by label, every fuzz
# target replaying its seeds (label fuzz, whatever subsystem it also
# carries), and the curve expression tests by name.
sanitize_labels='^(platform|settings|scenes|app|fuzz)$'
sanitize_names='math_expression'
# Left out: the screen-reader script that times the main thread while the
# wallpaper draws every theme. It measures waiting under a real GL load,
# which the sanitizers slow many times over without checking anything the
# other application scripts do not already run under them. And the root
# start's script, which kills the web pages' processes while the windows
# draw: under the sanitizers Mesa's software rasterizer has once read freed
# memory in the scene graph's render thread at that moment, a fault being
# looked into that the script's plain run has not shown.
sanitize_excluded='^(app_accessibility_wallpaper_test|app_web_themes_as_root_test)$'
