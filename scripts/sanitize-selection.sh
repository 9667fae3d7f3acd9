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
# start's script, which kills the web pages' processes and then brings the
# ticker and the garden back in new ones: under the sanitizers it has once
# ended with SIGSEGV inside Debian 12's Mesa (22.3), on one of Qt Quick's
# render threads. There a draw call asks llvmpipe whether a texture is still
# in use, and llvmpipe walks the lists of every scene not yet retired
# without the scene's lock, while a rasterizer thread may be freeing a
# finished scene's memory (later Mesa releases take that lock). No frame
# of ours is in the stack; the plain build has not been seen to crash there,
# and under the sanitizers the script would fail that half at random.
sanitize_excluded='^(app_accessibility_wallpaper_test|app_web_themes_as_root_test)$'
