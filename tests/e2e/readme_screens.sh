#!/usr/bin/env bash
# The screens in README.md are the program's as it is now.
exec "$ORA_SOURCE_DIR/tools/readme_screens.sh" --check "$ORA_BUILD_DIR"
