# The tests the sanitizer half of scripts/test.sh runs, sourced by it and by
# the test that checks the choice: the logic tests by label, every fuzz
# target replaying its seeds (label fuzz, whatever subsystem it also
# carries), and the curve expression tests by name.
sanitize_labels='^(platform|settings|scenes|app|fuzz)$'
sanitize_names='math_expression'
